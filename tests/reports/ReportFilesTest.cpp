// Every report file of the Reports folder, run through the report runner on
// the demo hospital with the values its callers pass, on each backend.
#include "charges/ChargesQueries.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/report/PageDocument.h"
#include "suite/report/Report.h"
#include "suite/report/XlsxExport.h"
#include "support/ProvideReport.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "reports/ReportsProcedures.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using suite::db::Connection;
using testing_support::ScriptedDialogs;

namespace {

// The demo data is built for this date and the clock is pinned to it, so the expected texts can
// name fixed dates such as 03/07/2026.
const QDate kToday(2026, 3, 7);

QString reportsFolder()
{
    return testing_support::sourceReportsFolder();
}

// Gives each test a fresh demo database on the backend under test and a session that points at it.
// Tests may therefore delete or change rows freely without disturbing one another.
class ReportFiles : public ::testing::TestWithParam<testing_support::Backend> {
protected:
    static void SetUpTestSuite() {}
    void SetUp() override
    {
        // Program state is global and outlives a test, so it is reset before anything is set. The
        // database has to exist before the session's user can be given its connection.
        dietary::resetProgramState();
        db = testing_support::TestDatabase::withDemo(GetParam(), kToday);
        // The time matters as well as the day: 10:30 lies after breakfast and before lunch, and
        // after the 08:00 discharge that one test enters.
        dietary::Session::pinClock(QDateTime(kToday, QTime(10, 30)));
        dietary::session().objCurrentUser = std::make_shared<HALVEX_User::clsCurrentUser>();
        dietary::session().objCurrentUser->useConnection(db->connectionPtr());
        // The hospital name and address are read from the demo data and not repeated here, since
        // the reports are expected to print the same text as the database holds.
        auto info = db->connection().query("SELECT Company, Address1 FROM PATIENT_DATA..tbHospitalInfo");
        dietary::session().strHospitalName = info.textAt(0, "Company");
        dietary::session().strHospitalAddress = info.textAt(0, "Address1");
    }
    void TearDown() override
    {
        // The session's user was given this database's connection, so the program state is reset
        // before the database is released.
        dietary::Session::unpinClock();
        dietary::resetProgramState();
        db.reset();
    }
    // Returns the first column of the first row, or an empty string if there is no row. An
    // aggregate such as MIN still returns a row when nothing matches, so callers that depend on a
    // value assert that it is not empty.
    QString first(const QString& sql)
    {
        auto rs = db->connection().query(sql);
        return rs.isEmpty() ? QString() : rs.textAt(0, rs.columnNames().first());
    }

    // Admission numbers of the confined patients on a diabetic ("DM...") diet.
    QStringList confinedDiabetics()
    {
        // Confined means that no discharge date is set. The order by admission number is part of
        // the result: the diabetic card test takes the first and last entries and compares the
        // rest in this order.
        auto rs = db->connection().query("SELECT p.IDNum AS IDNum FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbpatient2 p2 "
                                         "ON p2.IDNum = p.IDNum WHERE p.DcrDate IS NULL AND p2.DietID LIKE ? ORDER BY p.IDNum",
                                         {QStringLiteral("DM%")});
        QStringList ids;
        for (int i = 0; i < rs.recordCount(); ++i)
            ids << rs.textAt(i, "IDNum");
        return ids;
    }

    std::unique_ptr<testing_support::TestDatabase> db;
};

// One run of a report file. The parameters are positional, so their order must be the one the file
// declares, and a file may have several runs to cover optional parameters or another kind of
// record.
struct ReportRun {
    QString file;
    QVariantList params;
    QStringList expected; // texts the first page must show
    // Zero is for reports that may have no rows in the demo data; they must still produce a page
    // with their heading. Two is for runs where a single row would hide a fault in the listing.
    int minRows = 1;
    QString database = QStringLiteral("STATION");
};

} // namespace

