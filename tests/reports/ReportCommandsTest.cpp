// Every report command of the main window, run by its name with its prompt
// answered as a user would: the file it prints, the values in the report's
// order, the viewer's caption and group tree.
#include "reports/ReportsFixture.h"

#include "core/Session.h"

#include "app/frmDietary.h"

#include "reports/FrmStationSelect.h"
#include "reports/ReportCommands.h"
#include "reports/frmMonthlyCensus.h"
#include "reports/frmReportByDiet.h"
#include "reports/frmReportRange.h"
#include "reports/frmReportYear.h"
#include "reports/frmSelectDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QAction>
#include <QTest>
#include <QTimer>

namespace {

// kPicked and kEnd are the same day, so the symbols "date" and "end" both become 12/10/2026.
// kBegin differs, so a range passed the wrong way round shows up in the compared values.
const QDate kPicked(2026, 12, 10), kBegin(2026, 12, 1), kEnd(2026, 12, 10);

// Builds on ReportsFixture, which supplies the scripted dialogs, the list of printed reports, the
// connection c(), today and employee(). The tests queue dialog handlers before running a command,
// because a modal prompt blocks until something answers it.
class ReportCommands : public ReportsFixture {
protected:
    // Answers whichever prompt comes: the date prompt with kPicked (and the
    // area item `area` for client Z4VQ), the range prompt with kBegin-kEnd,
    // and each prompt that prints by itself with its first choices.
    void answerPrompts(int area = -1)
    {
        // Four handlers are queued so that a command opening several prompts in a row finds an
        // answer for each of them. Handlers a command does not use stay in the list, which is why
        // the loops below clear it before the next command.
        for (int i = 0; i < 4; ++i)
            dialogs.modalHandlers << [area](QDialog* d) {
                // Showing the form first puts in place whatever it fills in on showing, before the
                // answers below are set over it.
                d->show();
                if (auto* f = qobject_cast<frmSelectDate*>(d)) {
                    f->dtpReportDate->setDate(kPicked);
                    // Index -1 leaves the combo box with no item selected, which is what tests
                    // that do not care about the area get by default.
                    f->cmbStationArea->setCurrentIndex(area);
                    f->cmdViewReport->click();
                } else if (auto* f = qobject_cast<frmReportRange*>(d)) {
                    f->dtpReportDate[0]->setDate(kBegin);
                    f->dtpReportDate[1]->setDate(kEnd);
                    f->cmdViewReport->click();
                } else if (auto* f = qobject_cast<FrmStationSelect*>(d)) {
                    f->cboStation->setCurrentIndex(0);
                    f->cmdOK->click();
                } else if (auto* f = qobject_cast<frmReportYear*>(d)) {
                    f->cmdOk->click();
                } else if (auto* f = qobject_cast<frmReportByDiet*>(d)) {
                    // The typed blanks check that the diet code is trimmed: the row for
                    // mnuRepDietReport expects plain REG between the two dates.
                    QTest::keyClicks(f->txtDietID, QStringLiteral(" REG "));
                    f->dptStart->setDate(kBegin);
                    f->dptEnd->setDate(kEnd);
                    f->cmdOk->click();
                    // Cancel follows OK so that the modal prompt ends even if printing leaves it
                    // open.
                    f->cmdCancel->click();
                } else if (auto* f = qobject_cast<frmMonthlyCensus*>(d)) {
                    // A day in the middle of the month shows that the prompt reduces it to the
                    // month: from 11/15/2026 the mnuMonthly row expects 11/01/2026 and November
                    // 2026.
                    f->dtpMonth->setDate(QDate(2026, 11, 15));
                    f->cmdViewReport->click();
                }
                // The handler's return value stands in for the result of the modal call, so it has
                // to be read after the button click has set it.
                return d->result();
            };
    }
};

// One command and what it must print. The values are kept as symbols because the hospital name,
// employee and dates are known only once the fixture has set up the session; they are replaced
// just before the comparison.
struct Row {
    const char* entry;
    const char* file;
    QStringList values; // symbolic: name NAME address cname caddr date begin end employee today startup adm, else literal
    const char* caption;
    bool groupTree = false;
};

} // namespace

