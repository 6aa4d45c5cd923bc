#pragma once
#include "suite/db/Connection.h"
#include "suite/ui/Dialogs.h"

#include <QApplication>
#include <QDate>
#include <QString>
#include <functional>

namespace bench {

// Message boxes must never block a benchmark: each is printed and answered OK.
class SilentDialogs : public suite::ui::DialogSeam {
public:
    QMessageBox::StandardButton message(QWidget*, const suite::ui::MessageRequest& r) override;
    int execModal(QDialog*) override { return 0; }
    bool askText(QWidget*, const QString&, const QString&, bool, QString&) override { return false; }
};

// What every benchmark program starts with: the offscreen platform unless
// QT_QPA_PLATFORM names another, the application, and every area registered.
class Program {
public:
    Program(int& argc, char** argv);

private:
    struct OffscreenUnlessSet {
        OffscreenUnlessSet();
    } m_platform; // before the application, which reads it
    QApplication m_app;
};

// One large hospital to measure against.
struct HospitalDatabase {
    suite::db::Backend backend;
    const char* name;  // "SQLite" or "PostgreSQL", and the size when it is not 1
    QString target;    // what DIETARY_DATABASE would name
    suite::db::ConnectionPtr connection;
};

// Builds the large hospital (1,500 confined patients over 40 stations, 50,000
// past admissions) whose "today" is `today`, on SQLite and, when
// DIETARY_TEST_PG names a server, on PostgreSQL; runs `measure` on each and
// removes the databases afterwards. BENCH_KEEP_DB keeps the SQLite file there,
// BENCH_KEEP_PG the PostgreSQL database of that name. `times` > 1 builds a
// hospital that many times as large (stations, patients, admissions).
void onLargeHospitals(const QDate& today, const std::function<void(const HospitalDatabase&)>& measure, int times = 1);

// Signs the first demo account in on `connection` and makes it the program's
// connection; false (said on stderr) when it cannot.
bool signInDemo(const suite::db::ConnectionPtr& connection);

// The median time, in ms, the database's own client (sqlite3, psql) reports
// for `sql` ("?" marks filled with `params` as literals) over `runs` runs
// after a warm-up; -1 when the client cannot be run. sqlite3 times to the
// millisecond: a statement far quicker is timed `perTiming` runs at a time.
double directMs(suite::db::Backend backend, const QString& target, const QString& sql, const QVariantList& params = {},
                int runs = 15, int perTiming = 1);

// The statements `work` sends to the database, in order, as written.
QStringList statementsOf(const std::function<void()>& work);

// The median of `runs` timed runs of `step`, in milliseconds, after one
// warm-up run.
double medianMs(int runs, const std::function<void()>& step);

// Mean milliseconds per run of `body(i)` over `runs` runs, after a warm-up of
// up to `warmUp` runs.
double timeIt(int runs, const std::function<void(int)>& body, int warmUp = 20);

} // namespace bench