// Gathers real keys from the demo data, lists the runs, checks that no report file lacks one, and
// then loads, reads and exports each. The keys come from queries because the demo data decides
// which admissions and slips exist.
TEST_P(ReportFiles, EveryReportRunsOnTheDemoHospital)
{
    const QString name = dietary::session().strHospitalName, address = dietary::session().strHospitalAddress;
    // A text search for an empty string succeeds on any page, so an empty hospital name would make
    // the checks on it meaningless.
    ASSERT_FALSE(name.isEmpty());
    auto& c = db->connection();
    // An admission with several diets, the patient behind it, a verified doctors' meal.
    const QString adm = first("SELECT IdNum FROM STATION..tbDietHistory GROUP BY IdNum HAVING COUNT(*) > 1 ORDER BY IdNum LIMIT 1");
    // The admission was chosen for having more than one diet entry, which lets the DietHistory.rpt
    // run ask for two rows. This hospital number leads the AdmissionDietHistory.rpt run to the
    // same patient.
    const QString hosp = first("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '" + adm + "'");
    ASSERT_FALSE(adm.isEmpty());
    // The meal is marked verified here so that the query below finds one. Sequence number 1 is
    // also the first parameter of the DoctorsMealByPatient.RPT runs, which expect "Meal No.: 1".
    c.execute("UPDATE STATION..tbDoctorMeal SET Status = 'V', VerifyingUser = 'DELA CRUZ, MARIA' "
              "WHERE IDNum = (SELECT MIN(IDNum) FROM STATION..tbDoctorMeal) AND SequenceNum = 1");
    const QString mealAdm = first("SELECT IDNum FROM STATION..tbDoctorMeal WHERE Status = 'V' AND SequenceNum = 1");
    ASSERT_FALSE(mealAdm.isEmpty());
    const QString confined = first("SELECT p.IDNum FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbpatient2 p2 "
                                   "ON p2.IDNum = p.IDNum WHERE p.DcrDate IS NULL AND p2.DietID IS NOT NULL ORDER BY p.IDNum LIMIT 1");
    // Taking value(0) from an empty list gives an empty string instead of failing, so the
    // assertion further down reports a demo database without diabetics.
    const QString diabetic = confinedDiabetics().value(0);
    // A posted charge slip and a walk-in's cash assessment.
    const QString slip = first("SELECT MIN(RefNum) FROM STATION..tbDietCharges WHERE RefNum LIKE 'C%F'");
    const QString slipAdm = first("SELECT MIN(IdNum) FROM STATION..tbDietCharges WHERE RefNum = '" + slip + "'");
    const QString assessment = first("SELECT MIN(RefNum) FROM STATION..tbDietCashAssessment WHERE IdNum = 'CASH'");
    // This has to come before the Chargeslip.RPT run, which reprints this same slip and is loaded
    // on REPORTS where the other runs use STATION.
    charges::prepareReprint(c, slip, "DIET02");
    ASSERT_FALSE(diabetic.isEmpty());
    const QString today = kToday.toString("MM/dd/yyyy");
    const QString requestAdm = first("SELECT IDNUM FROM STATION..TBNURSELOGBOOK WHERE StationID = 'DIETARY' ORDER BY IDNUM LIMIT 1");
    ASSERT_FALSE(requestAdm.isEmpty());

    // Some files appear twice on purpose: OFCard.rpt with and without a delivery time,
    // DoctorsMealByPatient.RPT with and without an admission, and Chargeslip_New.RPT for a posted
    // slip and for a walk-in's cash assessment under the admission CASH.
    QList<ReportRun> runs{
        {"rptadmit.rpt", {name, address, today}, {name, "LIST OF NEW ADMISSIONS", "Admitted on " + today}},
        {"DischargeNoticeReport.rpt", {name, address}, {name, "DISCHARGE NOTICES"}},
        {"TransferSummary.rpt", {}, {name, "ROOM TRANSFER SUMMARY", "Transfers of " + today}},
        {"BirthdayReport.rpt", {name, address}, {name, "BIRTHDAY CELEBRANTS"}},
        {"DietHistory.rpt", {adm, hosp, "CRUZ, ANA", "03/01/2026", "", name},
         {name, "PATIENT'S DIET HISTORY", "Patient: CRUZ, ANA", "Admission No.: " + adm}, 2},
        {"AdmissionDietHistory.rpt", {hosp}, {name, "DIET HISTORY OF ALL ADMISSIONS", "Hospital No.: " + hosp}, 2},
        {"PendingMealCard.rpt", {name, address}, {name, "MEAL CARD"}},
        {"MealCard_ByPatient.rpt", {confined, name, address}, {name, "MEAL CARD", "Adm. No. " + confined}},
        {"DoctorsMealByPatient.RPT", {1}, {name, "DOCTORS' MEAL SLIP", "Meal No.: 1"}},
        {"GLCard.rpt", {today}, {name, "DIABETIC CARD", "Diabetic cards for " + today, "Date: " + today}},
        {"DiebeticCard.rpt", {name, today, diabetic}, {name, "DIABETIC CARD", "Adm. No. " + diabetic, "Date: " + today}},
        {"DoctorsMealByPatient.RPT", {1, mealAdm}, {"Admission No.: " + mealAdm}},
        {"NutritionCarePlanNew.rpt", {confined, "REYES, MARIA CLARA", name, address},
         {name, "NUTRITION CARE PLAN", "Adm. No.: " + confined, "Dietitian: REYES, MARIA CLARA"}, 0},
        {"NutritionCarePlan.rpt", {confined, "REYES, MARIA CLARA"}, {"NUTRITIONAL CARE PLAN", "Adm. No.: " + confined}, 0},
        {"OFCard.rpt", {"2", today, "08:30 AM"}, {"TUBE FEEDING CARD", "Date: " + today, "Time delivered: 08:30 AM"}},
        {"OFCard.rpt", {"D4", today}, {"TUBE FEEDING CARD", "Date: " + today}},
        {"List_of_RequestOrders.rpt", {requestAdm}, {name, "LIST OF REQUESTS / ORDERS", "Admission No.: " + requestAdm}},
        {"Chargeslip_New.RPT", {"Dietary Slip No. " + slip, slip, slipAdm, name, address},
         {name, "Dietary Slip No. " + slip, "Admission No.: " + slipAdm, "TOTAL AMOUNT"}},
        {"Chargeslip_New.RPT", {"Dietary Slip No. " + assessment, assessment, "CASH", name, address},
         {"Slip No.: " + assessment, "Admission No.: CASH"}},
        {"Chargeslip.RPT", {slip, slipAdm, name, address}, {name, "CHARGE SLIP (REPRINT)", "Slip No.: " + slip}, 1, "REPORTS"},
        {"AssessmentCharges.rpt", {kToday.addDays(-4).toString("MM/dd/yyyy"), today},
         {name, "MONTHLY OPD CHARGES", "Grand Total"}, 2},
    };
    // The files of the census and report commands, with the values their commands pass.
    const QString employee = "DELA CRUZ, MARIA", begin = kToday.addDays(-6).toString("MM/dd/yyyy");
    // This gives 03/07/2025, a full year back, while begin is 03/01/2026. The long range widens
    // the chance of finding rows in reports on rarer events.
    const QString yearAgo = kToday.addDays(-365).toString("MM/dd/yyyy");
    // Station code and station name are read with the same ordering, so both belong to the same
    // station: the code goes in as a parameter and the name must come out on the page.
    const QString station = first("SELECT StationID FROM BUILD_FILE..tbCoStation ORDER BY ReportOrder LIMIT 1");
    const QString stationName = first("SELECT Station FROM BUILD_FILE..tbCoStation ORDER BY ReportOrder LIMIT 1");
    // The diet with the most history entries is used, so the report by type of diet has something
    // to list.
    const QString diet = first("SELECT DietID FROM STATION..tbDietHistory GROUP BY DietID ORDER BY COUNT(*) DESC LIMIT 1");
    // Takes the breakfast census into tbDietCensusSummary before DietListStation.RPT is run for
    // meal B, whose closing figures draw on that meal's census.
    station::spDiet_Daily_Census_Summary(c, "B");
    // The second parameter of NutritionCareProcess.rpt chooses the period around the given date: 1
    // with 03/07/2026 prints January - June 2026, and 3 with 01/15/2020 prints January 2020. Meal
    // codes work alike, with B, L and D printed as Breakfast, Lunch and Dinner and an empty code
    // as Whole day.
    runs += QList<ReportRun>{
        {"MealDistribution.RPT", {station, name, address, employee, "JOSÉ I. PEÑA, RND"},
         {name, "MEAL DISTRIBUTION AND TRAY COLLECTION LIST", "Dietitian: JOSÉ I. PEÑA, RND"}},
        {"DietHistoryAll.RPT", {today, station}, {"DIET HISTORY", stationName}, 0},
        {"NutritionCareProcess.rpt", {today, "1", "DIET01", name}, {name, "NUTRITION CARE PROCESS", "January - June 2026"}},
        // A period without plans still says which period it is.
        {"NutritionCareProcess.rpt", {"01/15/2020", "3", "DIET01", name}, {"January 2020", "No care plan was made in this period."}, 0},
        {"rptReportbyDietType.rpt", {yearAgo, today, diet, name, address}, {name, "DIET REPORT BY TYPE OF DIET",
                                                                  "Diet: " + first("SELECT Diet FROM BUILD_FILE..tbcoDiet WHERE DietID = '" + diet + "'") + " (" + diet + ")"}},
        {"MonthlyCensus.rpt", {"03/01/2026", name, address, "March 2026"}, {name, "MONTHLY CENSUS", "March 2026", "Total for 03/01/2026"}},
        {"MonthlyIncome_Inpatient.rpt", {begin, today, name, address, employee}, {name, "MONTHLY INCOME REPORT - INPATIENT"}},
        {"MonthlyIncome_Outpatient.rpt", {yearAgo, today, name, address, employee}, {name, "MONTHLY INCOME REPORT - OUTPATIENT"}, 0},
        {"MonthlyIncome_Cashpatient.rpt", {begin, today, name, address, employee}, {name, "MONTHLY INCOME REPORT - CASH PATIENT", "PAID"}},
        {"rptDietCenusSummary.rpt", {begin, today, name, address}, {name, "DIET CENSUS SUMMARY", "Total for " + begin}},
        {"IncomeReport_Detailed.rpt", {begin, today, "DT", address, name}, {name, "INCOME REPORT (DETAILED)", "IN-PATIENT"}},
        {"IncomeReport_Summary.rpt", {begin, today, "DT", address, name}, {name, "INCOME REPORT (SUMMARIZED)", "Net income"}},
        {"ReportMealCensus.rpt", {name, address, today, "B", "BREAKFAST"}, {name, "BREAKFAST MEAL CENSUS", "Patients confined at 06:00 AM"}},
        {"ReportMealCensusAnnex.rpt", {name, address, today, "L", "LUNCH", employee, "A"}, {name, "LUNCH MEAL CENSUS - ANNEX"}},
        {"DAILYCENSUSREPORT.rpt", {name, address, today}, {name, "DAILY CENSUS BY STATION", stationName}},
        {"ReportDailyByDiet.rpt", {name.toUpper(), address, today}, {name, "DAILY CENSUS BY DIET"}},
        {"NutritionSurveillanceReport_Adult.rpt", {yearAgo, today, name, address}, {name, "DAILY NUTRITION SURVEILLANCE - ADULT"}, 0},
        {"AdultSurveillance_Detailed.rpt", {yearAgo, today, name, address}, {name, "(DETAILED)"}, 0},
        {"NutritionSurveillanceReport_Pedia.rpt", {yearAgo, today, name, address}, {name, "DAILY NUTRITION SURVEILLANCE - PEDIA"}, 0},
        {"PediaSurveillance_Detailed.rpt", {yearAgo, today, name, address}, {name, "PEDIA (DETAILED)"}, 0},
        {"MonthlySurveillance_Pedia.rpt", {yearAgo, today, name, address}, {name, "MONTHLY NUTRITION SURVEILLANCE - PEDIA"}, 0},
        {"MonthlySurveillance_Adult.rpt", {yearAgo, today, name, address}, {name, "MONTHLY NUTRITION SURVEILLANCE - ADULT"}, 0},
        {"CensusByStation.rpt", {name, today}, {name, address, "DAILY DIET CENSUS", today}},
        {"DailySummaryOfRoomTransfer.rpt", {name.toUpper(), address, today}, {name, "DAILY TRANSFER SUMMARY"}, 0},
        {"EnteralFeedingReport.rpt", {today}, {name, "ENTERAL FEEDING DAILY CENSUS"}},
        {"rptdischarge.rpt", {name, address, kToday.addDays(-1).toString("MM/dd/yyyy")}, {name, "LIST OF DISCHARGES"}},
        {"DailyBilledPatient.rpt", {begin, today, name, address}, {name, "DAILY BILLED PATIENTS"}},
        {"DietaryInstructionList.rpt", {yearAgo, employee}, {name, "DIETARY INSTRUCTION LIST"}, 0},
        {"EvaluationForm.rpt", {today, }, {name}, 0},
        {"RequestSlip.rpt", {today}, {name}, 0},
        {"PostedCharges.rpt", {begin, today, name, address}, {name, "LIST OF POSTED CHARGES", "Charge slip ", "Status"}},
        {"DoctorsMealByOperationDate.rpt", {today}, {name, "DOCTORS' MEALS"}, 0},
        {"ListOfReferredPatientforDietCounseling.rpt", {begin, today, name, address}, {name, "LIST OF REFERRED PATIENT FOR DIET COUNSELING"}},
        {"ScheduleofOperation.rpt", {yearAgo, today}, {name, "SCHEDULE OF OPERATIONS"}, 0},
        {"NGTMealCard.rpt", {name, address, today}, {name, "ENTERAL FEEDING CARD"}},
        {"DietListOF.rpt", {name, address, today}, {name, "ENTERAL FEEDING REPORT"}},
        {"DietAdminCensus.rpt", {name, address}, {name, "ADMINISTRATIVE CENSUS", "now for today"}},
        {"DietMonthly.rpt", {begin, today, name, address}, {name, "MONTHLY PROFESSIONAL SERVICES", "Dietary instructions given"}},
        {"MonthlyDietCount.rpt", {begin, today}, {name, "MONTHLY DIET COUNT"}},
        {"MonthlyGuestTray.rpt", {yearAgo, today, name, address}, {name, "MONTHLY GUEST TRAY CHARGES"}, 0},
        {"TubefeedingCharges.rpt", {yearAgo, today, name, address}, {name, "TUBEFEEDING CHARGES"}, 0},
        {"OFChargeList.rpt", {yearAgo, today, name, address}, {name, "OF CHARGE LIST"}, 0},
        {"DietListStation.RPT", {name, stationName, station, today, employee, "B"},
         {name, "DIET LIST", stationName, "Meal: Breakfast"}},
        {"DietListAll.RPT", {name, today, employee, ""}, {name, "DIET LIST - ALL STATIONS", stationName, "Meal: Whole day"}},
        {"mealcard.RPT", {station, name, address, employee, "D"}, {name, "MEAL CARD", "Meal: Dinner"}},
        {"mealcard_all.RPT", {name, address, employee, "L"}, {name, "MEAL CARD", "Meal: Lunch"}},
        {"mealcard_roomclass.RPT", {"A", name, address, employee, "B"}, {name, "MEAL CARD", "Meal: Breakfast"}},
        {"DiabeticSnack.rpt", {name}, {name, "DIABETIC SNACK", "AM snack: SUGAR-FREE CRACKERS"}},
    };
    QTemporaryDir out;
    // When this variable names a folder, the PDFs are kept there for viewing; otherwise they go
    // with the temporary folder at the end of the test.
    const QString preview = qEnvironmentVariable("DIETARY_REPORT_PREVIEW_DIR");
    const QStringList files = QDir(reportsFolder()).entryList({"*.rpt", "*.RPT"}, QDir::Files);
    // A file added to the folder without a run fails here by name. The comparison is
    // case-sensitive, so a run must spell the name and its extension just as the folder does.
    for (const QString& file : files)
        EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](const ReportRun& r) { return r.file == file; }))
            << file.toStdString() << " is not run by this test";
    for (const ReportRun& run : runs) {
        SCOPED_TRACE(run.file.toStdString());
        // A new script per run starts with an empty message list, so the check below concerns this
        // report alone.
        ScriptedDialogs dialogs;
        // Load_Report returns its result through the global objReport, which the next load
        // replaces. References taken from it must not be used past that point.
        modGlobals::Load_Report(run.database, QDir(reportsFolder()).filePath(run.file), run.params);
        ASSERT_TRUE(modGlobals::objReport) << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.messages.isEmpty());
        auto& report = *modGlobals::objReport;
        EXPECT_GE(report.layoutData().recordCount(), run.minRows);
        const auto& doc = report.document();
        // The first page is read right after this, so a document without pages has to stop the
        // test here.
        ASSERT_GE(doc.pageCount(), 1);
        // Headings and parameter texts are expected on the first page, so a title that slipped to
        // a later page counts as a failure.
        const QString page = doc.pageText(0);
        for (const QString& text : run.expected)
            EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n---\n" << page.toStdString();
        // The text of the whole document is searched, since this control character must not reach
        // the reader on a later page either.
        EXPECT_FALSE(doc.text().contains(QChar(0x01)));
        QString why;
        // Two runs of one file share a base name, and the later one overwrites the earlier output.
        // That does no harm, as what counts is whether each save succeeds.
        const QString base = QFileInfo(run.file).completeBaseName();
        EXPECT_TRUE(doc.savePdf(out.filePath(base + ".pdf"), &why)) << why.toStdString();
        EXPECT_TRUE(suite::report::exportXlsx(report, out.filePath(base + ".xlsx"), &why)) << why.toStdString();
        // Limited to one backend, because the file names are the same on each and the runs would
        // overwrite one another in the preview folder.
        if (!preview.isEmpty() && GetParam() == testing_support::Backend::SQLite)
            doc.savePdf(QDir(preview).filePath(base + ".pdf"));
    }
}

