// The main window's commands: the menu tree, the toolbar with its dispatcher,
// the patient pop-up menu and the gates that run before a patient command.
#include "app/frmDietary.h"
#include "core/AppErrors.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Program.h"
#include "core/UserSettings.h"
#include "core/clsDietGlobal.h"
#include "app/frmAbout.h"
#include "app/frmStandBy.h"
#include "core/modGlobals.h"
#include "lookups/clsDietSearcher.h"
#include "patients/PatientListSelection.h"
#include "patients/frmList.h"
#include "suite/agent/AgentCharacter.h"
#include "suite/ui/Captions.h"
#include "suite/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>

using namespace dietary;

namespace {


const QString kCannotUpdateDiet = QStringLiteral("Cannot Update Diet...");
const QString kNoDietEntryForOutPatients = QStringLiteral("There are no Diet Entry for Out Patients");

bool isNumeric(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\s*[0-9]+\\s*$"));
    return digits.match(text).hasMatch();
}

// Whether the account of an admission (an in-patient admission or an
// out-patient visit ending in "B") has been closed by billing, read from the
// admission's own row.
bool accountClosed(const QString& idNum)
{
    const QString id = idNum.trimmed();
    if (id.isEmpty())
        return false;
    const QString sql = id.endsWith(QLatin1Char('B'), Qt::CaseInsensitive)
        ? QStringLiteral("SELECT BillingDate FROM PATIENT_DATA..tboutpatient WHERE IdNum = ?")
        : QStringLiteral("SELECT BillingDate FROM PATIENT_DATA..tbPatient WHERE IDNum = ?");
    const auto rs = currentConnection().query(sql, {id});
    return !rs.isEmpty() && !rs.isNull(QStringLiteral("BillingDate"));
}

} // namespace

// ---------------------------------------------------------------------------
// Forms of the other areas

// ---------------------------------------------------------------------------
// The toolbar

void frmDietary::buildToolbar()
{
    const QList<QPair<QString, QString>> buttons{
        {QStringLiteral("update"), QStringLiteral("Update Diet")},   {QStringLiteral("charge"), QStringLiteral("Charge")},
        {QStringLiteral("diet"), QStringLiteral("Diet List")},       {QStringLiteral("bfr"), QStringLiteral("EF Report")},
        {QStringLiteral("daily"), QStringLiteral("Daily Census")},   {QStringLiteral("current"), QStringLiteral("Admin. Census")},
        {QStringLiteral("transaction"), QStringLiteral("Diet Transaction")}, {QStringLiteral("view"), QStringLiteral("View Results")}};
    QList<QAction*> actions;
    for (const auto& [key, caption] : buttons) {
        auto* a = new QAction(QIcon(QStringLiteral(":/core/tb_%1.png").arg(key)), caption, Toolbar1);
        a->setObjectName(QStringLiteral("tb_") + key);
        a->setData(key);
        m_toolbarButtons.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        actions << a;
    }
    Toolbar1->insertActions(Toolbar1->actions().value(0), actions);
}

