// The audit-trail viewer and the employee search over the large hospital
// with about 500,000 audit lines (several modules, about 60 employees, one
// of them with 20,000 lines) and about 5,000 employees. Targets: search by
// admission or hospital number under 50 ms; the 20,000-line search shown in
// the grid under 1 s; the employee search by last name under 20 ms; each
// within 2x its own statements run bare (bench/BareStatement.h: as the search
// sends them, prepared once through the database's client library, every
// value read as text), the two timed side by side in the same rounds; the
// user's search also beside the database's own client. SQLite always;
// PostgreSQL as well when DIETARY_TEST_PG holds the URL of a server where a
// scratch database may be created.
#include "BareStatement.h"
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
    const bool ok = ms <= target && (bare <= 0 || ms <= 2 * bare);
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

    // Each search beside its own statements, as the search sends them, run bare.
    const QString module = QStringLiteral("Dietary");
    const auto byId = bench::besideBare(
        db, 9, 30, [&] { searchUserUpdates(dietary::currentConnection(), {}, {}, {}, {}, 4, idnum); }, {module, idnum});
    report(db.name, "search by admission", byId.ms, 50, byId.bareMs);

    const auto byHosp = bench::besideBare(
        db, 9, 30, [&] { searchUserUpdates(dietary::currentConnection(), {}, {}, {}, hosp, 1, {}); }, {module, hosp});
    report(db.name, "search by hospital number", byHosp.ms, 50, byHosp.bareMs);

    const QString user = QStringLiteral("DIET01");
    dietary::admin::frmUserUpdate form;
    form.show();
    QApplication::processEvents();
    const QStringList byUserSql = bench::statementsOf([&] { form.Load_Grid({}, {}, user, {}, 2, {}); });
    // Filled and drawn, as the user sees it.
    const auto byUser = bench::besideBare(
        db, 5, 1,
        [&] {
            form.Load_Grid({}, {}, user, {}, 2, {});
            QApplication::processEvents();
        },
        {module, user});
    std::printf("%-10s (the user's search shows %d lines)\n", db.name, form.grdLog->model()->rowCount());
    report(db.name, "search by user, grid filled", byUser.ms, 1000, byUser.bareMs);
    if (byUserSql.size() == 1)
        report(db.name, "  the same beside the database's own client", byUser.ms, 1000,
               bench::directMs(db.backend, db.target, byUserSql.first(), {module, user}, 5));

    const QString surname = QStringLiteral("surname12");
    const auto employees = bench::besideBare(
        db, 9, 20, [&] { dietary::admin::employeesByLastName(dietary::currentConnection(), surname); },
        {suite::db::beginsWith(surname)});
    report(db.name, "employee search by last name", employees.ms, 20, employees.bareMs);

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
