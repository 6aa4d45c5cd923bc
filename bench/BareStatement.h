#pragma once
#include "LargeHospital.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

// A statement run bare, as the database's own client library runs it: the
// same SQL text the program sends (statementsOf; names mapped for the
// backend), prepared once, its values bound as the program binds them, every
// value of every row read as text (as the server hands values over and as
// sqlite3 and psql read them), and nothing kept. It runs on the program's own
// connection, so the program's SQL functions (SQLite) and session settings
// (PostgreSQL) are there too. What the program adds per statement (its
// statement cache, the driver, values turned into objects, record sets) is
// what a figure beside it shows.
class BareStatement {
public:
    BareStatement(const HospitalDatabase& db, const QString& sql);
    ~BareStatement();
    BareStatement(const BareStatement&) = delete;
    BareStatement& operator=(const BareStatement&) = delete;

    // Runs it with these values; returns the number of rows read.
    int run(const QVariantList& values);

private:
    struct Sqlite;
    struct Server;
    std::unique_ptr<Sqlite> m_sqlite;
    std::unique_ptr<Server> m_server;
};

// The statements a piece of work sends (statementsOf), each run bare as
// above, in turn.
class BareStatements {
public:
    BareStatements(const HospitalDatabase& db, const QStringList& statements);

    // Runs them with `values` bound in the order of their "?" marks; returns
    // the number of rows read.
    int run(const QVariantList& values = {});
    // The number of "?" marks of all of them: the values a run binds.
    int marks() const;

private:
    std::vector<std::unique_ptr<BareStatement>> m_statements;
    std::vector<int> m_marks;
};

// Two ways of doing the same work timed side by side: `rounds` rounds, each
// `runs` runs of one then `runs` of the other (which goes first alternates),
// after a warm-up of each. Each figure is the median of its rounds' means in
// ms, so load that comes and goes on the machine falls on both alike.
struct SideBySide {
    double ms = 0;
    double bareMs = 0;
    double ratio() const { return bareMs > 0 ? ms / bareMs : 0; }
};
SideBySide sideBySide(int rounds, int runs, const std::function<void(int)>& work, const std::function<void(int)>& bare);

// `work` beside the statements it sends (statementsOf) run bare with
// `values`, the two timed side by side as above.
SideBySide besideBare(const HospitalDatabase& db, int rounds, int runs, const std::function<void()>& work,
                      const QVariantList& values = {});
// The same for work that changes with its run `i`: the statements its run 0
// sends, run bare with `values(i)`.
SideBySide besideBare(const HospitalDatabase& db, int rounds, int runs, const std::function<void(int)>& work,
                      const std::function<QVariantList(int)>& values);

} // namespace bench