// Compares the report with a count taken straight from the patient table, so that both extra and
// lost admissions are found.
TEST_P(ReportFiles, NewAdmissionsListsOnlyThatDaysAdmissionsByStation)
{
    ScriptedDialogs dialogs;
    auto& c = db->connection();
    const int expected = c.query("SELECT COUNT(*) AS N FROM PATIENT_DATA..tbPatient WHERE fmt_mdy(AdmDate) = ?",
                                 {kToday.toString("MM/dd/yyyy")}).valueAt(0, 0).toInt();
    // With no admissions on the day the loop over the rows would check nothing, so the demo data
    // must supply at least one.
    ASSERT_GT(expected, 0);
    modGlobals::Load_Report("STATION", QDir(reportsFolder()).filePath("rptadmit.rpt"),
                            {dietary::session().strHospitalName, dietary::session().strHospitalAddress, kToday.toString("MM/dd/yyyy")});
    ASSERT_TRUE(modGlobals::objReport);
    const auto& rows = modGlobals::objReport->layoutData();
    EXPECT_EQ(rows.recordCount(), expected);
    // The right number of rows could still hide a wrong selection, so the admission date of each
    // row is checked too.
    for (int i = 0; i < rows.recordCount(); ++i)
        EXPECT_EQ(rows.valueAt(i, "AdmDate").toDateTime().date(), kToday);
    // The printed total is compared with the independent count, which shows that the footer agrees
    // with the table and not merely with the report's own rows.
    EXPECT_TRUE(modGlobals::objReport->document().text().contains(
        QStringLiteral("Total new admissions: %1").arg(expected)));
    // The group tree must have entries, because the admissions are grouped by station and the
    // viewer uses the tree to move between the groups.
    EXPECT_FALSE(modGlobals::objReport->document().groups.isEmpty());
}

