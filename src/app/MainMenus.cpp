// The main window's menu tree and toolbar, which command each item runs, and
// the patient pop-up menu.
#include "app/frmDietary.h"
#include "core/CommandRights.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "patients/PatientListSelection.h"
#include "core/Program.h"
#include "suite/ui/Captions.h"

#include <QMenuBar>
#include <QToolBar>

using namespace dietary;


// ---------------------------------------------------------------------------
// The toolbar

void frmDietary::buildToolbar()
{
    // Each pair is a key and a caption, in the order shown on the bar. The key names the icon file
    // and the action, is stored as its data and in m_toolbarButtons, and is what
    // Toolbar1_ButtonClick receives: "bfr" gives :/core/tb_bfr.png and the object name tb_bfr. A
    // new or changed key therefore needs an icon and a matching branch in Toolbar1_ButtonClick.
    const QList<QPair<QString, QString>> buttons{
        {QStringLiteral("update"), QStringLiteral("Update Diet")},   {QStringLiteral("charge"), QStringLiteral("Charge")},
        {QStringLiteral("diet"), QStringLiteral("Diet List")},       {QStringLiteral("bfr"), QStringLiteral("EF Report")},
        {QStringLiteral("daily"), QStringLiteral("Daily Census")},   {QStringLiteral("current"), QStringLiteral("Admin. Census")},
        {QStringLiteral("transaction"), QStringLiteral("Diet Transaction")}, {QStringLiteral("view"), QStringLiteral("View Results")}};
    QList<QAction*> actions;
    for (const auto& [key, caption] : buttons) {
        // The toolbar is the parent and so owns the action; the map only refers to it.
        auto* a = new QAction(QIcon(QStringLiteral(":/core/tb_%1.png").arg(key)), caption, Toolbar1);
        a->setObjectName(QStringLiteral("tb_") + key);
        a->setData(key);
        m_toolbarButtons.insert(key, a);
        // The lambda keeps its own copy of the key, since the list and the loop's names are gone
        // by the time of a click.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        actions << a;
    }
    // value(0) is the first action already on the toolbar, or null when it has none. The new
    // buttons land ahead of that action in list order; with null, Qt appends them.
    Toolbar1->insertActions(Toolbar1->actions().value(0), actions);
}

// ---------------------------------------------------------------------------
// The menu tree

