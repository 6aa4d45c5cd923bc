/*
 * Holds the table of report commands and runs one of them by its entry name. Small helpers fill
 * the rows for each kind of prompt, and buildCommands gathers them into a list that is made once
 * and then only read. runReportCommand finds the row, asks its prompt, and lets commandValues turn
 * the row's value kinds and the answers into the parameter list before the report is loaded and
 * shown. Parameters are matched by position, so the order of values in a row is part of its
 * contract with the report file. Rows whose form prints by itself end at the prompt and never
 * reach that last step.
 */
#include "reports/ReportCommands.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "core/Session.h"
#include "core/modGlobals.h"

#include <QApplication>

namespace reports {

namespace {

using V = Value;
namespace forms = dietary::forms;

// The base for rangeCommand, plainCommand and mealCensus too: they call it for the shared fields
// and then change what differs, so a new default set here reaches those rows as well.
ReportCommand dateCommand(const char* entry, const char* title, const char* file, QList<Value> values,
                          const char* caption)
{
    ReportCommand c;
    c.entry = QString::fromLatin1(entry);
    c.prompt = Prompt::Date;
    c.title = QString::fromLatin1(title);
    c.file = QString::fromLatin1(file);
    c.values = std::move(values);
    c.caption = QString::fromLatin1(caption);
    return c;
}

ReportCommand rangeCommand(const char* entry, const char* title, const char* file, QList<Value> values,
                           const char* caption, bool groupTree = false)
{
    ReportCommand c = dateCommand(entry, title, file, std::move(values), caption);
    // Must come after dateCommand, which has already set the prompt to Date.
    c.prompt = Prompt::Range;
    c.groupTree = groupTree;
    return c;
}

ReportCommand plainCommand(const char* entry, const char* file, QList<Value> values, const char* caption)
{
    // The title is blank because it is only used to head a prompt, and these rows ask none.
    ReportCommand c = dateCommand(entry, "", file, std::move(values), caption);
    c.prompt = Prompt::None;
    return c;
}

// File, values and caption stay empty: runReportCommand hands the code to the range form and
// returns before it would need them.
ReportCommand builtIn(const char* entry, const char* title, const char* code)
{
    ReportCommand c;
    c.entry = QString::fromLatin1(entry);
    c.prompt = Prompt::RangeBuiltIn;
    c.title = QString::fromLatin1(title);
    c.builtIn = QString::fromLatin1(code);
    return c;
}

// The function must not be empty, since runReportCommand calls it untested and calling an empty
// std::function throws.
ReportCommand formCommand(const char* entry, std::function<void()> openForm)
{
    ReportCommand c;
    c.entry = QString::fromLatin1(entry);
    c.prompt = Prompt::Form;
    c.openForm = std::move(openForm);
    return c;
}

// A prompt form of this area with no input.
template <class Input, class Result>
ReportCommand formCommand(const char* entry, const dietary::FormKey<Input, Result>& form)
{
    // The key is captured by copy because the closure is kept in the command table, long after
    // this call's reference is gone. A lambda does not match the FormKey template, so this picks
    // the overload above rather than calling itself.
    return formCommand(entry, [form] { dietary::showForm(form); });
}

ReportCommand mealCensus(const char* entry, const char* title, const char* meal, const char* word)
{
    // One text serves as both the prompt's title and the viewer's caption.
    ReportCommand c = dateCommand(entry, title, "ReportMealCensus.rpt", {V::Name, V::Address, V::Date}, title);
    // A non-empty annexFile also marks the row as a meal census: commandValues adds the meal code
    // and word because of it, for every client, not only the annex one.
    c.annexFile = QStringLiteral("ReportMealCensusAnnex.rpt");
    // The meal code and word are fixed texts; see commandValues.
    c.meal = QString::fromLatin1(meal);
    c.mealWord = QString::fromLatin1(word);
    return c;
}

// Entry names must be unique, as the search takes the first match and a later row of the same name
// would never run. Value order differs from row to row: period reports mostly start with Begin and
// End, while day reports often put the name and address before the date.
QList<ReportCommand> buildCommands()
{
    QList<ReportCommand> list;
    // Census.
    list << mealCensus("mnuCensusBreakfast", "Breakfast Meal Census", "B", "BREAKFAST")
         << mealCensus("mnuCensusLunch", "Lunch Meal Census", "L", "LUNCH")
         << mealCensus("mnuCensusSupper", "Supper Meal Census", "S", "SUPPER")
         << dateCommand("mnuDaily", "DAILY CENSUS", "DAILYCENSUSREPORT.rpt", {V::Name, V::Address, V::Date}, "DAILY CENSUS")
         << dateCommand("mnuDailyDiet", "DAILY CENSUS", "ReportDailyByDiet.rpt", {V::NameUpper, V::Address, V::Date}, "DAILY CENSUS")
         << builtIn("mnuDietSummary", "DIET CENSUS SUMMARY", "4")
         << formCommand("mnuMonthly", forms::frmMonthlyCensus)
         << rangeCommand("mnuSummAdult", "Daily Nutrition Surveillance Adult", "NutritionSurveillanceReport_Adult.rpt",
                         {V::Begin, V::End, V::Name, V::Address}, "Daily Nutrition Surveillance Adult", true)
         << rangeCommand("mnuDetailedAdult", "Daily Nutrition Surveillance for Adult Detailed", "AdultSurveillance_Detailed.rpt",
                         {V::Begin, V::End, V::Name, V::Address}, "Daily Nutrition Surveillance Per Station")
         << rangeCommand("mnuSummPedia", "Daily Nutrition Surveillance Pedia", "NutritionSurveillanceReport_Pedia.rpt",
                         {V::Begin, V::End, V::Name, V::Address}, "Daily Nutrition Surveillance Pedia", true)
         << rangeCommand("mnuDetailedPedia", "Daily Nutrition Surveillance for Pedia Detailed", "PediaSurveillance_Detailed.rpt",
                         {V::Begin, V::End, V::Name, V::Address}, "Daily Nutrition Surveillance Per Station")
         << rangeCommand("mnuMonthlyPedia", "Monthly Nutrition Surveillance For Pedia", "MonthlySurveillance_Pedia.rpt",
                         {V::Begin, V::End, V::Name, V::Address}, "Monthly Nutrition Surveillance Pedia", true)
         << rangeCommand("mnuMonthlyAdult", "Monthly Nutrition Surveillance for Adult", "MonthlySurveillance_Adult.rpt",
                         {V::Begin, V::End, V::Name, V::Address}, "Monthly Nutrition Surveillance Adult", true)
         << plainCommand("mnuDailyCensus", "CensusByStation.rpt", {V::Name, V::ServerToday}, "Daily Diet Census")
         << dateCommand("mnuDailyTransfer", "DAILY TRANSFER SUMMARY", "DailySummaryOfRoomTransfer.rpt",
                        {V::NameUpper, V::Address, V::Date}, "DAILY TRANSFER SUMMARY")
         << dateCommand("mnuEnteralCensus", "ENTERAL FEEDING DAILY CENSUS", "EnteralFeedingReport.rpt", {V::Date},
                        "ENTERAL FEEDING DAILY CENSUS");
    // List and other reports.
    list << dateCommand("mnuDischarged", "List of Discharges", "rptdischarge.rpt", {V::Name, V::Address, V::Date}, "List of Discharges")
         << dateCommand("mnuListAdmitted", "List of New Admission", "rptadmit.rpt", {V::Name, V::Address, V::Date},
                        "List of New Admission")
         << rangeCommand("mnuBilledPatient", "Daily Billed Patients", "DailyBilledPatient.rpt", {V::Begin, V::End, V::Name, V::Address},
                         "Daily Billed Patients")
         << formCommand("mnuMealDistribution",
                        [] { dietary::showForm(forms::FrmStationSelect, {.ReportType = QStringLiteral("A"), .DateEnabled = false}); })
         << dateCommand("mnuInstructionList", "Dietary Instruction List", "DietaryInstructionList.rpt", {V::Date, V::Employee},
                        "Dietary Instruction List")
         << dateCommand("mnuEvaluationForm", "Dietary Evaluation Form", "EvaluationForm.rpt", {V::Date}, "Dietary Evaluation Form")
         << dateCommand("mnuDietRequestSlip", "Dietary Request Slip", "RequestSlip.rpt", {V::Date}, "Dietary Request Slip")
         << builtIn("mnuMonthInPatient", "Monthly Income Report Inpatient", "1")
         << builtIn("mnuMonthlyOut", "Monthly Income Report Outpatient", "2")
         << builtIn("mnuMonthCash", "Monthly Income Report Cashpatient", "3")
         << builtIn("mnuIncomeDetailed", "Monthly Income Detailed", "5")
         << builtIn("mnuIncomeSummarized", "Monthly Income Summarized", "6")
         << rangeCommand("mnuListPostedCharges", "List of Posted Charges", "PostedCharges.rpt", {V::Begin, V::End, V::Name, V::Address},
                         "List of Posted Charges")
         << dateCommand("mnuDoctorsMeal", "Doctors Meal", "DoctorsMealByOperationDate.rpt", {V::Date}, "Doctors Meal")
         << formCommand("mnuRepDietReport", forms::frmReportByDiet)
         << formCommand("mnuDietHistoryAllPatient",
                        [] { dietary::showForm(forms::FrmStationSelect, {.ReportType = QStringLiteral("B")}); })
         << rangeCommand("mnuListofPatientDietCounseling", "List of Referred Patient for Diet Counseling",
                         "ListOfReferredPatientforDietCounseling.rpt", {V::Begin, V::End, V::Name, V::Address},
                         "List of Referred Patient for Diet Counseling")
         << formCommand("mnuJanJune", [] { dietary::showForm(forms::frmReportYear, {.ReportType = 1, .ReportNum = QStringLiteral("1")}); })
         << formCommand("mnuJulyDec", [] { dietary::showForm(forms::frmReportYear, {.ReportType = 1, .ReportNum = QStringLiteral("2")}); })
         << formCommand("mnuNCPMonthly", [] { dietary::showForm(forms::frmReportYear, {.ReportType = 2, .ReportNum = QStringLiteral("3")}); })
         << rangeCommand("mnuScheduleOfOperations", "Schedule of Operations", "ScheduleofOperation.rpt", {V::Begin, V::End},
                         "Schedule of Operations");
    // These three rows need flags that plainCommand does not take, so each is built as a variable
    // and adjusted before it joins the list.
    ReportCommand notice = plainCommand("mnuDischargeNotice", "DischargeNoticeReport.rpt", {V::Name, V::Address}, "");
    notice.busyPointer = true;
    ReportCommand mealCard = plainCommand("mnuMealCard", "MealCard_ByPatient.rpt", {V::Admission, V::Name, V::Address}, "Meal Card ");
    mealCard.readsPatient = true; // with no patient picked the card prints for none
    // StartupDate stands second here, between the name and the admission. As the row does not list
    // ServerToday, running it asks for no fresh server date.
    ReportCommand diabetic = plainCommand("mnuDiabetic", "DiebeticCard.rpt", {V::Name, V::StartupDate, V::Admission}, "Diebetic Card");
    diabetic.readsPatient = true;
    // Works only together with readsPatient, because the check for a missing patient sits inside
    // that branch.
    diabetic.needsPatient = true;
    list << notice << mealCard << diabetic;
    // Builders.
    ReportCommand enteral = dateCommand("PrintEnteralFeedingReport", "Enteral Feeding Report", "DietListOF.rpt",
                                        {V::Name, V::Address, V::Date}, "Enteral Feeding Report");
    // Ticking the card box swaps only the file; the name, address and date are sent unchanged, so
    // both report files have to take the same three parameters.
    enteral.cardFile = QStringLiteral("NGTMealCard.rpt");
    list << enteral
         << plainCommand("PrintAdminCensus", "DietAdminCensus.rpt", {V::Name, V::Address}, "Administrative Census")
         << rangeCommand("mnuProfessionalServices", "Monthly Professional Services", "DietMonthly.rpt",
                         {V::Begin, V::End, V::Name, V::Address}, "Monthly Professional Services")
         << rangeCommand("mnuDietCount", "Monthly Diet Count", "MonthlyDietCount.rpt", {V::Begin, V::End}, "Monthly Diet Count")
         << rangeCommand("mnuMonthlyGuestTray", "Monthly Guest Tray Charges", "MonthlyGuestTray.rpt",
                         {V::Begin, V::End, V::ClientName, V::ClientAddress}, "Monthly Guest Tray Charges")
         << rangeCommand("mnuTubefeeding", "Tubefeeding Charges", "TubefeedingCharges.rpt",
                         {V::Begin, V::End, V::ClientName, V::ClientAddress}, "Tubefeeding Charges")
         << rangeCommand("mnuOFCharges", "OF Charges", "OFChargeList.rpt", {V::Begin, V::End, V::ClientName, V::ClientAddress},
                         "OF Charges");
    return list;
}

} // namespace

const QList<ReportCommand>& reportCommands()
{
    // Built on the first call and kept until the program ends. The list is const, so the pointers
    // findReportCommand gives out into it stay valid.
    static const QList<ReportCommand> commands = buildCommands();
    return commands;
}

// The match is exact, including case. The result is null for an unknown entry, and otherwise
// points into the shared table, so callers must not delete it.
const ReportCommand* findReportCommand(const QString& entry)
{
    for (const ReportCommand& c : reportCommands())
        if (c.entry == entry)
            return &c;
    return nullptr;
}

// Read from the session on each call, so the answer follows the client code currently loaded
// there.
bool isAnnexClient() { return dietary::session().strClientCode == QLatin1String("Z4VQ"); }

// Builds the list from the row, the answers and the session as it stands at the call, so any
// refresh of session data has to happen first. Answers that the prompt did not fill go in as empty
// strings and still hold their position.
QVariantList commandValues(const ReportCommand& command, const PromptAnswers& answers)
{
    QVariantList values;
    // With nobody signed in the name is empty, but it is still added where a row asks for it, so
    // later parameters do not move.
    const QString employee = dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeName() : QString();
    for (Value v : command.values) {
        // Each kind must add exactly one value. There is no default branch, so a new kind without
        // a case would add nothing and shift every later parameter one place forward.
        switch (v) {
        case V::Name: values << dietary::session().strHospitalName; break;
        case V::NameUpper: values << dietary::session().strHospitalName.toUpper(); break;
        case V::Address: values << dietary::session().strHospitalAddress; break;
        case V::ClientName: values << dietary::session().ClientName; break;
        case V::ClientAddress: values << dietary::session().ClientAddress; break;
        case V::Date: values << answers.date; break;
        case V::Begin: values << answers.begin; break;
        case V::End: values << answers.end; break;
        case V::Employee: values << employee; break;
        case V::Area: values << answers.area; break;
        case V::ServerToday: values << dietary::session().dtServerDate.toString(QStringLiteral("MM/dd/yyyy")); break;
        case V::StartupDate: values << dietary::session().ServerDate; break;
        case V::Admission: values << answers.admission; break;
        }
    }
    // For the lunch census the list becomes name, address, date, "L", "LUNCH", five values in all.
    // The annex client gets seven, with employee and area at the end, whichever of the two files
    // is printed.
    if (!command.annexFile.isEmpty()) {
        values << command.meal << command.mealWord;
        if (isAnnexClient())
            values << employee << answers.area;
    }
    return values;
}

// Every early return comes before the pointer changes and before a report is loaded, so a command
// that is cancelled or unknown leaves nothing to undo.
void runReportCommand(const QString& entry, const dietary::ReportCommandInput& input)
{
    const ReportCommand* command = findReportCommand(entry);
    if (!command)
        return;
    PromptAnswers answers;
    // A copy, because the prompt's answers may replace the file for this run while the row in the
    // table has to stay as it is.
    QString file = command->file;
    switch (command->prompt) {
    case Prompt::None:
        break;
    case Prompt::Date: {
        const dietary::SelectDateResult picked = dietary::showForm(forms::frmSelectDate, {.ReportTitle = command->title});
        answers.date = picked.SelectedDate;
        if (answers.date.isEmpty())
            return; // cancelled
        answers.area = picked.StationArea;
        // Needs both a row that names a card file and a ticked box; for other rows the tick has no
        // effect.
        if (!command->cardFile.isEmpty() && picked.PrintCard)
            file = command->cardFile;
        // For the annex client, area "A" prints the annex file and area "M" keeps the ordinary
        // one. No row sets both a card file and an annex file, so the two replacements do not
        // compete.
        if (!command->annexFile.isEmpty() && isAnnexClient() && answers.area != QLatin1String("M"))
            file = command->annexFile;
        break;
    }
    case Prompt::Range: {
        const dietary::ReportRangeResult period = dietary::showForm(forms::frmReportRange, {.Caption = command->title});
        answers.begin = period.BeginDate;
        answers.end = period.EndDate;
        break;
    }
    case Prompt::RangeBuiltIn:
        // WhatReport tells the range form which of its own reports to print. Returning afterwards
        // keeps the empty file name of such a row from reaching Load_Report.
        dietary::showForm(forms::frmReportRange, {.Caption = command->title, .WhatReport = command->builtIn});
        return;
    case Prompt::Form:
        command->openForm();
        return;
    }
    // The admission comes from the caller, not from a prompt, and is passed on untrimmed; trimming
    // only decides whether it is blank, so "   " counts as no patient.
    if (command->readsPatient) {
        answers.admission = input.IdNum;
        if (command->needsPatient && answers.admission.trimmed().isEmpty())
            return; // no patient picked: no card
    }
    // "Today" as the server says it now, not as it was when the program started.
    if (command->values.contains(V::ServerToday))
        Module1::Refresh_ServerDate();
    // Override cursors form a stack in Qt, so this one call needs exactly one restore, made by the
    // guard below.
    if (command->busyPointer)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor runs however the function is left, so the pointer is restored even if loading
    // or showing the report throws. The flag keeps rows that never set the busy pointer from
    // removing an override that belongs to someone else.
    struct RestorePointer {
        bool on;
        ~RestorePointer() { if (on) QApplication::restoreOverrideCursor(); }
    } restore{command->busyPointer};
    // The values are gathered here, after the refresh above, so that ServerToday takes the new
    // date. Loading must come before showing, as Show_Report is given only the group-tree flag and
    // the caption, not the report.
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(file), commandValues(*command, answers));
    modGlobals::Show_Report(command->groupTree, command->caption);
}

} // namespace reports