void frmDietary::setBusyPointer(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmDietary::guarded(const QString& where, const std::function<void()>& command)
{
    try {
        command();
    } catch (const suite::db::DbError& e) {
        setBusyPointer(false);
        ShowApplicationError(e.description(), QStringLiteral("frmDietary.") + where, 10);
    } catch (const std::exception& e) {
        setBusyPointer(false);
        ShowApplicationError(QString::fromLocal8Bit(e.what()), QStringLiteral("frmDietary.") + where, 10);
    }
}

QString frmDietary::pickedIdNum() const
{
    const PatientListSelection selection = PatientListSelection::current();
    return selection.valid ? selection.IdNum : strCurrentIdNum;
}

bool frmDietary::Check_PatientType(bool walkInOnly)
{
    const QString type = objDietGlobal().GetPatientType;
    const bool refused = walkInOnly ? type == QLatin1String("W")
                                    : (type == QLatin1String("P") || type == QLatin1String("C") || type == QLatin1String("W"));
    if (!refused)
        return true;
    suite::ui::message(kCannotUpdateDiet, QMessageBox::Ok, QString(), QMessageBox::Warning);
    if (frmDietary* main = instance())
        main->setBusyPointer(false);
    return false;
}

// Steps (b) to (d) of Update Diet after the out-patient test of the caller.
bool frmDietary::updateDietGate(bool outPatient)
{
    const QString idNum = pickedIdNum();
    if (outPatient) {
        suite::ui::message(kNoDietEntryForOutPatients, QMessageBox::Ok);
        return false;
    }
    if (!Check_PatientType())
        return false;
    // The in-patient lookup of the picked admission; when it finds nothing the
    // command goes on (its last record belongs to another patient).
    clsDietSearcher& searcher = objDietSearcher();
    if (searcher.PatientListing(idNum, stInpatient, true) && !searcher.Inpatient().DcrDate().isEmpty()) {
        suite::ui::message(QStringLiteral("Cannot update patient because the patient was already discharged."),
                           QMessageBox::Ok, QString(), QMessageBox::Information);
        return false;
    }
    showForm(forms::frmUpdate, {{QStringLiteral("Listed"), true}, {QStringLiteral("AdmNum"), idNum}});
    return true;
}

void frmDietary::Toolbar1_ButtonClick(const QString& key)
{
    StopMonitors();
    guarded(QStringLiteral("Toolbar1_ButtonClick"), [&] {
        const QString k = key.toUpper();
        if (k == QLatin1String("UPDATE")) {
            updateDietGate(pickedIdNum().trimmed().endsWith(QLatin1Char('B')));
        } else if (k == QLatin1String("CHARGE")) {
            if (UserSettings::IsActiveCashBasis) {
                if (Check_CashBasis(pickedIdNum())) {
                    setBusyPointer(false);
                    return;
                }
            }
            PostCharge();
        } else if (k == QLatin1String("DIET")) {
            showForm(forms::frmStation);
        } else if (k == QLatin1String("BFR")) {
            showForm(forms::PrintEnteralFeedingReport);
        } else if (k == QLatin1String("DAILY")) {
            showForm(forms::mnuDaily);
        } else if (k == QLatin1String("CURRENT")) {
            showForm(forms::PrintAdminCensus);
        } else if (k == QLatin1String("TRANSACTION")) {
            frmList* list = ShowPatientList();
            if (auto* sub = qobject_cast<QMdiSubWindow*>(list->parentWidget())) {
                m_mdi->setActiveSubWindow(sub);
                sub->raise();
            }
        } else if (k == QLatin1String("VIEW")) {
            const PatientListSelection selection = PatientListSelection::current();
            if (selection.valid)
                showForm(forms::frmViewLabResults,
                         {{QStringLiteral("HospNum"), selection.HospNum}, {QStringLiteral("IdNum"), selection.IdNum}});
        }
    });
    RestartMonitors();
}

// ---------------------------------------------------------------------------
// The menu tree

void frmDietary::buildMenus()
{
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
    const bool hidden = false, disabled = false;

    // Patient (hidden).
    QMenu* patient = top("mnuPatient", QStringLiteral("Patient"), hidden);
    item(patient, "mnuUpdate", QStringLiteral("Update Diet"), {}, hidden, disabled);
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
    item(list, "mnuListDischargeNotice", QStringLiteral("Discharge &Notice"));
    item(list, "mnuMGHList", QStringLiteral("MGH Patients"), {}, hidden, disabled);
    item(list, "mnuRefresh", QStringLiteral("Refresh List"), QKeySequence(Qt::Key_F5));

    // Report.
    QMenu* report = top("mnuReport", QStringLiteral("Report"));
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
    QMenu* surveillance = submenu(census, "mnuSurveillance", QStringLiteral("Nutrition Surveillance Report"), hidden, disabled);
    QMenu* adult = submenu(surveillance, "mnuSurveillanceAdult", QStringLiteral("Adult"));
    item(adult, "mnuSummAdult", QStringLiteral("Summary"));
    item(adult, "mnuDetailedAdult", QStringLiteral("Detailed"));
    QMenu* pedia = submenu(surveillance, "mnuSurveillancePedia", QStringLiteral("Pedia"));
    item(pedia, "mnuSummPedia", QStringLiteral("Summary"));
    item(pedia, "mnuDetailedPedia", QStringLiteral("Detailed"));
    item(surveillance, "mnuSurveillanceStation", QStringLiteral("Per Station"), {}, hidden);
    census->addSeparator();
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
    item(assessment, "mnuWalkin", QStringLiteral("Assessment Entry Walk-IN"), QKeySequence(Qt::Key_F1));
    item(assessment, "mnuAssessmentStatus", QStringLiteral("Assessment Status"), QKeySequence(Qt::Key_F9));

    // &About: a command of its own on the menu bar.
    QAction* about = menuBar()->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));

    // Diet Guide: hidden on the menu bar, shown as the patient pop-up menu.
    mnuDietGuide = top("mnuDietGuide", QStringLiteral("Diet Guide"), hidden);
    item(mnuDietGuide, "mnuUpdateDiet", QStringLiteral("Update Diet"));
    item(mnuDietGuide, "mnuInstraction", QStringLiteral("Dietary Instructions"));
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

    connectCommands();
}

