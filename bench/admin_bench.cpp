// The audit-trail viewer and the employee search over the large hospital
// with about 500,000 audit lines (several modules, about 60 employees, one
// of them with 20,000 lines) and about 5,000 employees. Targets: search by
// admission or hospital number under 50 ms; the 20,000-line search shown in
// the grid under 1 s; the employee search by last name under 20 ms; each
// within 2x its own statements run bare in the same run (sent as the search
// sends them, rows stepped without making values; the user's search also
// beside the database's own client). SQLite always; PostgreSQL as well when
// DIETARY_TEST_PG holds the URL of a server where a scratch database may be
// created.
#include "LargeHospital.h"
#include "admin/AdminQueries.h"
#include "admin/frmUserUpdate.h"
#include "core/Program.h"
#include "db/DemoHospital.h"
#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"

#include <QElapsedTimer>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using suite::db::Connection;

namespace {

constexpr int kAuditLines = 500000;
constexpr int kEmployees = 5000;

// Audit lines over the past admissions: mostly this module, one line in 25
// by the heavy user DIET01, the rest by 59 others.
void addAuditTrail(Connection& c, const QDateTime& at)
{
    QElapsedTimer t;
    t.start();
    suite::db::Transaction tx(c);
    c.execute(QStringLiteral(
                  "INSERT INTO PATIENT_DATA..tbAdmUpdateLog (HospNum, IdNum, UserID, Remarks, Module, Version, TransDate) "
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?), "
                  "p AS (SELECT IDNum, HospNum, ROW_NUMBER() OVER (ORDER BY IDNum) AS r FROM PATIENT_DATA..tbPatient), "
                  "k AS (SELECT COUNT(*) AS cnt FROM PATIENT_DATA..tbPatient) "
                  "SELECT p.HospNum, p.IDNum, CASE WHEN n.i % 25 = 0 THEN 'DIET01' ELSE 'AUD' || (n.i % 59) END, "
                  "'Diet changed, line ' || n.i, CASE WHEN n.i % 10 < 7 THEN 'Dietary' WHEN n.i % 10 < 9 THEN 'Billing' "
                  "ELSE 'Nursing' END, '8.0.42 ', ? "
                  "FROM n, k, p WHERE p.r = (n.i % k.cnt) + 1"),
              {kAuditLines, at});
    c.execute(QStringLiteral(
                  "INSERT INTO PASSWORD..tbpasswordmaster (EmployeeID, LastName, FirstName) "
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                  "SELECT 'E' || n.i, 'SURNAME' || (n.i % 500), 'GIVEN' || n.i FROM n"),
              {kEmployees});
    tx.commit();
    c.execute(QStringLiteral("ANALYZE"));
    std::printf("audit lines and employees added in %.1f s\n", double(t.elapsed()) / 1000.0);
}

void report(const char* backend, const char* what, double ms, double target, double bare = 0)
{
    // A bare figure under a millisecond counts as one: the program's own
    // round trip is not a fault.
    const bool ok = ms <= target && (bare <= 0 || ms <= 2 * std::max(bare, 1.0));
    std::printf("%-10s %-46s %9.2f ms  %s", backend, what, ms, ok ? "within target" : "OUTSIDE TARGET");
    if (bare > 0)
        std::printf("   bare %7.2f ms (%.1fx)", bare, ms / bare);
    std::printf("\n");
}

void runOn(const bench::HospitalDatabase& db, const QDate& today)
{
    Connection& c = *db.connection;
    addAuditTrail(c, QDateTime(today, QTime(8, 0)));
    dietary::Session::pinClock(QDateTime(today, QTime(9, 15)));
    if (!bench::signInDemo(db.connection))
        return;

    const suite::db::RecordSet some = c.query(QStringLiteral(
        "SELECT IdNum, HospNum FROM PATIENT_DATA..tbAdmUpdateLog WHERE Module = 'Dietary' ORDER BY EntryID LIMIT 1 OFFSET 12345"));
    const QString idnum = some.textAt(0, QStringLiteral("IdNum"));
    const QString hosp = some.textAt(0, QStringLiteral("HospNum"));
    using dietary::admin::searchUserUpdates;

    // Each search beside its own statement, as the search sends it, run bare.
    const QString module = QStringLiteral("Dietary");
    const QStringList byIdSql = bench::statementsOf([&] { searchUserUpdates(dietary::currentConnection(), {}, {}, {}, {}, 4, idnum); });
    const double bareId = bench::bareMs(c, byIdSql, {module, idnum}, 50);
    const double byId = bench::medianMs(50, [&] { searchUserUpdates(dietary::currentConnection(), {}, {}, {}, {}, 4, idnum); });
    report(db.name, "search by admission", byId, 50, bareId);

    const QStringList byHospSql = bench::statementsOf([&] { searchUserUpdates(dietary::currentConnection(), {}, {}, {}, hosp, 1, {}); });
    const double bareHosp = bench::bareMs(c, byHospSql, {module, hosp}, 50);
    const double byHosp = bench::medianMs(50, [&] { searchUserUpdates(dietary::currentConnection(), {}, {}, {}, hosp, 1, {}); });
    report(db.name, "search by hospital number", byHosp, 50, bareHosp);

    const QString user = QStringLiteral("DIET01");
    dietary::admin::frmUserUpdate form;
    form.show();
    QApplication::processEvents();
    const QStringList byUserSql = bench::statementsOf([&] { form.Load_Grid({}, {}, user, {}, 2, {}); });
    // Filled and drawn, as the user sees it.
    const double byUser = bench::medianMs(5, [&] {
        form.Load_Grid({}, {}, user, {}, 2, {});
        QApplication::processEvents();
    });
    std::printf("%-10s (the user's search shows %d lines)\n", db.name, form.grdLog->model()->rowCount());
    const double bareUser = bench::bareMs(c, byUserSql, {module, user}, 5);
    report(db.name, "search by user, grid filled", byUser, 1000, bareUser);
    if (byUserSql.size() == 1)
        report(db.name, "  the same beside the database's own client", byUser, 1000,
               bench::directMs(db.backend, db.target, byUserSql.first(), {module, user}, 5));

    const QString surname = QStringLiteral("surname12");
    const QStringList employeeSql =
        bench::statementsOf([&] { dietary::admin::employeesByLastName(dietary::currentConnection(), surname); });
    const double employees = bench::medianMs(50, [&] { dietary::admin::employeesByLastName(dietary::currentConnection(), surname); });
    const double bareEmployees = bench::bareMs(c, employeeSql, {suite::db::beginsWith(surname)}, 50);
    report(db.name, "employee search by last name", employees, 20, bareEmployees);

    dietary::resetProgramState();
    dietary::Session::unpinClock();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QDate today(2026, 12, 17);
    bench::onLargeHospitals(today, [&](const bench::HospitalDatabase& db) { runOn(db, today); });
    return 0;
}
