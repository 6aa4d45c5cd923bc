// Census and report work over the large hospital: a past day's meal census,
// the daily census by station, the 31-day diet census summary, a month's
// income and posted charges, the largest station's diet list, the
// census-summary procedure and the all-stations diet list. Each procedure and
// each report's data read is timed beside the same statements it sends, run
// bare in the same rounds; a report's layout is timed on its own. Targets:
// one-day census and station list under 200 ms, 31-day and month reports
// under 1 s, within 3x their bare statements.
#include "BareStatement.h"
#include "LargeHospital.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/report/PageDocument.h"
#include "suite/report/Report.h"
#include "suite/ui/Dialogs.h"
#include "reports/ReportsProcedures.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

using suite::db::Connection;

namespace {

const QDate kToday(2026, 12, 17);

QString reportFile(const QString& name)
{
    return QStringLiteral(DIETARY_REPORTS_SOURCE "/") + name;
}

// Best of a few runs, in milliseconds.
double timed(const std::function<void()>& work, int runs = 5)
{
    work(); // warm
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

void row(const char* backend, const char* what, double ms, double bare, double target, const QString& note = QString())
{
    const bool ok = ms <= target && (bare <= 0 || ms <= 3 * bare + 5);
    std::printf("%-10s %-44s %8.1f ms", backend, what, ms);
    if (bare > 0)
        std::printf("   bare %7.1f ms (%4.1fx)", bare, ms / bare);
    std::printf("   %s", ok ? "within target" : "OUTSIDE TARGET");
    if (!note.isEmpty())
        std::printf("   %s", qPrintable(note));
    std::printf("\n");
}

// Prepares a report file as the runner does: its data read, no layout.
void load(const QString& file, const QVariantList& values)
{
    modGlobals::Load_Report(QStringLiteral("STATION"), reportFile(file), values);
}

// The values the report's query tables (not its procedures) bind, in order,
// as the runner binds them.
QVariantList queryArgs(const QString& file, const QVariantList& values)
{
    auto report = suite::report::Report::open(reportFile(file));
    for (int i = 0; i < values.size() && i < report->parameterCount(); ++i)
        report->setParameterValue(i, values.at(i));
    QVariantList args;
    for (const auto& table : report->definition().tables)
        if (!table.procedure)
            for (const auto& a : table.args)
                args << (a.parameter.isEmpty() ? a.value : report->parameterValue(a.parameter));
    return args;
}

// `work` beside the statements it sends, run bare with `values` (bound in
// the order of their marks) in the same rounds. Work that writes runs in a
// transaction on both sides: the program's own, and the same begin and
// commit around the bare statements.
void sideRow(const bench::HospitalDatabase& h, const char* what, const std::function<void()>& work, const QVariantList& values,
             double target, int rounds, int runs, bool writes = false)
{
    const QStringList statements = bench::statementsOf(work);
    bench::BareStatements bare(h, statements);
    if (bare.marks() != values.size()) {
        std::fprintf(stderr, "%s: %d values for %d marks\n", what, int(values.size()), bare.marks());
        std::exit(1);
    }
    std::optional<bench::BareStatement> begin, commit;
    if (writes) {
        begin.emplace(h, h.backend == suite::db::Backend::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        commit.emplace(h, QStringLiteral("COMMIT"));
    }
    const bench::SideBySide figures = bench::sideBySide(rounds, runs, [&](int) { work(); }, [&](int) {
        if (begin)
            begin->run({});
        bare.run(values);
        if (commit)
            commit->run({});
    });
    row(h.name, what, figures.ms, figures.bareMs, target, QStringLiteral("(%1 statements)").arg(statements.size()));
}

// The layout of the report last prepared, laid out afresh each run.
double layoutMs(int runs)
{
    const auto report = modGlobals::objReport;
    if (!report || report->tables().isEmpty())
        return 0;
    const QString table = report->tables().first().name();
    return timed([&] {
        report->setData(table, suite::db::RecordSet(report->data(table))); // drops the pages made before
        report->document();
    }, runs);
}

void measure(const bench::HospitalDatabase& h)
{
    auto& c = *h.connection;
    const QDateTime now(kToday, QTime(10, 30));
    dietary::Session::pinClock(now);
    dietary::session().objCurrentUser = std::make_shared<HALVEX_User::clsCurrentUser>();
    dietary::session().objCurrentUser->useConnection(h.connection);
    dietary::session().strHospitalName = QStringLiteral("SAN RAFAEL MEDICAL CENTER");
    const QString yesterday = kToday.addDays(-1).toString("MM/dd/yyyy"), today = kToday.toString("MM/dd/yyyy");
    const QDate monthStart(2026, 11, 17);
    const QString monthStartText = monthStart.toString("MM/dd/yyyy");
    // The instants the census rule counts at: a meal's cut-off, the end of
    // a past day, now for today.
    const QDateTime lunch(kToday.addDays(-1), QTime(11, 0)), endOfYesterday(kToday.addDays(-1), QTime(23, 59, 59));
    const QString largest = c.query("SELECT r.StationID AS S FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r "
                                    "ON r.RoomID = p.RoomID WHERE p.DcrDate IS NULL GROUP BY r.StationID ORDER BY COUNT(*) DESC LIMIT 1")
                                .textAt(0, "S");
    const char* b = h.name;

    // The census procedures and reports: the code tables they name stations
    // and diets from, then the census counted (one instant) or the stays and
    // diet orders of the period (31 instants).
    sideRow(h, "past day's lunch census (procedure)", [&] { c.call("STATION..spDiet_Report_Census", {yesterday, "L", "", "S"}); },
            {lunch, lunch, lunch}, 200, 9, 3);
    const QVariantList mealCensus{"N", "A", yesterday, "L", "LUNCH"};
    sideRow(h, "lunch census report, data read", [&] { load("ReportMealCensus.rpt", mealCensus); }, {lunch, lunch, lunch}, 200, 9, 3);
    row(b, "lunch census report, laid out", layoutMs(5), 0, 200);
    const QVariantList dailyCensus{"N", "A", yesterday};
    sideRow(h, "daily census by station, data read", [&] { load("DAILYCENSUSREPORT.rpt", dailyCensus); },
            {endOfYesterday, endOfYesterday, endOfYesterday}, 200, 9, 3);
    row(b, "daily census by station, laid out", layoutMs(5), 0, 200);
    const QDateTime firstDay(monthStart, QTime(23, 59, 59));
    const QVariantList summary{monthStartText, today, "N", "A"};
    sideRow(h, "31-day diet census summary, data read", [&] { load("rptDietCenusSummary.rpt", summary); },
            {firstDay, now, firstDay, now, firstDay, firstDay, now}, 1000, 9, 2);
    row(b, "31-day diet census summary, laid out", layoutMs(3), 0, 1000);

    const QVariantList income{monthStartText, today, "N", "A", "E"}, posted{monthStartText, today, "N", "A"};
    sideRow(h, "month's in-patient income, data read", [&] { load("MonthlyIncome_Inpatient.rpt", income); },
            queryArgs("MonthlyIncome_Inpatient.rpt", income), 1000, 9, 2);
    row(b, "month's in-patient income, laid out", layoutMs(3), 0, 1000);
    sideRow(h, "month's posted charges, data read", [&] { load("PostedCharges.rpt", posted); },
            queryArgs("PostedCharges.rpt", posted), 1000, 9, 3);
    row(b, "month's posted charges, laid out", layoutMs(3), 0, 1000);

    // The station's diet list, and beside it a plain list of the station's
    // patients that reads no diet order, doctor or allergy, run bare too.
    sideRow(h, "largest station's diet list (procedure)", [&] { station::spDiet_DietList_Station(c, largest, kToday); },
            {now, now, now, largest}, 200, 9, 5);
    bench::BareStatement plainList(h, QStringLiteral(
        "SELECT p.IDNum, p.RoomID, m.LastName, p2.DietID, p2.DietRemarks, p.Diagnosis "
        "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
        "LEFT JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum "
        "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
        "WHERE r.StationID = ? AND p.AdmDate <= ? AND (p.DcrDate IS NULL OR p.DcrDate > ?)"));
    std::printf("%-10s %-44s %8.1f ms   (bare; reads no diet order, doctor or allergy)\n", b,
                "  plain list of the station's patients", bench::medianMs(30, [&] { plainList.run({largest, now, now}); }));

    // Today's lunch counted and stored: the rows it replaces are its own, so
    // the program's run and the bare one leave the same rows behind.
    const QDateTime todayStart(kToday, QTime(0, 0)), todayLunch(kToday, QTime(11, 0));
    sideRow(h, "census-summary procedure (lunch)", [&] { station::spDiet_Daily_Census_Summary(c, "L"); },
            {todayStart, "L", "L", "NO STATION", "NO DIET ORDERED", todayStart, todayLunch, todayLunch, todayLunch}, 300, 9, 3, true);

    // The all-stations diet list: the list procedure at now, the day's
    // stored census and the meal's name.
    const QVariantList dietList{"N", today, "E", "L"};
    sideRow(h, "all-stations diet list, data read", [&] { load("DietListAll.RPT", dietList); },
            QVariantList{now, now, now} + queryArgs("DietListAll.RPT", dietList), 1000, 9, 2);
    row(b, "all-stations diet list, laid out", layoutMs(3), 0, 1000);

    dietary::resetProgramState();
    dietary::Session::unpinClock();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    bench::SilentDialogs quiet;
    suite::ui::setDialogSeam(&quiet);
    bench::onLargeHospitals(kToday, measure);
    suite::ui::setDialogSeam(nullptr);
    return 0;
}
