// Benchmark of the patient list over the large hospital (1,500 confined
// patients over 40 stations, 50,000 past admissions): the full list, one
// station's list, a last-name search and station switches, on SQLite and, when
// DIETARY_TEST_PG holds a postgresql:// URL of an admin database, on
// PostgreSQL. Each figure is printed beside the same query run directly
// through the database's own client (sqlite3, psql), timed by that client.
//
// Then the full list again on a hospital four times as large (6,000 confined
// patients over 160 stations, 200,000 past admissions).
//
// `patientlist_bench --repeat N FILE` instead loads the full list with its
// view N times on a SQLite hospital kept by an earlier run (BENCH_KEEP_DB)
// and nothing else, and `--query` prints the list query as the database's
// own client takes it: to time the whole process against that client
// running the query N times, each run in turn, when the machine is too busy
// for figures taken minutes apart.
//
// Targets: the full list under 100 ms on SQLite and under 3 times the direct
// query on each backend, with its list view within 2 times on SQLite and
// under 100 ms at four times the size; search and station switch under 50 ms
// on SQLite.
#include "core/Program.h"
#include "LargeHospital.h"
#include "db/DemoHospital.h"
#include "db/Schema.h"
#include "patients/frmList.h"
#include "suite/db/Connection.h"
#include "patients/procedures/PatientListProcedures.h"
#include "suite/ui/Dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <functional>

using suite::db::Backend;
using suite::db::Connection;

namespace {

constexpr int kRuns = 15;


double medianMs(const std::function<void()>& work, int runs = kRuns) { return bench::medianMs(runs, work); }

struct Target {
    Backend backend;
    QString location; // SQLite file or postgresql:// URL
};

double direct(const Target& target, const dietary::procedures::BoundQuery& q)
{
    return bench::directMs(target.backend, target.location, q.sql, q.params, kRuns);
}

void line(const char* what, double ours, double direct, double limitMs, double maxRatio)
{
    QString verdict;
    if (limitMs > 0)
        verdict += ours < limitMs ? QStringLiteral(" <%1 ms ok").arg(limitMs) : QStringLiteral(" <%1 ms MISSED").arg(limitMs);
    if (maxRatio > 0 && direct > 0)
        verdict += ours < maxRatio * direct ? QStringLiteral(", <%1x ok").arg(maxRatio)
                                            : QStringLiteral(", <%1x MISSED").arg(maxRatio);
    std::printf("  %-44s %9.2f ms   direct %9.2f ms   ratio %5.2f%s\n", what, ours, direct,
                direct > 0 ? ours / direct : 0.0, qPrintable(verdict));
}

// `wholeSet` false: the full list alone (the larger hospital).
void run(const Target& target, Connection& conn, bool wholeSet)
{
    const bool sqlite = target.backend == Backend::SQLite;
    auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
    user->useConnection(std::shared_ptr<Connection>(&conn, [](Connection*) {}));
    dietary::session().objCurrentUser = user;
    dietary::session().dbMainConnection = user->SQLConnection();

    const station::PatientListSearch none;
    const QString station =
        conn.query(QStringLiteral("SELECT StationID FROM BUILD_FILE..tbCoStation WHERE Status = 'A' ORDER BY ReportOrder LIMIT 1"))
            .textAt(0, QStringLiteral("StationID"));
    // A common last-name beginning of the confined patients.
    const QString prefix =
        conn.query(QStringLiteral("SELECT SUBSTR(m.LastName, 1, 3) AS p, COUNT(*) AS n FROM PATIENT_DATA..tbPatient p "
                                  "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL "
                                  "GROUP BY SUBSTR(m.LastName, 1, 3) ORDER BY COUNT(*) DESC LIMIT 1"))
            .textAt(0, QStringLiteral("p"));

    const int rows = station::spDietary_InPatient(conn, none).recordCount();
    std::printf("  %d confined patients; station %s; last-name prefix \"%s\"\n", rows, qPrintable(station), qPrintable(prefix));

    using dietary::procedures::inPatientListQuery;
    const double fullDirect = direct(target, inPatientListQuery(none, QString()));
    line("full list: procedure", medianMs([&] { station::spDietary_InPatient(conn, none); }),
         fullDirect, sqlite ? 100 : 0, 3);

    frmList list;
    list.resize(1300, 700);
    line("window set-up (LoadList)", medianMs([&] { list.LoadList(); }, 5), fullDirect, 0, 0);
    list.tmrNewAdmission->stop();
    dietary::session().GetPatientType = QStringLiteral("I");
    line("full list: procedure and list view", medianMs([&] { list.LoadInPatientData(); }), fullDirect, sqlite ? 100 : 0,
         sqlite && wholeSet ? 2 : 0);
    if (!wholeSet) {
        dietary::resetProgramState();
        return;
    }

    const double stationDirect = direct(target, inPatientListQuery(none, station));
    line("one station: procedure",
         medianMs([&] { station::spDietary_InPatient_By_Station(conn, none, station); }),
         stationDirect, 0, 3);

    const double searchDirect = direct(target, inPatientListQuery({.lastName = prefix}, QString()));
    line("last-name search: procedure",
         medianMs([&] { station::spDietary_InPatient(conn, {.lastName = prefix}); }),
         searchDirect, sqlite ? 50 : 0, 3);
    list.txtSearch[0]->setText(prefix);
    line("last-name search: Enter in the box", medianMs([&] { list.txtSearch_Enter(0); }), searchDirect, sqlite ? 50 : 0, 3);
    list.txtSearch[0]->clear();

    // Station switches: each pick of the picker in turn, with the list view.
    const int stations = list.cmbImgStation->count() - 1;
    int next = 0;
    line("station switch: pick and list view", medianMs([&] { list.cmbImgStation_Click(next++ % stations); }, 40),
         stationDirect, sqlite ? 50 : 0, 3);

    dietary::resetProgramState();
}

// Loads the full list with its view `times` times on the SQLite file `file`.
int repeatFullList(int times, const QString& file)
{
    const auto conn = Connection::open(file);
    if (!bench::signInDemo(conn))
        return 1;
    frmList list;
    list.resize(1300, 700);
    list.LoadList();
    list.tmrNewAdmission->stop();
    for (int i = 0; i < times; ++i)
        list.LoadInPatientData();
    dietary::resetProgramState();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    bench::SilentDialogs silent;
    suite::ui::setDialogSeam(&silent);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--repeat"))
        return repeatFullList(arguments[2].toInt(), arguments[3]);
    if (arguments.size() == 2 && arguments[1] == QLatin1String("--query")) {
        const auto q = dietary::procedures::inPatientListQuery({QString(), QString(), QString()}, QString());
        std::printf("%s;\n", qPrintable(Connection::mapNames(q.sql, Backend::SQLite)));
        return 0;
    }
    const QDate today = QDate::currentDate();
    dietary::Session::pinClock(QDateTime(today, QTime(10, 0)));
    for (const int times : {1, 4})
        bench::onLargeHospitals(
            today,
            [times](const bench::HospitalDatabase& db) {
                std::printf("%s\n", db.name);
                run(Target{db.backend, db.target}, *db.connection, times == 1);
            },
            times);
    suite::ui::setDialogSeam(nullptr);
    return 0;
}