void frmDietary::buildMenus()
{
    // Adds one entry and gives it the object name by which connectCommands finds it again. The
    // name must be unique in the window and spelled the same in both places, while the caption can
    // change freely. An empty key sequence sets no shortcut.
    auto item = [](QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys = {},
                   bool visible = true, bool enabled = true) {
        auto* a = menu->addAction(suite::ui::caption(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty())
            a->setShortcut(keys);
        a->setVisible(visible);
        a->setEnabled(enabled);
        return a;
    };
    // The flags go to menuAction(), the submenu's entry in its parent. The QMenu itself is a
    // pop-up window, and setVisible(true) on it would open it on the spot.
    auto submenu = [](QMenu* parent, const char* name, const QString& caption, bool visible = true, bool enabled = true) {
        QMenu* m = parent->addMenu(suite::ui::caption(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setVisible(visible);
        m->menuAction()->setEnabled(enabled);
        return m;
    };
    auto top = [this](const char* name, const QString& caption, bool visible = true) {
        QMenu* m = menuBar()->addMenu(suite::ui::caption(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setVisible(visible);
        return m;
    };
    // Both names stand for false and are read by position: "hidden, disabled" fills the visible
    // and enabled parameters. A lone "hidden" leaves enabled at its default of true. In item the
    // shortcut comes before them, so entries without one pass {} to keep the places right; submenu
    // has no shortcut parameter and needs no filler.
    const bool hidden = false, disabled = false;

    // Patient (hidden).
    QMenu* patient = top("mnuPatient", QStringLiteral("Patient"), hidden);
    item(patient, "mnuUpdate", QStringLiteral("Update Diet"), {}, hidden, disabled);
    // The entry itself is visible, but the menu above it is hidden, so it is not reachable from
    // the menu bar. It is still created, so connectCommands can find it by name.
    item(patient, "mnuHistory", QStringLiteral("Diet History"));
    item(patient, "mnuListOfDischarges", QStringLiteral("List Of Discharges"), {}, hidden, disabled);
    patient->addSeparator();
    item(patient, "mnuExit", QStringLiteral("Exit"));

    // List.
    QMenu* list = top("mnuList", QStringLiteral("List"));
    item(list, "mnuDischarged", QStringLiteral("Discharged Patients"));
    item(list, "mnuListAdmitted", QStringLiteral("Admitted Patients"));
    item(list, "mnuBilledPatient", QStringLiteral("Billed Patients"));
    item(list, "mnuListPending", QStringLiteral("Change of Diet"));
    // Not to be confused with mnuDischargeNotice under Other Reports: this one runs
    // DischargeNotice() with its two forms, the other a report command. The lookup compares whole
    // names, so the two do not collide.
    item(list, "mnuListDischargeNotice", QStringLiteral("Discharge &Notice"));
    item(list, "mnuMGHList", QStringLiteral("MGH Patients"), {}, hidden, disabled);
    item(list, "mnuRefresh", QStringLiteral("Refresh List"), QKeySequence(Qt::Key_F5));

    // Report.
    QMenu* report = top("mnuReport", QStringLiteral("Report"));
    // For the entries wired through reportCommand the object name is also the name handed to
    // forms::reportCommand. Renaming one of them therefore changes which command is asked for, not
    // only how the item is found.
    QMenu* daily = submenu(report, "mnuDailyReports", QStringLiteral("Daily Reports"));
    item(daily, "mnuDailyCensus", QStringLiteral("Daily Diet Census"));
    item(daily, "mnuDailyTransfer", QStringLiteral("Daily Transfer Summary"));
    item(daily, "mnuDietReport", QStringLiteral("Diet Report"), {}, hidden, disabled);
    item(daily, "mnuOFReport", QStringLiteral("Enteral Feeding Report"));
    item(daily, "mnuOFCharges", QStringLiteral("OF Charge List"), {}, hidden, disabled);
    item(daily, "mnuEnteralCensus", QStringLiteral("Enteral Feeding Daily Census"), {}, hidden, disabled);
    item(daily, "mnuMealDistribution", QStringLiteral("Meal Distribution & Tray Collection List"));
    item(daily, "mnuInstructionList", QStringLiteral("Dietary Instruction List"));
    item(daily, "mnuDiabeticSnack", QStringLiteral("Diabetic Snack"));
    item(daily, "mnuEvaluationForm", QStringLiteral("Evaluation Form"));
    item(daily, "mnuDietRequestSlip", QStringLiteral("Diet Request Slip"));
    QMenu* monthly = submenu(report, "mnuMonthlyReports", QStringLiteral("Monthly Reports"));
    QMenu* income = submenu(monthly, "mnuMonthlyIncome", QStringLiteral("Monthly Income Report"));
    item(income, "mnuMonthInPatient", QStringLiteral("Inpatient"));
    item(income, "mnuMonthlyOut", QStringLiteral("OutPatient"));
    item(income, "mnuMonthCash", QStringLiteral("Cash Patient"));
    item(income, "mnuIncomeDetailed", QStringLiteral("Detailed"));
    item(income, "mnuIncomeSummarized", QStringLiteral("Summarized"));
    item(monthly, "mnuMonthlyProfServices", QStringLiteral("Monthly Professional Services"), {}, hidden, disabled);
    item(monthly, "mnuMonthlyGuestTray", QStringLiteral("Monthly Guest Tray Charges"), {}, hidden, disabled);
    item(monthly, "mnuDietCount", QStringLiteral("Monthly Diet Count"), {}, hidden, disabled);
    QMenu* other = submenu(report, "mnuOtherReports", QStringLiteral("Other Reports"));
    item(other, "mnuTubefeeding", QStringLiteral("Tubefeeding Charges"), {}, hidden, disabled);
    item(other, "mnuProfessionalServices", QStringLiteral("Professional Services Report"), {}, hidden, disabled);
    item(other, "mnuLedger", QStringLiteral("Patients Ledger"), QKeySequence(Qt::CTRL | Qt::Key_P), hidden, disabled);
    item(other, "mnuListPostedCharges", QStringLiteral("Audit Report"));
    item(other, "mnuDoctorsMeal", QStringLiteral("Doctors Meal"), {}, hidden, disabled);
    item(other, "mnuRepDietReport", QStringLiteral("Diet Report by Type of Diet"));
    item(other, "mnuDischargeNotice", QStringLiteral("Discharge Notice Report"));
    item(other, "mnuDietHistoryAllPatient", QStringLiteral("Diet History"));
    item(other, "mnuListofPatientDietCounseling", QStringLiteral("List of Referred Patient for Diet Counseling"));
    QMenu* ncp = submenu(other, "mnuNCP", QStringLiteral("Nutrition Care Process"));
    QMenu* semiAnnual = submenu(ncp, "mnuNCPSemiAnnual", QStringLiteral("Semi-Annual"));
    item(semiAnnual, "mnuJanJune", QStringLiteral("January-June"));
    item(semiAnnual, "mnuJulyDec", QStringLiteral("July-December"));
    item(ncp, "mnuNCPMonthly", QStringLiteral("Monthly"));
    item(other, "mnuScheduleOfOperations", QStringLiteral("OR : Schedules of Operations"));
    report->addSeparator();

    // Charges.
    QMenu* charges = top("mnuCharges", QStringLiteral("Charges"));
    // Reprinting has two entries, this one and mnuReprint1 in the pop-up menu. They need different
    // names because findChild returns a single action for a name; both end in Reprint().
    item(charges, "mnuReprint", QStringLiteral("Reprint Chargeslip"), QKeySequence(Qt::Key_F2));
    item(charges, "mnuPostCharges", QStringLiteral("Post Charges"), QKeySequence(Qt::Key_F11));
    item(charges, "mnuListAllPosted", QStringLiteral("List All Posted Charges"), QKeySequence(Qt::Key_F12));
    item(charges, "mnuChargeEmp", QStringLiteral("Charge Employee"), QKeySequence(Qt::Key_F3), hidden, disabled);
    charges->addSeparator();
    item(charges, "mnuEnteral", QStringLiteral("Enteral Feeding Entry"), {}, hidden, disabled);

    // Census.
    QMenu* census = top("mnuCensus", QStringLiteral("Census"));
    QMenu* meal = submenu(census, "mnuMealCensus", QStringLiteral("&Meal Census"));
    item(meal, "mnuCensusBreakfast", QStringLiteral("&Breakfast"));
    item(meal, "mnuCensusLunch", QStringLiteral("&Lunch"));
    item(meal, "mnuCensusSupper", QStringLiteral("&Dinner"));
    item(meal, "mnuMelaAll", QStringLiteral("&All"), {}, hidden, disabled);
    item(census, "mnuDaily", QStringLiteral("Daily (By Station)"));
    item(census, "mnuDailyDiet", QStringLiteral("Daily (By Diet)"));
    item(census, "mnuDietSummary", QStringLiteral("Diet Census Summary"));
    item(census, "mnuMonthly", QStringLiteral("Monthly"), {}, hidden, disabled);
    item(census, "mnuAdministrative", QStringLiteral("Administrative"));
    item(census, "mnuSpecialReport", QStringLiteral("Special Report"), {}, hidden);
    // Hiding and disabling the submenu's own entry takes the whole branch off the menu. The Adult
    // and Pedia items below keep their default flags, so showing the branch again means changing
    // this entry and not each item.
    QMenu* surveillance = submenu(census, "mnuSurveillance", QStringLiteral("Nutrition Surveillance Report"), hidden, disabled);
    QMenu* adult = submenu(surveillance, "mnuSurveillanceAdult", QStringLiteral("Adult"));
    item(adult, "mnuSummAdult", QStringLiteral("Summary"));
    item(adult, "mnuDetailedAdult", QStringLiteral("Detailed"));
    QMenu* pedia = submenu(surveillance, "mnuSurveillancePedia", QStringLiteral("Pedia"));
    item(pedia, "mnuSummPedia", QStringLiteral("Summary"));
    item(pedia, "mnuDetailedPedia", QStringLiteral("Detailed"));
    item(surveillance, "mnuPerStation", QStringLiteral("Per Station"), {}, hidden);
    census->addSeparator();
    // As with the surveillance branch above, the flags sit on the submenu while its two items stay
    // visible and enabled in themselves.
    QMenu* monthlySu = submenu(census, "mnuMonthlySu", QStringLiteral("Monthly Surveillance"), hidden, disabled);
    item(monthlySu, "mnuMonthlyPedia", QStringLiteral("Pedia"), QKeySequence(Qt::Key_F6));
    item(monthlySu, "mnuMonthlyAdult", QStringLiteral("Adult"), QKeySequence(Qt::Key_F7));

    // Maintenance.
    QMenu* maintenance = top("mnuMaintenance", QStringLiteral("Maintenance"));
    item(maintenance, "mnuDietList", QStringLiteral("Diet List"));
    item(maintenance, "mnuDietTypes", QStringLiteral("Diet Types"));
    item(maintenance, "mnuDietRemark", QStringLiteral("Diet Remarks"));
    item(maintenance, "mnuDietitian", QStringLiteral("Dietitian"));
    item(maintenance, "mnuSpecificOrders", QStringLiteral("Specific Orders"), {}, hidden);
    item(maintenance, "mnuRoomClass", QStringLiteral("Room Classification"), {}, hidden, disabled);
    item(maintenance, "mnuClearRequestFile", QStringLiteral("Clear Request File"), {}, hidden);
    item(maintenance, "mnuBuild", QStringLiteral("Build_File Nutrition"), {}, hidden, disabled);
    item(maintenance, "mnuProgramSetting", QStringLiteral("Program Settings"));
    item(maintenance, "mnuUserSetting", QStringLiteral("User Settings"));
    item(maintenance, "mnuUserUpdates", QStringLiteral("User Updates"));
    maintenance->addSeparator();
    item(maintenance, "mnuLogoff", QStringLiteral("Log Off"), QKeySequence(Qt::CTRL | Qt::Key_L));

    // Assessment Option.
    QMenu* assessment = top("mnuAssessment", QStringLiteral("Assessment Option"));
    item(assessment, "mnuAssessmentEntry", QStringLiteral("Assessment Entry"), QKeySequence(Qt::Key_F8));
    // Differs from Assessment Entry in the session flag that its command sets and in the form it
    // opens first, the walk-in patient list.
    item(assessment, "mnuWalkin", QStringLiteral("Assessment Entry Walk-IN"), QKeySequence(Qt::Key_F1));
    item(assessment, "mnuAssessmentStatus", QStringLiteral("Assessment Status"), QKeySequence(Qt::Key_F9));

    // &About: a command of its own on the menu bar.
    QAction* about = menuBar()->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));

    // Diet Guide: hidden on the menu bar, shown as the patient pop-up menu.
    mnuDietGuide = top("mnuDietGuide", QStringLiteral("Diet Guide"), hidden);
    item(mnuDietGuide, "mnuUpdateDiet", QStringLiteral("Update Diet"));
    item(mnuDietGuide, "mnuInstraction", QStringLiteral("Dietary Instructions"));
    // Shares its caption with mnuPostCharges but not its handler: this one opens
    // PostChargeFromList, the other PostCharge. Both run the same gates first.
    item(mnuDietGuide, "mnuPost", QStringLiteral("Post Charges"));
    item(mnuDietGuide, "mnuDietHistory", QStringLiteral("View Diet History"));
    item(mnuDietGuide, "mnuReprint1", QStringLiteral("Charge Slip Reprinting"));
    item(mnuDietGuide, "mnuTF", QStringLiteral("Tube Feeding Card"), {}, hidden, disabled);
    item(mnuDietGuide, "mnuDiabetic", QStringLiteral("Diabetic Card"), {}, hidden, disabled);
    item(mnuDietGuide, "mnuUTF", QStringLiteral("Update Enteral Feeding"));
    item(mnuDietGuide, "mnuDiet", QStringLiteral("Diet Guide"), {}, hidden, disabled);
    item(mnuDietGuide, "mnuMealCard", QStringLiteral("Meal Card"));
    item(mnuDietGuide, "mnuNutritionCarePlan", QStringLiteral("Nutrition Care Plan"));
    item(mnuDietGuide, "mnuPrevConfinement", QStringLiteral("Previous Confinement Charges"));
    item(mnuDietGuide, "mnuPharmacyRequest", QStringLiteral("Pharmacy Request"));

    // Has to come last: findChild sees only actions that exist already, so an entry created after
    // this call would not be found.
    connectCommands();
}

void frmDietary::PopupPatientMenu(const QPoint& globalPos)
{
    // Before buildMenus has run there is no menu to open. popup() returns at once, without waiting
    // for a choice; the chosen command arrives through its triggered signal.
    if (mnuDietGuide)
        mnuDietGuide->popup(globalPos);
}

// A command of the report area, run by name.
void frmDietary::runReportCommand(const QString& name, bool pauseMonitors)
{
    // Pausing and restarting hang on the same flag, so a command that did not stop the monitors
    // does not restart them either. The restart stands after guarded, which has by then reported
    // an error of the report, so a failing report does not leave them stopped. The name serves
    // both as the key of the command and as the place in the error message.
    if (pauseMonitors)
        StopMonitors();
    guarded(name, [&] { showForm(forms::reportCommand(name), {.IdNum = pickedIdNum()}); });
    if (pauseMonitors)
        RestartMonitors();
}

void frmDietary::connectCommands()
{
    // Ties a menu entry to a command by object name and runs it under guarded, so the commands
    // below may throw and their errors name the entry. A misspelt name trips the assertion at
    // start-up, in debug builds only. The connection stores a copy of the command and outlives
    // this method, so a command may capture this and values but no local by reference.
    auto on = [this](const char* name, std::function<void()> command) {
        const QString itemName = QString::fromLatin1(name);
        QAction* a = findChild<QAction*>(itemName);
        Q_ASSERT(a);
        connect(a, &QAction::triggered, this, [this, itemName, command] { guarded(itemName, command); });
    };
    // A form of another area that takes no input.
    auto form = [&](const char* name, const FormKey<NoInput, NoResult>& key) {
        // The key's type admits only forms without input or result; a form that needs an id, such
        // as frmUpdate, does not compile here and goes through on.
        on(name, [this, key] { showForm(key); });
    };
    // A report command of the report area.
    auto reportCommand = [&](const char* name, bool pause = false) {
        // Connects without on because runReportCommand does its own guarding and must restart the
        // monitors after it. The pause is off by default; mnuListAdmitted is the one entry that
        // asks for it.
        const QString itemName = QString::fromLatin1(name);
        QAction* a = findChild<QAction*>(itemName);
        connect(a, &QAction::triggered, this, [this, itemName, pause] { runReportCommand(itemName, pause); });
    };

    // Patient.
    on("mnuUpdate", [this] { showForm(forms::frmUpdate, {.Listed = false, .AdmNum = pickedIdNum()}); });
    // The pop-up menu's mnuDietHistory_Click passes Listed = true once its gates have let the
    // patient through. This entry runs no gate and passes false with the picked id as it stands.
    on("mnuHistory", [this] { showForm(forms::frmHistory, {.Listed = false, .AdmNum = QString(), .IdNum = pickedIdNum()}); });
    // Closing the window, rather than quitting the application, sends it a close event that can
    // still refuse.
    on("mnuExit", [this] { close(); });

    // List.
    reportCommand("mnuDischarged");
    reportCommand("mnuListAdmitted", true);
    reportCommand("mnuBilledPatient");
    // ChangeOfDiet and, below, DischargeNotice rethrow what their forms throw; the guard that on
    // adds is what turns it into a message.
    on("mnuListPending", [this] { ChangeOfDiet(); });
    on("mnuListDischargeNotice", [this] { DischargeNotice(); });
    form("mnuMGHList", forms::frmMGHList);
    on("mnuRefresh", [this] { RefreshList(); });

    // Report.
    for (const char* name : {"mnuDailyCensus", "mnuDailyTransfer", "mnuMealDistribution", "mnuInstructionList",
                             "mnuEvaluationForm", "mnuDietRequestSlip", "mnuOFCharges", "mnuEnteralCensus",
                             "mnuMonthInPatient", "mnuMonthlyOut", "mnuMonthCash", "mnuIncomeDetailed",
                             "mnuIncomeSummarized", "mnuMonthlyGuestTray", "mnuDietCount", "mnuTubefeeding",
                             "mnuProfessionalServices", "mnuListPostedCharges", "mnuDoctorsMeal", "mnuRepDietReport",
                             "mnuDischargeNotice", "mnuDietHistoryAllPatient", "mnuListofPatientDietCounseling",
                             "mnuJanJune", "mnuJulyDec", "mnuNCPMonthly", "mnuScheduleOfOperations"})
        reportCommand(name);
    // Opens the same form as the toolbar's Diet List button.
    form("mnuDietReport", forms::frmStation);
    on("mnuOFReport", [this] {
        // A command of the Report menu, besides its own right.
        if (!signedInHolds(QStringLiteral("isRepors")))
            return;
        // The right is tested before the monitors stop, so a refusal has nothing to undo. The
        // inner guarded takes the error and lets RestartMonitors run; with only the outer one from
        // on, an exception would jump past that call and the monitors would stay stopped.
        StopMonitors();
        guarded(QStringLiteral("mnuOFReport"), [this] { showForm(forms::PrintEnteralFeedingReport, {.IdNum = pickedIdNum()}); });
        RestartMonitors();
    });
    form("mnuDiabeticSnack", forms::frmDiabeticSnack);
    form("mnuMonthlyProfServices", forms::frmProfessionalServices);

    // Charges.
    on("mnuReprint", [this] { Reprint(); });
    on("mnuPostCharges", [this] { mnuPostCharges_Click(); });
    // Charges can be posted from within this list, so its result goes through keepWorkedOn just
    // like that of the charge windows.
    on("mnuListAllPosted", [this] { keepWorkedOn(showForm(forms::frmPostedCharges, {.IdNum = pickedIdNum()})); });
    form("mnuChargeEmp", forms::frmEmployeesCharging);
    form("mnuEnteral", forms::frmEnteral);

    // Census.
    for (const char* name : {"mnuCensusBreakfast", "mnuCensusLunch", "mnuCensusSupper", "mnuDaily", "mnuDailyDiet",
                             "mnuDietSummary", "mnuSummAdult", "mnuDetailedAdult", "mnuSummPedia", "mnuDetailedPedia",
                             "mnuMonthlyPedia", "mnuMonthlyAdult"})
        reportCommand(name);
    // Unlike the report commands in the loop above, this entry and the next open forms under keys
    // of their own, and the monitors keep running meanwhile.
    form("mnuMonthly", forms::frmMonthlyCensus);
    on("mnuAdministrative", [this] { showForm(forms::PrintAdminCensus, {.IdNum = pickedIdNum()}); });

    // Maintenance.
    form("mnuDietList", forms::frmBuildDietList);
    form("mnuDietTypes", forms::frmBuildDietType);
    form("mnuDietRemark", forms::frmBuildDietRemarks);
    form("mnuDietitian", forms::frmBuildDietitian);
    form("mnuRoomClass", forms::frmBuildRoom);
    on("mnuClearRequestFile", [this] { mnuClearRequestFile_Click(); });
    form("mnuBuild", forms::frmBuildFileNutritionValues);
    // Program Settings and User Settings open one and the same form, and the GetForm number is all
    // that tells them apart. The two values must stay distinct and in step with that form.
    on("mnuProgramSetting", [this] { showForm(forms::frmDeletePassword, {.GetForm = 4}); });
    on("mnuUserSetting", [this] { showForm(forms::frmDeletePassword, {.GetForm = 2}); });
    on("mnuUserUpdates", [this] { mnuUserUpdates_Click(); });
    on("mnuLogoff", [this] { LogOff(); });

    // Assessment Option.
    on("mnuAssessmentEntry", [this] {
        // The flag lives in the session and outlasts the form, so both ways into the assessment
        // set it. Without this line an earlier walk-in entry would leave it true for the patient
        // selected here.
        session().blnWalkInAssessment = false;
        // The patient of the entry is the patient list's selected row.
        const PatientListSelection selection = PatientListSelection::current();
        // Without a valid row the structure keeps its defaults and the form opens with no patient
        // filled in.
        AssessmentInput patient;
        if (selection.valid)
            patient = {.IdNum = selection.IdNum, .HospNum = selection.HospNum, .PatientName = selection.PatientName};
        showForm(forms::frmAssessment, patient);
    });
    on("mnuWalkin", [this] {
        // The walk-in list leads to the assessment entry: the same right.
        if (!signedInHolds(QStringLiteral("isAssessmentEntry")))
            return;
        // Set only once the right is confirmed, so a refused click leaves the flag as it was.
        // frmPatientList takes no input, so the walk-in mode has to travel through the session.
        session().blnWalkInAssessment = true;
        showForm(forms::frmPatientList);
    });
    form("mnuAssessmentStatus", forms::frmAssessStatus);

    on("mnuAbout", [this] { ShowAbout(); });

    // The patient pop-up menu.
    on("mnuUpdateDiet", [this] { mnuUpdateDiet_Click(); });
    // The name must match the one in buildMenus letter for letter, as the lookup compares it
    // exactly.
    on("mnuInstraction", [this] {
        showForm(forms::frmDietaryInstructions, {.IdNum = pickedIdNum()});
    });
    on("mnuPost", [this] { mnuPost_Click(); });
    on("mnuDietHistory", [this] { mnuDietHistory_Click(); });
    on("mnuReprint1", [this] { Reprint(); });
    form("mnuTF", forms::frmTF);
    reportCommand("mnuDiabetic");
    on("mnuUTF", [this] { mnuUTF_Click(); });
    // The diet guide is for the admission last worked on.
    on("mnuDiet", [this] { showForm(forms::frmDietGuide, {.IdNum = session().strCurrentIdNum}); });
    on("mnuMealCard", [this] { mnuMealCard_Click(); });
    on("mnuNutritionCarePlan", [this] { mnuNutritionCarePlan_Click(); });
    on("mnuPrevConfinement", [this] { mnuPrevConfinement_Click(); });
    // pickedIdNum() is called inside the lambda, so the form gets the patient picked at the moment
    // of the click and not the one from when the menus were built.
    on("mnuPharmacyRequest", [this] {
        showForm(forms::mnuPharmacyRequest, {.IdNum = pickedIdNum()});
    });
}