void frmDietary::PopupPatientMenu(const QPoint& globalPos)
{
    if (mnuDietGuide)
        mnuDietGuide->popup(globalPos);
}

// A command of the report area, run by name.
void frmDietary::runReportCommand(const QString& name, bool pauseMonitors)
{
    if (pauseMonitors)
        StopMonitors();
    guarded(name, [&] { showForm(name); });
    if (pauseMonitors)
        RestartMonitors();
}

void frmDietary::connectCommands()
{
    auto on = [this](const char* name, std::function<void()> command) {
        const QString itemName = QString::fromLatin1(name);
        QAction* a = findChild<QAction*>(itemName);
        Q_ASSERT(a);
        connect(a, &QAction::triggered, this, [this, itemName, command] { guarded(itemName, command); });
    };
    // A form of another area shown with no property set.
    auto form = [&](const char* name, const char* formName) {
        const QString f = QString::fromLatin1(formName);
        on(name, [this, f] { showForm(f); });
    };
    // A report command of the report area.
    auto reportCommand = [&](const char* name, bool pause = false) {
        const QString itemName = QString::fromLatin1(name);
        QAction* a = findChild<QAction*>(itemName);
        connect(a, &QAction::triggered, this, [this, itemName, pause] { runReportCommand(itemName, pause); });
    };

    // Patient.
    form("mnuUpdate", "frmUpdate");
    on("mnuHistory", [this] { showForm(forms::frmHistory, {{QStringLiteral("Listed"), false}}); });
    on("mnuExit", [this] { close(); });

    // List.
    reportCommand("mnuDischarged");
    reportCommand("mnuListAdmitted", true);
    reportCommand("mnuBilledPatient");
    on("mnuListPending", [this] { ChangeOfDiet(); });
    on("mnuListDischargeNotice", [this] { DischargeNotice(); });
    form("mnuMGHList", "frmMGHList");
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
    form("mnuDietReport", "frmStation");
    on("mnuOFReport", [this] {
        StopMonitors();
        guarded(QStringLiteral("mnuOFReport"), [this] { showForm(forms::PrintEnteralFeedingReport); });
        RestartMonitors();
    });
    form("mnuDiabeticSnack", "frmDiabeticSnack");
    form("mnuMonthlyProfServices", "frmProfessionalServices");

    // Charges.
    on("mnuReprint", [this] { Reprint(); });
    on("mnuPostCharges", [this] { mnuPostCharges_Click(); });
    on("mnuListAllPosted", [this] { showForm(forms::frmPostedCharges, {{QStringLiteral("IdNum"), pickedIdNum()}}); });
    form("mnuChargeEmp", "frmEmployeesCharging");
    form("mnuEnteral", "frmEnteral");

    // Census.
    for (const char* name : {"mnuCensusBreakfast", "mnuCensusLunch", "mnuCensusSupper", "mnuDaily", "mnuDailyDiet",
                             "mnuDietSummary", "mnuSummAdult", "mnuDetailedAdult", "mnuSummPedia", "mnuDetailedPedia",
                             "mnuMonthlyPedia", "mnuMonthlyAdult"})
        reportCommand(name);
    form("mnuMonthly", "frmMonthlyCensus");
    on("mnuAdministrative", [this] { showForm(forms::PrintAdminCensus); });

    // Maintenance.
    form("mnuDietList", "frmBuildDietList");
    form("mnuDietTypes", "frmBuildDietType");
    form("mnuDietRemark", "frmBuildDietRemarks");
    form("mnuDietitian", "frmBuildDietitian");
    form("mnuRoomClass", "frmBuildRoom");
    on("mnuClearRequestFile", [this] { mnuClearRequestFile_Click(); });
    form("mnuBuild", "frmBuildFileNutritionValues");
    on("mnuProgramSetting", [this] { showForm(forms::frmDeletePassword, {{QStringLiteral("GetForm"), 4}}); });
    on("mnuUserSetting", [this] { showForm(forms::frmDeletePassword, {{QStringLiteral("GetForm"), 2}}); });
    on("mnuUserUpdates", [this] { mnuUserUpdates_Click(); });
    on("mnuLogoff", [this] { LogOff(); });

    // Assessment Option.
    on("mnuAssessmentEntry", [this] {
        blnWalkInAssessment = false;
        // The patient of the entry is the patient list's selected row.
        const PatientListSelection selection = PatientListSelection::current();
        QVariantMap patient;
        if (selection.valid)
            patient = {{QStringLiteral("IdNum"), selection.IdNum},
                       {QStringLiteral("HospNum"), selection.HospNum},
                       {QStringLiteral("PatientName"), selection.PatientName}};
        showForm(forms::frmAssessment, patient);
    });
    on("mnuWalkin", [this] {
        blnWalkInAssessment = true;
        showForm(forms::frmPatientList);
    });
    form("mnuAssessmentStatus", "frmAssessStatus");

    on("mnuAbout", [this] { ShowAbout(); });

    // The patient pop-up menu.
    on("mnuUpdateDiet", [this] { mnuUpdateDiet_Click(); });
    on("mnuInstraction", [this] {
        showForm(forms::frmDietaryInstructions, {{QStringLiteral("IdNum"), pickedIdNum()}});
    });
    on("mnuPost", [this] { mnuPost_Click(); });
    on("mnuDietHistory", [this] { mnuDietHistory_Click(); });
    on("mnuReprint1", [this] { Reprint(); });
    form("mnuTF", "frmTF");
    reportCommand("mnuDiabetic");
    on("mnuUTF", [this] { mnuUTF_Click(); });
    form("mnuDiet", "frmDietGuide");
    on("mnuMealCard", [this] { mnuMealCard_Click(); });
    on("mnuNutritionCarePlan", [this] { mnuNutritionCarePlan_Click(); });
    on("mnuPrevConfinement", [this] { mnuPrevConfinement_Click(); });
    on("mnuPharmacyRequest", [this] {
        showForm(forms::mnuPharmacyRequest, {{QStringLiteral("IdNum"), pickedIdNum()}});
    });
}