// Runs the whole table in one session, so a command that left session state changed would affect
// the rows after it. Besides the printed output, it checks that the table covers the registered
// commands.
TEST_P(ReportCommands, EveryCommandPrintsItsFileWithItsValuesInOrder)
{
    // The client's name and address differ from the hospital's, so the rows using cname and caddr
    // prove which pair a command passes.
    dietary::session().ClientName = QStringLiteral("Client Hospital");
    dietary::session().ClientAddress = QStringLiteral("Client Street");
    dietary::session().ServerDate = QStringLiteral("12/01/2026"); // as read at start-up
    dietary::session().dtServerDate = QDateTime(QDate(2026, 11, 30), QTime(7, 0)); // stale
    // The station prompt is answered with its first item, so the expected station is the first
    // active one by ReportOrder. The order here must match the order in which the prompt lists
    // them.
    const QString station = c().query("SELECT StationID FROM BUILD_FILE..tbCoStation WHERE Status = 'A' ORDER BY ReportOrder").textAt(0, "StationID");
    const QString dietitian = c().query("SELECT Dietitian FROM BUILD_FILE..tbcoDietitian WHERE Status = 'A' ORDER BY DietitianID").textAt(0, "Dietitian");
    const QString adm = QStringLiteral("300123");
    // Taken from the computer's own clock and not from the fixture's today, because the
    // mnuDietHistoryAllPatient row expects the workstation's date.
    const QString workstationDay = QDate::currentDate().toString("MM/dd/yyyy");
    // The order many range reports share. Some income reports take the address before the name and
    // are therefore written out in full.
    const QStringList range{"begin", "end", "name", "address"};
    // File names and captions are compared letter by letter, including case, unusual spellings
    // such as "Monthy" and "Processs", and the blank at the end of "Meal Card ". Changing one in
    // the program means changing its row too.
    const QList<Row> rows{
        {"mnuCensusBreakfast", "ReportMealCensus.rpt", {"name", "address", "date", "B", "BREAKFAST"}, "Breakfast Meal Census"},
        {"mnuCensusLunch", "ReportMealCensus.rpt", {"name", "address", "date", "L", "LUNCH"}, "Lunch Meal Census"},
        {"mnuCensusSupper", "ReportMealCensus.rpt", {"name", "address", "date", "S", "SUPPER"}, "Supper Meal Census"},
        {"mnuDaily", "DAILYCENSUSREPORT.rpt", {"name", "address", "date"}, "DAILY CENSUS"},
        {"mnuDailyDiet", "ReportDailyByDiet.rpt", {"NAME", "address", "date"}, "DAILY CENSUS"},
        {"mnuDietSummary", "rptDietCenusSummary.rpt", range, "Diet Census Summary"},
        {"mnuMonthly", "MonthlyCensus.rpt", {"11/01/2026", "name", "address", "November 2026"}, ""},
        {"mnuSummAdult", "NutritionSurveillanceReport_Adult.rpt", range, "Daily Nutrition Surveillance Adult", true},
        {"mnuDetailedAdult", "AdultSurveillance_Detailed.rpt", range, "Daily Nutrition Surveillance Per Station"},
        {"mnuSummPedia", "NutritionSurveillanceReport_Pedia.rpt", range, "Daily Nutrition Surveillance Pedia", true},
        {"mnuDetailedPedia", "PediaSurveillance_Detailed.rpt", range, "Daily Nutrition Surveillance Per Station"},
        {"mnuMonthlyPedia", "MonthlySurveillance_Pedia.rpt", range, "Monthly Nutrition Surveillance Pedia", true},
        {"mnuMonthlyAdult", "MonthlySurveillance_Adult.rpt", range, "Monthly Nutrition Surveillance Adult", true},
        {"mnuDailyCensus", "CensusByStation.rpt", {"name", "today"}, "Daily Diet Census"},
        {"mnuDailyTransfer", "DailySummaryOfRoomTransfer.rpt", {"NAME", "address", "date"}, "DAILY TRANSFER SUMMARY"},
        {"mnuEnteralCensus", "EnteralFeedingReport.rpt", {"date"}, "ENTERAL FEEDING DAILY CENSUS"},
        {"mnuDischarged", "rptdischarge.rpt", {"name", "address", "date"}, "List of Discharges"},
        {"mnuListAdmitted", "rptadmit.rpt", {"name", "address", "date"}, "List of New Admission"},
        {"mnuBilledPatient", "DailyBilledPatient.rpt", range, "Daily Billed Patients"},
        {"mnuMealDistribution", "MealDistribution.RPT", {station, "name", "address", "employee", dietitian}, ""},
        {"mnuInstructionList", "DietaryInstructionList.rpt", {"date", "employee"}, "Dietary Instruction List"},
        {"mnuEvaluationForm", "EvaluationForm.rpt", {"date"}, "Dietary Evaluation Form"},
        {"mnuDietRequestSlip", "RequestSlip.rpt", {"date"}, "Dietary Request Slip"},
        {"mnuMonthInPatient", "MonthlyIncome_Inpatient.rpt", {"begin", "end", "name", "address", "employee"}, "Monthy Income Report Inpatient"},
        {"mnuMonthlyOut", "MonthlyIncome_Outpatient.rpt", {"begin", "end", "name", "address", "employee"}, "Monthy Income Report Outpatient"},
        {"mnuMonthCash", "MonthlyIncome_Cashpatient.rpt", {"begin", "end", "name", "address", "employee"}, "Monthy Income Report Cashpatient"},
        {"mnuIncomeDetailed", "IncomeReport_Detailed.rpt", {"begin", "end", "DT", "address", "name"}, "Income Report Detailed"},
        {"mnuIncomeSummarized", "IncomeReport_Summary.rpt", {"begin", "end", "DT", "address", "name"}, "Income Report Summarized"},
        {"mnuListPostedCharges", "PostedCharges.rpt", range, "List of Posted Charges"},
        {"mnuDoctorsMeal", "DoctorsMealByOperationDate.rpt", {"date"}, "Doctors Meal"},
        {"mnuRepDietReport", "rptReportbyDietType.rpt", {"begin", "end", "REG", "name", "address"}, ""},
        {"mnuDischargeNotice", "DischargeNoticeReport.rpt", {"name", "address"}, ""},
        {"mnuDietHistoryAllPatient", "DietHistoryAll.RPT", {workstationDay, station}, ""},
        {"mnuListofPatientDietCounseling", "ListOfReferredPatientforDietCounseling.rpt", range,
         "List of Referred Patient for Diet Counseling"},
        {"mnuJanJune", "NutritionCareProcess.rpt", {"12/17/2026", "1", "DIET01", "name"}, "Nutrition Care Processs"},
        {"mnuJulyDec", "NutritionCareProcess.rpt", {"12/17/2026", "2", "DIET01", "name"}, "Nutrition Care Processs"},
        {"mnuNCPMonthly", "NutritionCareProcess.rpt", {"12/17/2026", "3", "DIET01", "name"}, "Nutrition Care Processs"},
        {"mnuScheduleOfOperations", "ScheduleofOperation.rpt", {"begin", "end"}, "Schedule of Operations"},
        {"mnuMealCard", "MealCard_ByPatient.rpt", {"adm", "name", "address"}, "Meal Card "},
        {"mnuDiabetic", "DiebeticCard.rpt", {"name", "startup", "adm"}, "Diebetic Card"},
        {"PrintEnteralFeedingReport", "DietListOF.rpt", {"name", "address", "date"}, "Enteral Feeding Report"},
        {"PrintAdminCensus", "DietAdminCensus.rpt", {"name", "address"}, "Administrative Census"},
        {"mnuProfessionalServices", "DietMonthly.rpt", range, "Monthly Professional Services"},
        {"mnuDietCount", "MonthlyDietCount.rpt", {"begin", "end"}, "Monthly Diet Count"},
        {"mnuMonthlyGuestTray", "MonthlyGuestTray.rpt", {"begin", "end", "cname", "caddr"}, "Monthly Guest Tray Charges"},
        {"mnuTubefeeding", "TubefeedingCharges.rpt", {"begin", "end", "cname", "caddr"}, "Tubefeeding Charges"},
        {"mnuOFCharges", "OFChargeList.rpt", {"begin", "end", "cname", "caddr"}, "OF Charges"},
    };
    // Keys are case-sensitive: "name" is the hospital name as stored and "NAME" the same in
    // capitals. "today" comes from the fixture's date and "startup" from the ServerDate text set
    // above, so a command that mixes up the two is noticed.
    const QHash<QString, QString> symbols{
        {"name", dietary::session().strHospitalName}, {"NAME", dietary::session().strHospitalName.toUpper()}, {"address", dietary::session().strHospitalAddress},
        {"cname", "Client Hospital"}, {"caddr", "Client Street"}, {"date", kPicked.toString("MM/dd/yyyy")},
        {"begin", kBegin.toString("MM/dd/yyyy")}, {"end", kEnd.toString("MM/dd/yyyy")}, {"employee", employee()},
        {"today", today.toString("MM/dd/yyyy")}, {"startup", "12/01/2026"}, {"adm", adm}};
    // Every command the main window calls by name has a row, and the other way round.
    QStringList entries;
    for (const Row& r : rows)
        entries << r.entry;
    // Both registries are checked, the names the main window uses and the table of the reports
    // module. A command added to either without a row here fails with its name.
    for (const QString& name : dietary::forms::reportCommands)
        EXPECT_TRUE(entries.contains(name)) << name.toStdString();
    for (const auto& command : reports::reportCommands())
        EXPECT_TRUE(entries.contains(command.entry)) << command.entry.toStdString();

    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry);
        // What the previous row printed and its unused handlers must go first, since the row
        // requires exactly one print and its own set of answers.
        printed.clear();
        dialogs.modalHandlers.clear();
        answerPrompts();
        // The admission number travels as the form argument IdNum; the rows for mnuMealCard and
        // mnuDiabetic expect it back among their values.
        dietary::showForm(dietary::forms::reportCommand(QString::fromLatin1(r.entry)), {.IdNum = adm});
        // An assertion and not an expectation, because printed[0] is read next. The last dialog
        // text is added since a message box often tells why nothing was printed.
        ASSERT_EQ(printed.size(), 1) << dialogs.lastText().toStdString();
        QStringList expected;
        // A value without a symbol stands for itself, so "B" stays "B" while "date" becomes
        // 12/10/2026. A literal spelled like a symbol would be replaced as well.
        for (const QString& v : r.values)
            expected << symbols.value(v, v);
        EXPECT_EQ(printed[0].file.toStdString(), r.file);
        // Joining with a bar checks number, order and content in one comparison and gives a
        // readable difference: mnuDaily must give hospital|address|12/10/2026.
        EXPECT_EQ(printed[0].values.join('|').toStdString(), expected.join('|').toStdString());
        EXPECT_EQ(printed[0].caption.toStdString(), r.caption);
        EXPECT_EQ(printed[0].groupTree, r.groupTree);
    }
    // Checked after the loop, so a message box raised by any of the rows fails the test.
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.lastText().toStdString();
}