// Changes the demo data so that one diabetic must disappear and another has two results to choose
// between, then checks the cards for the day and the card of a single admission.
TEST_P(ReportFiles, DiabeticCardsCoverEveryConfinedDiabeticPatientWithTheLatestFastingBloodSugar)
{
    ScriptedDialogs dialogs;
    auto& c = db->connection();
    const QStringList diabetics = confinedDiabetics();
    // Two patients are the least that will do: the first and the last of the list take different
    // parts below and must not be the same person.
    ASSERT_GE(diabetics.size(), 2);
    // One diabetic patient goes home; another has two fasting blood sugars, the later one counts.
    const QString home = diabetics.first(), tested = diabetics.last();
    // The discharge is at 08:00 on the pinned day, two and a half hours before the pinned time, so
    // this patient is no longer confined when the cards are printed.
    c.execute("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ? WHERE IDNum = ?", {QDateTime(kToday, QTime(8, 0)), home});
    // Laboratory requests from the demo data are removed for this patient, otherwise one of them
    // could be later than the two added here.
    c.execute("DELETE FROM LABORATORY..tbLabMaster WHERE IdNum = ?", {tested});
    // The older request is of 03/05/2026 and carries 182, the newer is of 03/06/2026 and carries
    // 126. The card must therefore read "Latest FBS: 126 mg/dL on 03/06/2026" and must not mention
    // 182.
    const QList<QPair<QString, QDateTime>> requests{{"99001", QDateTime(kToday.addDays(-2), QTime(5, 30))},
                                                     {"99002", QDateTime(kToday.addDays(-1), QTime(5, 30))}};
    for (const auto& [number, when] : requests) {
        c.execute("INSERT INTO LABORATORY..tbLabMaster (RequestNum, IdNum, RequestDate) VALUES (?, ?, ?)", {number, tested, when});
        c.execute("INSERT INTO LABORATORY..tbLabResultNValues (RequestNum, ItemID, Result, Unit) VALUES (?, ?, ?, ?)",
                  {number, "FBS", number == "99001" ? "182" : "126", "mg/dL"});
    }
    const QString today = kToday.toString("MM/dd/yyyy");
    modGlobals::Load_Report("STATION", QDir(reportsFolder()).filePath("GLCard.rpt"), {today});
    ASSERT_TRUE(modGlobals::objReport) << dialogs.lastText().toStdString();
    const auto& rows = modGlobals::objReport->layoutData();
    QStringList printed;
    for (int i = 0; i < rows.recordCount(); ++i)
        printed << rows.textAt(i, "IdNum");
    // The report prints in its own order, so the numbers are sorted before they are compared with
    // the list that the query returned by admission number.
    printed.sort();
    // Dropping the first entry removes the patient sent home; the others must have exactly one
    // card each, since a duplicate would lengthen the printed list.
    EXPECT_EQ(printed, diabetics.mid(1));
    const QString text = modGlobals::objReport->document().text();
    EXPECT_TRUE(text.contains("Latest FBS: 126 mg/dL on " + kToday.addDays(-1).toString("MM/dd/yyyy")));
    EXPECT_FALSE(text.contains("182 mg/dL"));
    EXPECT_FALSE(text.contains("Adm. No. " + home));
    EXPECT_FALSE(modGlobals::objReport->document().groups.isEmpty());

    // The card of one admission, whatever its diet; an unknown admission prints no card.
    modGlobals::Load_Report("STATION", QDir(reportsFolder()).filePath("DiebeticCard.rpt"),
                            {dietary::session().strHospitalName, today, tested});
    ASSERT_TRUE(modGlobals::objReport);
    EXPECT_EQ(modGlobals::objReport->layoutData().recordCount(), 1);
    EXPECT_TRUE(modGlobals::objReport->document().text().contains("126 mg/dL"));
    // An empty admission number must still produce a document, one that says the admission was not
    // found, and not a blank page or the cards of other patients.
    modGlobals::Load_Report("STATION", QDir(reportsFolder()).filePath("DiebeticCard.rpt"), {dietary::session().strHospitalName, today, ""});
    ASSERT_TRUE(modGlobals::objReport);
    EXPECT_TRUE(modGlobals::objReport->document().text().contains("The patient's admission was not found."));
}

