// Diet orders over the large hospital with a realistic history: three
// processed change-of-diet requests and one cleared discharge notice per past
// admission on top of the demo's diet history, and the ~150 pending requests
// of the day. Times the diet area's list procedures beside their own
// statements run bare and beside a plain read of the table each lists, and
// the windows as a user opens them. Targets: each window opens
// in under 50 ms on SQLite and 100 ms on PostgreSQL; a diet update under
// 20 ms. SQLite always; PostgreSQL as well when DIETARY_TEST_PG is set.
#include "BareStatement.h"
#include "LargeHospital.h"
#include "core/Program.h"
#include "db/DemoHospital.h"
#include "diet/DietQueries.h"
#include "diet/frmDischargeNotice.h"
#include "diet/frmDoctorMeal.h"
#include "diet/frmListRequest.h"
#include "lookups/clsDietSearcher.h"
#include "suite/db/Connection.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using suite::db::Connection;

namespace {

void addHistory(Connection& c)
{
    for (int k = 1; k <= 3; ++k)
        c.execute(QStringLiteral("INSERT INTO STATION..tbDietCommunication (IdNum, HospNum, RoomID, TransDate, DietID, Request, "
                                 "Nurse, ExtraMeal, Status, ProcessedBy, ProcessedDate) "
                                 "SELECT p.IDNum, p.HospNum, p.RoomID, p.AdmDate, 'REG', 'REGULAR DIET', 'NURSE', 'N', ?, "
                                 "'DIET01', p.AdmDate FROM PATIENT_DATA..tbPatient p WHERE p.DcrDate IS NOT NULL"),
                  {k == 3 ? QStringLiteral("R") : QStringLiteral("Y")});
    c.execute(QStringLiteral("INSERT INTO STATION..tbDischargeNotice (IdNum, HospNum, RoomID, NoticeDate, OrderedDate, "
                             "DischargeNurse, ClearDate, DTStaffCleared, UserID) "
                             "SELECT p.IDNum, p.HospNum, p.RoomID, p.DcrDate, p.DcrDate, 'NURSE', p.DcrDate, 'DIET, ONE', 'DIET01' "
                             "FROM PATIENT_DATA..tbPatient p WHERE p.DcrDate IS NOT NULL AND NOT EXISTS "
                             "(SELECT 1 FROM STATION..tbDischargeNotice n WHERE n.IdNum = p.IDNum)"));
    // Statistics of the grown files, as a running server keeps them.
    c.execute(QStringLiteral("ANALYZE"));
}

void row(const char* backend, const char* what, double ms, double bare, double target, double tableRead = 0)
{
    std::printf("%-10s %-44s %8.2f ms", backend, what, ms);
    if (bare > 0)
        std::printf("   bare %7.2f ms (%.1fx)", bare, ms / bare);
    if (tableRead > 0)
        std::printf("   table read %6.2f ms", tableRead);
    if (target > 0)
        std::printf("   %s", ms <= target ? "within target" : "OUTSIDE TARGET");
    std::printf("\n");
}

// A list procedure beside its own statements run bare (bound with `values`),
// the two timed side by side, and beside a plain read of the table it lists.
void listRow(const bench::HospitalDatabase& db, const char* what, const std::function<void()>& procedure,
             const QVariantList& values, const QString& tableRead, const QVariantList& tableValues = {})
{
    bench::BareStatement table(db, tableRead);
    const bench::SideBySide figures = bench::besideBare(db, 9, 10, procedure, values);
    row(db.name, what, figures.ms, figures.bareMs, 0, bench::medianMs(30, [&] { table.run(tableValues); }));
}

void runOn(const bench::HospitalDatabase& db, const QDate& today)
{
    Connection& c = *db.connection;
    addHistory(c);
    dietary::Session::pinClock(QDateTime(today, QTime(9, 15)));
    if (!bench::signInDemo(db.connection))
        return;
    dietary::objDietSearcher().Initialize_Classes();
    dietary::objDietSearcher().InitConnection(db.connection);
    const bool sqlite = db.backend == suite::db::Backend::SQLite;
    const double windowTarget = sqlite ? 50 : 100;
    const int runs = 30;
    namespace q = diet::queries;

    // Each list beside its own statement run bare, and beside a plain read of
    // the rows it picks (no patient, diet or order): what the statement adds.
    listRow(db, "pending requests (procedure)", [&] { q::pendingRequests(c); }, {},
            QStringLiteral("SELECT * FROM STATION..tbDietCommunication WHERE TRIM(COALESCE(Status, '')) = ''"));
    row(db.name, "inbox opens", bench::medianMs(runs, [] { frmListRequest w; }), 0, windowTarget);

    listRow(db, "discharge notices (procedure)", [&] { q::dischargeNotices(c); }, {},
            QStringLiteral("SELECT n.* FROM STATION..tbDischargeNotice n JOIN PATIENT_DATA..tbPatient p ON p.IDNum = n.IdNum "
                           "WHERE p.DcrDate IS NULL"));
    row(db.name, "notice window opens", bench::medianMs(runs, [] { frmDischargeNotice w; }), 0, windowTarget);

    listRow(db, "pending doctors' meals (procedure)", [&] { q::pendingDoctorsMeals(c, QStringLiteral("0")); }, {},
            QStringLiteral("SELECT * FROM STATION..tbDoctorMeal WHERE TRIM(COALESCE(Status, '')) = ''"));
    row(db.name, "doctors' meal list opens", bench::medianMs(runs, [] { frmDoctorMeal w; }), 0, windowTarget);

    // The patient with the most admissions.
    const QString hospNum = c.query(QStringLiteral("SELECT HospNum FROM STATION..tbDietHistory GROUP BY HospNum "
                                                   "ORDER BY COUNT(*) DESC LIMIT 1"))
                                .textAt(0, QStringLiteral("HospNum"));
    listRow(db, "one patient's all-admission history", [&] { q::patientDietHistory(c, hospNum); }, {hospNum},
            QStringLiteral("SELECT * FROM STATION..tbDietHistory WHERE HospNum = ?"), {hospNum});

    const QString idNum = c.query(QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                                 "ORDER BY IDNum LIMIT 1"))
                              .textAt(0, QStringLiteral("IDNum"));
    q::DietUpdate update;
    update.idNum = idNum;
    update.diet = {QStringLiteral("REG"), QStringLiteral("REGULAR DIET"), QStringLiteral("BENCH"), QString(), QString()};
    row(db.name, "diet update (diet, flags, audit line)", bench::medianMs(runs, [&] { q::saveDietUpdate(c, update, dietary::session().audit()); }), 0, 20);

    QElapsedTimer t;
    t.start();
    const int accepted = q::acceptAllRequests(c, dietary::session().audit()).recordCount();
    std::printf("%-10s %-44s %8.2f ms   (%d requests)\n", db.name, "Accept All, once", double(t.nsecsElapsed()) / 1e6, accepted);

    dietary::resetProgramState();
    dietary::Session::unpinClock();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    const QDate today(2026, 12, 17);
    bench::onLargeHospitals(today, [&](const bench::HospitalDatabase& db) { runOn(db, today); });
    return 0;
}