// Client Z4VQ's meal census asks for the building and passes the employee and
// the area; the annex has a file of its own. Any other client passes five
// values whatever the prompt's area holds.
TEST_P(ReportCommands, MealCensusOfTheAnnexClient)
{
    struct Case {
        const char* client;
        int area; // 0 Main, 1 Annex
        const char* file;
        QStringList tail;
    };
    // The third case picks the annex under an empty client code and still expects the ordinary
    // file and no extra values, so the area alone must not switch the report.
    const Case cases[] = {
        {"Z4VQ", 1, "ReportMealCensusAnnex.rpt", {employee(), "A"}},
        {"Z4VQ", 0, "ReportMealCensus.rpt", {employee(), "M"}},
        {"", 1, "ReportMealCensus.rpt", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.client) + " area " + std::to_string(k.area));
        // Set in each case, the empty code included, because the session keeps the previous case's
        // client otherwise.
        dietary::session().strClientCode = QString::fromLatin1(k.client);
        printed.clear();
        dialogs.modalHandlers.clear();
        answerPrompts(k.area);
        runCommand(QStringLiteral("mnuCensusBreakfast"));
        ASSERT_EQ(printed.size(), 1);
        EXPECT_EQ(printed[0].file.toStdString(), k.file);
        // The tail extends the five common values: the annex case ends in B|BREAKFAST|employee|A,
        // seven values in total, and the case without a client code stops at BREAKFAST.
        EXPECT_EQ(printed[0].values.join('|').toStdString(),
                  (QStringList{dietary::session().strHospitalName, dietary::session().strHospitalAddress, kPicked.toString("MM/dd/yyyy"), "B", "BREAKFAST"}
                   + k.tail).join('|').toStdString());
    }
}