// A period is compared on timestamps: one across a year end keeps a charge of
// 23:30 on its last day and leaves out one at midnight after it; a start after
// the end lists nothing and says so.
TEST_P(ReportFiles, PeriodsAcrossAYearEndKeepTheWholeLastDay)
{
    ScriptedDialogs dialogs;
    auto& c = db->connection();
    // The demo charges are removed so that the slips listed can be compared exactly with the four
    // entered below.
    c.execute("DELETE FROM STATION..tbDietCharges");
    // The times lie on both edges of 12/28/2026 to 01/02/2027. C1F falls on the first instant and
    // C2F at 23:30 on the last day, so both are kept; C3F comes at the midnight after and C4F one
    // minute before the start, so both are left out.
    const QList<QPair<QString, QDateTime>> charges{{"C1F", QDateTime(QDate(2026, 12, 28), QTime(0, 0))},
                                                   {"C2F", QDateTime(QDate(2027, 1, 2), QTime(23, 30))},
                                                   {"C3F", QDateTime(QDate(2027, 1, 3), QTime(0, 0))},
                                                   {"C4F", QDateTime(QDate(2026, 12, 27), QTime(23, 59))}};
    for (const auto& [slip, when] : charges)
        c.execute("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, IdNum, RefNum, Description, Quantity, Amount, "
                  "ChargeType, TransDate) VALUES ('DT', 'DI', '1', ?, 'TRAY', 1, 100, 'P', ?)",
                  {slip, when});
    const QString name = dietary::session().strHospitalName, address = dietary::session().strHospitalAddress;
    // Compared as text, 12/28/2026 would sort after 01/02/2027 and the period would be empty, so
    // this range also shows that real dates are compared.
    modGlobals::Load_Report("STATION", QDir(reportsFolder()).filePath("PostedCharges.rpt"), {"12/28/2026", "01/02/2027", name, address});
    ASSERT_TRUE(modGlobals::objReport) << dialogs.lastText().toStdString();
    QStringList slips;
    const auto& rows = modGlobals::objReport->layoutData();
    for (int i = 0; i < rows.recordCount(); ++i)
        slips << rows.textAt(i, "RefNum");
    EXPECT_EQ(slips, (QStringList{"C1F", "C2F"}));
    // The same two dates the wrong way round. As text they would form a valid range, as dates they
    // do not, so the list must be empty.
    modGlobals::Load_Report("STATION", QDir(reportsFolder()).filePath("PostedCharges.rpt"), {"01/02/2027", "12/28/2026", name, address});
    ASSERT_TRUE(modGlobals::objReport);
    EXPECT_EQ(modGlobals::objReport->layoutData().recordCount(), 0);
    EXPECT_TRUE(modGlobals::objReport->document().text().contains("No charge was posted in this period."));
}