// ---------------------------------------------------------------------------
// Commands

void frmDietary::mnuUpdateDiet_Click() { updateDietGate(!isNumeric(pickedIdNum())); }

void frmDietary::mnuDietHistory_Click()
{
    if (!Check_PatientType(true))
        return;
    showForm(forms::frmHistory, {{QStringLiteral("Listed"), true}, {QStringLiteral("AdmNum"), QString()}});
}

void frmDietary::Reprint()
{
    const PatientListSelection selection = PatientListSelection::current();
    if (!selection.valid)
        return;
    showForm(forms::frmReprint, {{QStringLiteral("IdNum"), selection.IdNum}});
}

void frmDietary::mnuUTF_Click()
{
    const QString idNum = pickedIdNum();
    const auto rs = currentConnection().call(QStringLiteral("STATION..spDiet_ViewTF"), {idNum});
    if (rs.isEmpty()) {
        suite::ui::message(QStringLiteral("Patient is not tagged with Enteral Feeding Diet."), QMessageBox::Ok,
                           QStringLiteral("Message"), QMessageBox::Information);
        return;
    }
    showForm(forms::frmTubeFeeding, {{QStringLiteral("IdNum"), idNum}});
}

void frmDietary::mnuNutritionCarePlan_Click()
{
    const PatientListSelection selection = PatientListSelection::current();
    const QString idNum = selection.valid ? selection.IdNum : QString();
    showForm(UserSettings::IsAllowUseNutritionCarePlanNew ? QStringLiteral("frmNutritionalCarePlanNew")
                                                          : QStringLiteral("frmNutritionalCarePlan"),
             {{QStringLiteral("IdNum"), idNum}});
}

void frmDietary::mnuPrevConfinement_Click()
{
    const PatientListSelection selection = PatientListSelection::current();
    if (!selection.valid)
        return; // nothing picked: nothing to show
    showForm(forms::frmPreviousConfinementCharges,
             {{QStringLiteral("AdmNum"), selection.IdNum}, {QStringLiteral("PatientName"), selection.PatientName}});
}

void frmDietary::mnuMealCard_Click()
{
    const PatientListSelection selection = PatientListSelection::current();
    if (!selection.valid)
        return;
    showForm(forms::mnuMealCard, {{QStringLiteral("IdNum"), selection.IdNum}});
}

