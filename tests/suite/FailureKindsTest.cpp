// Every failed command names what happened: a plain sentence, then the
// driver's own words. Only a lost connection says the connection was lost,
// since that alone leaves a save's outcome unknown.
#include <gtest/gtest.h>

#include "support/SmallFileSystem.h"
#include "support/TestDatabase.h"
#include "suite/db/Connection.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>

using namespace suite::db;
using testing_support::TestDatabase;

namespace {

const QString kInsert = QStringLiteral("INSERT INTO STATION..tbProbe (id, name) VALUES (?, ?)");

struct FailureCase {
    const char* name;
    std::optional<Backend> onlyOn;
    // Sets the failure up on the connection and runs the command that meets it.
    std::function<void(Connection& c, TestDatabase& db)> run;
    DbFailure expected;
    QString sentence;   // the plain sentence the text starts with (empty: none)
    QString driverWords; // part of the driver's text that follows it
};

// Holds the database's write lock (SQLite) or the probe row's lock
// (PostgreSQL) on a connection of its own, as another workstation would,
// and runs `write` behind it.
void failBehindAnotherWorkstation(Connection& c, TestDatabase& db, const std::function<void(Connection&)>& write)
{
    auto other = Connection::open(db.target());
    Transaction held(*other);
    other->execute(QStringLiteral("UPDATE STATION..tbProbe SET name = name WHERE id = ?"), {1});
    if (c.isPostgres())
        c.execute(QStringLiteral("SET lock_timeout = '100ms'"));
    else
        c.execute(QStringLiteral("PRAGMA busy_timeout = 100"));
    write(c);
}

const std::vector<FailureCase>& failureCases()
{
    static const std::vector<FailureCase> cases{
        {"constraint", std::nullopt,
         [](Connection& c, TestDatabase&) { c.execute(kInsert, {1, QStringLiteral("same id")}); },
         DbFailure::Constraint, QStringLiteral("The save was refused: it breaks a rule of the database."),
         QStringLiteral("nique")},
        {"read-only", std::nullopt,
         [](Connection& c, TestDatabase&) {
             c.execute(c.isPostgres() ? QStringLiteral("SET default_transaction_read_only = on")
                                      : QStringLiteral("PRAGMA query_only = 1"));
             c.execute(kInsert, {2, QStringLiteral("never")});
         },
         DbFailure::ReadOnly,
         QStringLiteral("The database is read-only: this workstation can read it but cannot save to it."),
         QStringLiteral("read")},
        {"busy", std::nullopt,
         [](Connection& c, TestDatabase& db) {
             failBehindAnotherWorkstation(c, db, [](Connection& mine) {
                 mine.execute(QStringLiteral("UPDATE STATION..tbProbe SET name = ? WHERE id = ?"), {QStringLiteral("mine"), 1});
             });
         },
         DbFailure::Busy, QStringLiteral("The database is busy: another workstation is saving. Try again in a moment."),
         QStringLiteral("lock")},
        // A read that writes (a number taken, a row made and read back) meets
        // the same failures and says them alike.
        {"constraint met by a read", std::nullopt,
         [](Connection& c, TestDatabase&) { c.query(kInsert + QStringLiteral(" RETURNING id"), {1, QStringLiteral("same id")}); },
         DbFailure::Constraint, QStringLiteral("The save was refused: it breaks a rule of the database."),
         QStringLiteral("nique")},
        {"busy met by a read", std::nullopt,
         [](Connection& c, TestDatabase& db) {
             failBehindAnotherWorkstation(c, db, [](Connection& mine) {
                 mine.query(QStringLiteral("UPDATE STATION..tbProbe SET name = ? WHERE id = ? RETURNING id"),
                            {QStringLiteral("mine"), 1});
             });
         },
         DbFailure::Busy, QStringLiteral("The database is busy: another workstation is saving. Try again in a moment."),
         QStringLiteral("lock")},
        {"killed server session", Backend::PostgreSQL,
         [](Connection& c, TestDatabase& db) {
             // Cut in the middle of a save: a save that begins afterwards
             // opens a new session instead.
             Transaction tx(c);
             const qint64 pid = c.query(QStringLiteral("SELECT pg_backend_pid()")).valueAt(0, 0).toLongLong();
             Connection::open(db.target())->query(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
             c.execute(kInsert, {3, QStringLiteral("never")});
         },
         DbFailure::ConnectionLost, QStringLiteral("The connection to the database was lost."), QString()},
        {"mistyped statement", std::nullopt,
         [](Connection& c, TestDatabase&) { c.query(QStringLiteral("SELECT nosuchcolumn FROM STATION..tbProbe")); },
         DbFailure::Other, QString(), QStringLiteral("nosuchcolumn")},
    };
    return cases;
}

class FailureKindsTest : public ::testing::TestWithParam<Backend> {};

TEST_P(FailureKindsTest, EachFailureSaysWhatHappenedBeforeTheDriversWords)
{
    for (const FailureCase& failure : failureCases()) {
        if (failure.onlyOn && *failure.onlyOn != GetParam())
            continue;
        SCOPED_TRACE(failure.name);
        TestDatabase db(GetParam(), false);
        db.connection().runScript(QStringLiteral("CREATE TABLE STATION..tbProbe (id INTEGER PRIMARY KEY, name VARCHAR(40));\n"));
        db.connection().execute(kInsert, {1, QStringLiteral("first")});
        try {
            failure.run(db.connection(), db);
            ADD_FAILURE() << "the command should fail";
            continue;
        } catch (const DbError& e) {
            const QString text = e.description();
            EXPECT_EQ(e.failure(), failure.expected) << text.toStdString();
            EXPECT_EQ(e.connectionLost(), failure.expected == DbFailure::ConnectionLost);
            if (failure.sentence.isEmpty()) {
                EXPECT_FALSE(text.startsWith(QStringLiteral("The "))) << text.toStdString();
            } else {
                EXPECT_TRUE(text.startsWith(failure.sentence)) << text.toStdString();
                // The driver's words follow, so a support call can tell more.
                EXPECT_GT(text.size(), failure.sentence.size() + 1) << text.toStdString();
            }
            EXPECT_TRUE(text.contains(failure.driverWords, Qt::CaseInsensitive)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("connection to the database was lost"))
                         && failure.expected != DbFailure::ConnectionLost)
                << text.toStdString();
        }
    }
}

// A disk that fills up: on a small file system of its own where the test may
// mount one, else a file SQLite lets grow no further (the same result code).
TEST(FailureKinds, AFullDiskSaysTheDiskIsFullAndTheFileStaysReadable)
{
    testing_support::SmallFileSystem small(512);
    QTemporaryDir plain;
    const QString path = small.mounted() ? small.filePath(QStringLiteral("full.sqlite"))
                                         : plain.filePath(QStringLiteral("full.sqlite"));
    auto c = Connection::open(path);
    c->runScript(QStringLiteral("CREATE TABLE STATION..tbProbe (id INTEGER PRIMARY KEY, name TEXT);\n"));
    if (!small.mounted()) {
        const int pages = c->query(QStringLiteral("PRAGMA page_count")).valueAt(0, 0).toInt();
        c->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 8));
    }
    const QString filler(16 * 1024, QLatin1Char('x'));
    std::optional<DbError> failure;
    int saved = 0;
    for (int id = 1; id <= 200 && !failure; ++id) {
        try {
            c->execute(kInsert, {id, filler});
            ++saved;
        } catch (const DbError& e) {
            failure = e;
        }
    }
    ASSERT_TRUE(failure.has_value()) << "the disk never filled";
    EXPECT_EQ(failure->failure(), DbFailure::DiskFull) << failure->description().toStdString();
    EXPECT_TRUE(failure->description().startsWith(
        QStringLiteral("The disk that holds the database is full. Free some space, then try again. ")))
        << failure->description().toStdString();
    EXPECT_EQ(c->query(QStringLiteral("SELECT COUNT(*) FROM STATION..tbProbe")).valueAt(0, 0).toInt(), saved);
}

INSTANTIATE_TEST_SUITE_P(Backends, FailureKindsTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