// The diet list's closing figures: the patients listed now and the census of
// the meal printed with it; for the whole day both are taken now and agree.
TEST_P(ReportFiles, DietListFootersNameTheMealAndAgreeForTheWholeDay)
{
    ScriptedDialogs dialogs;
    auto& c = db->connection();
    const QString day = kToday.toString("MM/dd/yyyy");
    // The empty meal stands for the whole day and L for lunch; both go to the census and to the
    // report, so that the two speak of the same meal.
    for (const char* meal : {"", "L"}) {
        SCOPED_TRACE(meal);
        // The census is taken before the report is loaded, because the footer prints the stored
        // figures of this meal next to the patients listed now.
        station::spDiet_Daily_Census_Summary(c, meal);
        modGlobals::Load_Report("STATION", QDir(reportsFolder()).filePath("DietListAll.RPT"),
                                {dietary::session().strHospitalName, day, QStringLiteral("CLERK"), meal});
        ASSERT_TRUE(modGlobals::objReport) << dialogs.lastText().toStdString();
        const int listed = modGlobals::objReport->layoutData().recordCount();
        // The figure is read back from the summary table and not calculated here, so the footer is
        // compared with what was stored.
        const QString census = first(QStringLiteral("SELECT SUM(Patients) FROM STATION..tbDietCensusSummary WHERE Meal = '%1'")
                                         .arg(QString::fromLatin1(meal)));
        const QString word = *meal ? QStringLiteral("Lunch") : QStringLiteral("Whole day");
        const QString text = modGlobals::objReport->document().text();
        // The number fills the first place, then the word and the census fill the other two in one
        // call. The three blanks between the figures are part of the text searched for.
        EXPECT_TRUE(text.contains(QStringLiteral("Patients listed now: %1   In the census of the meal (%2): %3")
                                      .arg(listed).arg(word, census)))
            << text.right(400).toStdString();
        // Lunch is left out of this comparison: its census belongs to the meal, and patients may
        // have come or gone between then and now.
        if (!*meal)
            EXPECT_EQ(census.toInt(), listed);
    }
}

