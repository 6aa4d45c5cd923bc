// Census and report work over the large hospital, each beside the bare query
// it rests on: a past day's meal census, the daily census by station, the
// 31-day diet census summary, a month's income and posted charges, the
// largest station's diet list, the census-summary procedure and the
// all-stations diet list laid out. Targets: one-day census and station list
// under 200 ms, 31-day and month reports under 1 s, within 3x the bare query.
#include "BareStatement.h"
#include "LargeHospital.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/report/PageDocument.h"
#include "suite/report/Report.h"
#include "suite/ui/Dialogs.h"
#include "reports/ReportsProcedures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>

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

void row(const char* backend, const char* what, double ms, double bare, double target)
{
    const bool ok = ms <= target && (bare <= 0 || ms <= 3 * bare + 5);
    if (bare > 0)
        std::printf("%-10s %-44s %8.1f ms   bare %7.1f ms (%4.1fx)   %s\n", backend, what, ms, bare, ms / bare,
                    ok ? "within target" : "OUTSIDE TARGET");
    else
        std::printf("%-10s %-44s %8.1f ms   %s\n", backend, what, ms, ok ? "within target" : "OUTSIDE TARGET");
}

// Prepares a report file as the runner does, with its data read.
void load(const QString& file, const QVariantList& values, bool layout = false)
{
    modGlobals::Load_Report(QStringLiteral("STATION"), reportFile(file), values);
    if (layout && modGlobals::objReport)
        modGlobals::objReport->document();
}

// The report's own queries run directly, without the runner: the bare
// query a report is measured against.
void bareReport(suite::db::Connection& c, const QString& file, const QVariantList& values)
{
    auto report = suite::report::Report::open(reportFile(file));
    for (int i = 0; i < values.size() && i < report->parameterCount(); ++i)
        report->setParameterValue(i, values.at(i));
    for (const auto& table : report->definition().tables) {
        QVariantList args;
        for (const auto& a : table.args)
            args << (a.parameter.isEmpty() ? a.value : report->parameterValue(a.parameter));
        if (table.procedure)
            c.call(table.location, args);
        else
            c.query(QString(table.sql).replace(QStringLiteral("{DB}"), QStringLiteral("STATION")), args);
    }
}

const char* kBareMealCensus = R"SQL(
SELECT r.StationID, COALESCE((SELECT h.DietID FROM STATION..tbDietHistory h WHERE h.IdNum = p.IDNum AND h.TransDate <= ?
                              ORDER BY h.TransDate DESC LIMIT 1), p2.DietID) AS DietID, COUNT(*) AS Patients
FROM PATIENT_DATA..tbPatient p
LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID
LEFT JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum
WHERE p.AdmDate <= ? AND (p.DcrDate IS NULL OR p.DcrDate > ?)
GROUP BY r.StationID, 2
)SQL";

void measure(const bench::HospitalDatabase& h)
{
    auto& c = *h.connection;
    dietary::Session::pinClock(QDateTime(kToday, QTime(10, 30)));
    dietary::session().objCurrentUser = std::make_shared<HALVEX_User::clsCurrentUser>();
    dietary::session().objCurrentUser->useConnection(h.connection);
    dietary::session().strHospitalName = QStringLiteral("SAN RAFAEL MEDICAL CENTER");
    const QString yesterday = kToday.addDays(-1).toString("MM/dd/yyyy"), today = kToday.toString("MM/dd/yyyy");
    const QString monthStart = QDate(2026, 11, 17).toString("MM/dd/yyyy");
    const QDateTime lunch(kToday.addDays(-1), QTime(11, 0));
    const QString largest = c.query("SELECT r.StationID AS S FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r "
                                    "ON r.RoomID = p.RoomID WHERE p.DcrDate IS NULL GROUP BY r.StationID ORDER BY COUNT(*) DESC LIMIT 1")
                                .textAt(0, "S");
    const char* b = h.name;

    const double bareCensus = timed([&] { c.query(QString::fromLatin1(kBareMealCensus), {lunch, lunch, lunch}); });
    row(b, "past day's lunch census (procedure)",
        timed([&] { c.call("STATION..spDiet_Report_Census", {yesterday, "L", "", "S"}); }), bareCensus, 200);
    row(b, "lunch census report, read and laid out",
        timed([&] { load("ReportMealCensus.rpt", {"N", "A", yesterday, "L", "LUNCH"}, true); }), bareCensus, 200);
    row(b, "daily census by station, read and laid out",
        timed([&] { load("DAILYCENSUSREPORT.rpt", {"N", "A", yesterday}, true); }), bareCensus, 200);
    row(b, "31-day diet census summary (report)",
        timed([&] { load("rptDietCenusSummary.rpt", {monthStart, today, "N", "A"}, true); }, 3), 0, 1000);

    const QVariantList income{monthStart, today, "N", "A", "E"}, posted{monthStart, today, "N", "A"};
    row(b, "month's in-patient income, data read",
        timed([&] { load("MonthlyIncome_Inpatient.rpt", income); }),
        timed([&] { bareReport(c, "MonthlyIncome_Inpatient.rpt", income); }), 1000);
    row(b, "month's in-patient income, read and laid out", timed([&] { load("MonthlyIncome_Inpatient.rpt", income, true); }), 0, 1000);
    row(b, "month's posted charges, data read",
        timed([&] { load("PostedCharges.rpt", posted); }), timed([&] { bareReport(c, "PostedCharges.rpt", posted); }), 1000);
    row(b, "month's posted charges, read and laid out", timed([&] { load("PostedCharges.rpt", posted, true); }), 0, 1000);

    // The diet list beside its own statements run bare (the code tables it
    // names stations and diets from, then its patients), and beside a plain
    // list of the station's patients that reads no diet order, doctor or allergy.
    const QString tableRead = QStringLiteral(
        "SELECT p.IDNum, p.RoomID, m.LastName, p2.DietID, p2.DietRemarks, p.Diagnosis "
        "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
        "LEFT JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum "
        "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
        "WHERE r.StationID = ? AND p.AdmDate <= ? AND (p.DcrDate IS NULL OR p.DcrDate > ?)");
    const QDateTime now(kToday, QTime(10, 30));
    const auto stationList = [&] { station::spDiet_DietList_Station(c, largest, kToday); };
    const QStringList listStatements = bench::statementsOf(stationList);
    bench::BareStatements listBare(h, listStatements);
    const bench::SideBySide list =
        bench::sideBySide(9, 5, [&](int) { stationList(); }, [&](int) { listBare.run({now, now, now, largest}); });
    row(b, "largest station's diet list (procedure)", list.ms, list.bareMs, 200);
    std::printf("%-10s %-44s %8.1f ms   (%lld statements bare beside; the plain list reads no diet order, doctor "
                "or allergy)\n",
                b, "  plain list of the station's patients", timed([&] { c.query(tableRead, {largest, now, now}); }),
                static_cast<long long>(listStatements.size()));
    row(b, "census-summary procedure (lunch)", timed([&] { station::spDiet_Daily_Census_Summary(c, "L"); }), bareCensus, 300);
    row(b, "all-stations diet list, read and laid out", timed([&] { load("DietListAll.RPT", {"N", today, "E", "L"}, true); }, 3), 0, 1000);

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