// A cancelled date prompt prints nothing and says nothing; the enteral-feeding
// card box picks the card file; with no patient picked the diabetic card prints
// nothing and the meal card prints for no admission.
TEST_P(ReportCommands, CancelNoPatientAndTheCardBox)
{
    // One cancelling handler is queued per command. It uses the cast result directly, so each of
    // these commands has to open frmSelectDate first. Nothing is cleared between them, and the
    // checks after the loop cover all four.
    for (const char* entry : {"mnuDischarged", "mnuDaily", "PrintEnteralFeedingReport", "mnuCensusSupper"}) {
        SCOPED_TRACE(entry);
        dialogs.modalHandlers << [](QDialog* d) {
            qobject_cast<frmSelectDate*>(d)->cmdCancel->click();
            return d->result();
        };
        runCommand(QString::fromLatin1(entry));
    }
    // The selected admission is emptied while another number stays in strCurrentIdNum, which
    // proves that the commands below do not fall back on the patient worked on earlier.
    dietary::session().selectedAdmission.clear();
    dietary::session().strCurrentIdNum = QStringLiteral("990001"); // worked on before, not picked now
    runCommand(QStringLiteral("mnuDiabetic"));
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    runCommand(QStringLiteral("mnuMealCard"));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].file, QStringLiteral("MealCard_ByPatient.rpt"));
    // The meal card still goes out here, with an empty admission number as its first value instead
    // of 990001.
    EXPECT_EQ(printed[0].values.value(0), QString());
    printed.clear();

    dialogs.modalHandlers << [](QDialog* d) {
        auto* f = qobject_cast<frmSelectDate*>(d);
        // Visibility is asked relative to the form, because this handler does not show the dialog
        // and isVisible() would be false for a widget in a hidden window.
        EXPECT_TRUE(f->chkPrintCard->isVisibleTo(f));
        f->chkPrintCard->click();
        f->cmdViewReport->click();
        return d->result();
    };
    runCommand(QStringLiteral("PrintEnteralFeedingReport"));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].file, QStringLiteral("NGTMealCard.rpt"));
    // The card takes three values, as many as DietListOF.rpt does for the same command, so ticking
    // the box changes the file and not the number of values.
    EXPECT_EQ(printed[0].values.size(), 3);
}