// Quantities of half a unit print as charged, never rounded to whole units,
// in every report that lists or sums them.
TEST_P(ReportFiles, FractionalQuantitiesPrintAsCharged)
{
    ScriptedDialogs dialogs;
    auto& c = db->connection();
    c.execute("DELETE FROM STATION..tbDietCharges");
    const QString patient = first("SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IDNum LIMIT 1");
    // The three quantities add up to 4.5. Rounding the half would give 4 or 5, and merging the two
    // equal charges would give 2.5, so the total shows either mistake. The amounts follow at 120 a
    // unit: 60, 240 and 240.
    for (const double quantity : {0.5, 2.0, 2.0})
        c.execute("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, ItemID, IdNum, RefNum, Description, Quantity, Amount, "
                  "ChargeType, TransDate) VALUES ('DT', 'DI', 'DI001', ?, 'C1F', 'TRAY', ?, ?, 'P', ?)",
                  {patient, quantity, quantity * 120, QDateTime(kToday, QTime(9, 0))});
    const QString name = dietary::session().strHospitalName, address = dietary::session().strHospitalAddress;
    const QString day = kToday.toString("MM/dd/yyyy");
    // The period starts and ends on the same day, so the charges of 09:00 are found only if the
    // end date takes in the whole day.
    modGlobals::Load_Report("STATION", QDir(reportsFolder()).filePath("IncomeReport_Summary.rpt"), {day, day, "DT", address, name});
    ASSERT_TRUE(modGlobals::objReport) << dialogs.lastText().toStdString();
    const QString summary = modGlobals::objReport->document().text();
    EXPECT_TRUE(summary.contains("4.5")) << summary.toStdString();
    modGlobals::Load_Report("STATION", QDir(reportsFolder()).filePath("PostedCharges.rpt"), {day, day, name, address});
    ASSERT_TRUE(modGlobals::objReport) << dialogs.lastText().toStdString();
    // The summary proves the sum; this list proves that a single line also keeps its half unit.
    EXPECT_TRUE(modGlobals::objReport->document().text().contains("0.5"));

    // Every other column of quantities prints them the same way.
    for (const QFileInfo& file : QDir(reportsFolder()).entryInfoList({"*.rpt"})) {
        QFile f(file.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // Finds a column whose field is Quantity or Qty and captures its format. The search stops
        // at a closing brace, so the format of a neighbouring column is not taken by mistake, and
        // a column that states no format is passed over.
        static const QRegularExpression quantityColumn(
            QStringLiteral("\"field\":\\s*\"(Quantity|Qty)\"[^}]*\"format\":\\s*\"([^\"]*)\""));
        // A file may hold several quantity columns, and each must use the format "number". The
        // file's name is added to the failure because the loop covers the whole folder.
        for (auto it = quantityColumn.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            EXPECT_EQ(m.captured(2), QStringLiteral("number")) << file.fileName().toStdString();
        }
    }
}

// Unlike a fixed list, testBackends() decides which backends take part, and each test above is run
// once for each of them.
INSTANTIATE_TEST_SUITE_P(Backends, ReportFiles, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);