// The gate and the posted-charges list charge the picked patient.
void frmDietary::PostCharge() { showForm(forms::PostCharge, {{QStringLiteral("IdNum"), pickedIdNum()}}); }

void frmDietary::mnuPostCharges_Click()
{
    if (!Check_PatientType())
        return;
    if (UserSettings::IsActiveCashBasis && Check_CashBasis(pickedIdNum()))
        return;
    PostCharge();
}

void frmDietary::mnuPost_Click()
{
    if (!Check_PatientType())
        return;
    const QString idNum = pickedIdNum();
    if (UserSettings::IsActiveCashBasis && Check_CashBasis(idNum))
        return;
    const bool outPatient = objDietGlobal().GetPatientType == QLatin1String("O");
    if (accountClosed(idNum)) {
        suite::ui::message(QStringLiteral("Cannot post charges. Patient's account has already been closed."));
        return;
    }
    showForm(forms::frmCharging,
             {{QStringLiteral("Listed"), true},
              {QStringLiteral("Request"), false},
              {QStringLiteral("IdNum"), idNum},
              {QStringLiteral("PatientType"), outPatient ? QStringLiteral("O") : QStringLiteral("I")}});
}

void frmDietary::ChangeOfDiet()
{
    if (m_requestInboxOpen)
        return;
    tmrNotice->stop();
    tmrMerlin->stop();
    Timer1->stop();
    Agent2->Hide();
    Agent1->Hide();
    m_requestInboxOpen = true;
    try {
        showForm(forms::frmListRequest);
    } catch (...) {
        m_requestInboxOpen = false;
        Timer1_Timer();
        throw;
    }
    m_requestInboxOpen = false;
    Timer1_Timer();
}

void frmDietary::DischargeNotice()
{
    tmrNotice->stop();
    tmrMerlin->stop();
    Timer1->stop();
    Agent1->Hide();
    Agent2->Hide();
    try {
        const QVariantMap notice = showForm(forms::frmDischargeNotice);
        if (notice.value(QStringLiteral("Valid")).toBool())
            showForm(forms::frmClearPatient, {{QStringLiteral("IdNum"), notice.value(QStringLiteral("IdNum"))}});
    } catch (...) {
        tmrNotice_Timer();
        throw;
    }
    tmrNotice_Timer();
}

void frmDietary::RefreshList()
{
    if (m_list) {
        QWidget* sub = m_list->parentWidget();
        if (qobject_cast<QMdiSubWindow*>(sub))
            delete sub;
        else
            delete m_list.data();
    }
    ShowPatientList();
    Timer1_Timer();
    Timer6_Timer();
    Timer4_Timer();
    tmrNotice_Timer();
}

void frmDietary::mnuUserUpdates_Click()
{
    if (objCurrentUser && objCurrentUser->CheckUserSettings())
        showForm(forms::frmUserUpdate);
    else
        suite::ui::message(QStringLiteral("Invalid Password!"), QMessageBox::Ok, QString(), QMessageBox::Information);
}

void frmDietary::mnuClearRequestFile_Click()
{
    suite::ui::MessageRequest question;
    question.icon = QMessageBox::Critical;
    question.title = QStringLiteral("Clear Request File");
    question.text = QStringLiteral("This will delete all Requests on File.  Are you sure you want to Delete?");
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    question.defaultButton = QMessageBox::No;
    const auto answer = suite::ui::dialogs().message(this, question);
    if (answer != QMessageBox::Yes)
        return;
    if (!dbMainConnection)
        throw suite::db::DbError(QStringLiteral("There is no database connection."));
    dbMainConnection->execute(QStringLiteral("DELETE FROM STATION..tbDietCommunication"));
}

void frmDietary::LogOff()
{
    frmStandBy standBy(this);
    m_standByLocked = true;
    suite::ui::execModal(&standBy);
    m_standByLocked = false;
}

void frmDietary::ShowAbout()
{
    frmAbout about(this);
    suite::ui::execModal(&about);
}

void frmDietary::PrintTransferSummary()
{
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("TransferSummary.rpt")), {});
    modGlobals::Show_Report(false, QStringLiteral("Transfer Summary"));
}

void frmDietary::PrintBirthdayReport()
{
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("BirthdayReport.rpt")),
                            {strHospitalName, strHospitalAddress});
    modGlobals::Show_Report(false, QStringLiteral("Birthday Celebrant Report"));
}