// The Daily Diet Census prints today as the server says it now, not the date
// the program read when it started.
TEST_P(ReportCommands, DailyDietCensusAsksTheServerForToday)
{
    // Three different dates are in play: the stored one three days back, the fixture's today, and
    // the pinned clock five minutes into tomorrow. Only the pinned one may be printed, as after a
    // night with the program left open.
    dietary::session().dtServerDate = QDateTime(today.addDays(-3), QTime(8, 0));
    dietary::Session::pinClock(QDateTime(today.addDays(1), QTime(0, 5)));
    runCommand(QStringLiteral("mnuDailyCensus"));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].values, (QStringList{dietary::session().strHospitalName, today.addDays(1).toString("MM/dd/yyyy")}));
}

// GoogleTest joins tests and instantiations when it registers them, so the TEST_P below this line
// runs under this suite too.
INSTANTIATE_TEST_SUITE_P(Backends, ReportCommands, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);

// From the main window itself: the toolbar key "daily" prints what Daily (By
// Station) prints, and Admitted Patients, cancelled, prints nothing yet starts
// the polling again.
TEST_P(ReportCommands, MainWindowEntriesReachTheirCommands)
{
    frmDietary main;
    auto trigger = [&](const char* name) { main.findChild<QAction*>(QString::fromLatin1(name))->trigger(); };
    answerPrompts();
    main.Toolbar1_ButtonClick(QStringLiteral("daily"));
    answerPrompts();
    // The same command is reached a second time through its menu action, so the two prints can be
    // compared with each other as well as with the known file name.
    trigger("mnuDaily");
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].file, QStringLiteral("DAILYCENSUSREPORT.rpt"));
    EXPECT_EQ(printed[0].values, printed[1].values);
    EXPECT_EQ(printed[0].caption, printed[1].caption);

    // Leftover answers from the two runs above would print the report, so they are removed before
    // the cancelling handler is queued.
    dialogs.modalHandlers.clear();
    // Both timers are stopped by hand. If they run at the end, it is because the command started
    // them again after the cancel.
    main.Timer1->stop();
    main.Timer6->stop();
    dialogs.modalHandlers << [](QDialog* d) {
        qobject_cast<frmSelectDate*>(d)->cmdCancel->click();
        return d->result();
    };
    trigger("mnuListAdmitted");
    EXPECT_EQ(printed.size(), 2);
    EXPECT_TRUE(main.Timer1->isActive());
    EXPECT_TRUE(main.Timer6->isActive());
    // The name of the last dialog proves that the action did reach the date prompt; an action that
    // did nothing would also leave the count at two.
    EXPECT_EQ(dialogs.modalNames.last(), QStringLiteral("frmSelectDate"));
}
