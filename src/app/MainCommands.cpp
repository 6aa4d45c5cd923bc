// The main window's commands: the toolbar dispatcher, the gates that run
// before a patient command and the commands of the menus and pop-up menu.
#include "app/frmDietary.h"
#include "app/MainWindowQueries.h"
#include "core/AdmissionNumbers.h"
#include "core/AppErrors.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/PatientGates.h"
#include "core/Program.h"
#include "core/Session.h"
#include "core/clsDietGlobal.h"
#include "app/frmAbout.h"
#include "app/frmStandBy.h"
#include "core/modGlobals.h"
#include "lookups/clsDietSearcher.h"
#include "patients/PatientListSelection.h"
#include "patients/frmList.h"
#include "suite/agent/AgentCharacter.h"
#include "suite/ui/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

using namespace dietary;

namespace {

// True for digits with optional blanks around them: " 0012 " passes, while "1234B", "-5" and an
// empty string do not. Nothing is converted to a number, so length and leading zeros do not
// matter.
bool isNumeric(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\s*[0-9]+\\s*$"));
    return digits.match(text).hasMatch();
}

} // namespace

// Qt stacks override cursors, so each one set needs exactly one restore. m_busy turns repeated
// calls into no-ops: busy twice and then not busy pushes one cursor and pops one, and a stray
// false does not pop a cursor that other code has set.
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

// Runs a command and turns its failure into a message that names the place, so that the error does
// not travel into Qt's event loop. The busy pointer is reset first, or the message would stand
// under a wait cursor. DbError comes first because its text is taken from description(). An
// exception of neither kind passes through.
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

QString frmDietary::pickedIdNum() const { return session().selectedAdmission.idNum(); }

bool frmDietary::patientPicked()
{
    // When the gate answers false the caller must stop. The pointer is already reset by then, so
    // callers can simply return.
    if (patientPickedGate(session().selectedAdmission.isPicked()).tell())
        return true;
    setBusyPointer(false);
    return false;
}

bool frmDietary::Check_PatientType(bool walkInOnly)
{
    if (patientTypeGate(session().GetPatientType, walkInOnly).tell())
        return true;
    // The main window is looked up and may be absent; the answer to the caller is the same either
    // way.
    if (frmDietary* main = instance())
        main->setBusyPointer(false);
    return false;
}

// Update Diet once the caller has said whether the patient is an out-patient:
// the type and discharge gates, then the diet update form.
bool frmDietary::updateDietGate(bool outPatient)
{
    if (!patientPicked())
        return false;
    // Read once, after the picked gate, so that the lookup below and the form work on the same
    // admission.
    const QString idNum = pickedIdNum();
    if (!outPatientDietGate(outPatient).tell())
        return false;
    if (!Check_PatientType())
        return false;
    // The in-patient lookup of the picked admission; when it finds nothing the
    // command goes on (its last record belongs to another patient).
    clsDietSearcher& searcher = objDietSearcher();
    // PatientListing has to run before Inpatient() is read, and && skips the date when it finds
    // nothing. Found with a discharge date gives true; found with an empty date, or not found,
    // gives false.
    if (!dischargedGate(searcher.PatientListing(idNum, stInpatient, true) && !searcher.Inpatient().DcrDate().isEmpty()).tell())
        return false;
    showForm(forms::frmUpdate, {.Listed = true, .AdmNum = idNum});
    return true;
}

// Runs the command behind a toolbar key. Keys are compared in upper case, so "bfr" from
// buildToolbar matches BFR, and an unknown key does nothing. RestartMonitors stands outside
// guarded so that it is reached after a reported error and also after an early return, which
// leaves only the lambda.
void frmDietary::Toolbar1_ButtonClick(const QString& key)
{
    StopMonitors();
    guarded(QStringLiteral("Toolbar1_ButtonClick"), [&] {
        const QString k = key.toUpper();
        if (k == QLatin1String("UPDATE")) {
            updateDietGate(isOutPatientNumber(pickedIdNum()));
        } else if (k == QLatin1String("CHARGE")) {
            if (!patientPicked())
                return;
            if (dietary::session().settings.IsActiveCashBasis) {
                // A true answer from Check_CashBasis ends the command before the charge window
                // opens. It is asked only while the cash-basis setting is on.
                if (Check_CashBasis(pickedIdNum())) {
                    setBusyPointer(false);
                    return;
                }
            }
            PostCharge();
        } else if (k == QLatin1String("DIET")) {
            showForm(forms::frmStation);
        } else if (k == QLatin1String("BFR")) {
            showForm(forms::PrintEnteralFeedingReport, {.IdNum = pickedIdNum()});
        } else if (k == QLatin1String("DAILY")) {
            showForm(forms::mnuDaily, {.IdNum = pickedIdNum()});
        } else if (k == QLatin1String("CURRENT")) {
            showForm(forms::PrintAdminCensus, {.IdNum = pickedIdNum()});
        } else if (k == QLatin1String("TRANSACTION")) {
            frmList* list = ShowPatientList();
            // The list is activated only when it sits in an MDI subwindow; with another parent the
            // cast gives null and the step is skipped.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(list->parentWidget())) {
                m_mdi->setActiveSubWindow(sub);
                sub->raise();
            }
        } else if (k == QLatin1String("VIEW")) {
            // The results form needs the hospital number too, so both numbers come from the list's
            // current row and not from the picked admission. Without a valid row nothing opens.
            const PatientListSelection selection = PatientListSelection::current();
            if (selection.valid)
                showForm(forms::frmViewLabResults, {.IdNum = selection.IdNum, .HospNum = selection.HospNum});
        }
    });
    RestartMonitors();
}

// Here an id that is not all digits counts as an out-patient's: "1001" reaches the gate as an
// in-patient, "1001B" as an out-patient. The toolbar decides with isOutPatientNumber instead.
void frmDietary::mnuUpdateDiet_Click() { updateDietGate(!isNumeric(pickedIdNum())); }

void frmDietary::mnuDietHistory_Click()
{
    if (!patientPicked())
        return;
    if (!Check_PatientType(true))
        return;
    showForm(forms::frmHistory, {.Listed = true, .AdmNum = QString(), .IdNum = pickedIdNum()});
}

void frmDietary::Reprint()
{
    const PatientListSelection selection = PatientListSelection::current();
    if (!selection.valid)
        return;
    showForm(forms::frmReprint, {.IdNum = selection.IdNum});
}

void frmDietary::mnuUTF_Click()
{
    const QString idNum = pickedIdNum();
    // The database is asked at the moment of the click, so the answer does not depend on what the
    // patient list shows.
    if (!app::queries::isOnEnteralFeeding(dietary::currentConnection(), idNum)) {
        suite::ui::message(QStringLiteral("Patient is not tagged with Enteral Feeding Diet."), QMessageBox::Ok,
                           QStringLiteral("Message"), QMessageBox::Information);
        return;
    }
    showForm(forms::frmTubeFeeding, {.IdNum = idNum});
}

void frmDietary::mnuNutritionCarePlan_Click()
{
    const PatientListSelection selection = PatientListSelection::current();
    // The form opens without a selected row too, then with an empty id. The setting only chooses
    // between two forms that take the same input.
    const QString idNum = selection.valid ? selection.IdNum : QString();
    showForm(session().settings.IsAllowUseNutritionCarePlanNew ? forms::frmNutritionalCarePlanNew : forms::frmNutritionalCarePlan,
             {.IdNum = idNum});
}

void frmDietary::mnuPrevConfinement_Click()
{
    const PatientListSelection selection = PatientListSelection::current();
    if (!selection.valid)
        return; // nothing picked: nothing to show
    showForm(forms::frmPreviousConfinementCharges, {.AdmNum = selection.IdNum, .PatientName = selection.PatientName});
}

void frmDietary::mnuMealCard_Click() { showForm(forms::mnuMealCard, {.IdNum = pickedIdNum()}); }

// The admission a charge window worked on is the one last worked on.
void frmDietary::keepWorkedOn(const ChargingResult& charged)
{
    // The result is optional: a window that reports no admission leaves the earlier one in place.
    // The pop-up menu's mnuDiet command later opens the diet guide on this id.
    if (charged.CurrentIdNum)
        session().strCurrentIdNum = *charged.CurrentIdNum;
}

// The gate and the posted-charges list charge the picked patient.
void frmDietary::PostCharge()
{
    // No gate runs here, so the callers must have run theirs before.
    keepWorkedOn(showForm(forms::PostCharge, {.IdNum = pickedIdNum(),
                                              .PatientType = session().GetPatientType,
                                              .ReceivableEntry = session().blnReceivableEntry}));
}

void frmDietary::mnuPostCharges_Click()
{
    if (!patientPicked())
        return;
    if (!Check_PatientType())
        return;
    if (dietary::session().settings.IsActiveCashBasis && Check_CashBasis(pickedIdNum()))
        return;
    PostCharge();
}

void frmDietary::mnuPost_Click()
{
    if (!patientPicked())
        return;
    if (!Check_PatientType())
        return;
    // One reading of the id serves both the cash-basis check and the charge window, so both
    // concern the same admission.
    const QString idNum = pickedIdNum();
    if (dietary::session().settings.IsActiveCashBasis && Check_CashBasis(idNum))
        return;
    keepWorkedOn(showForm(forms::PostChargeFromList, {.IdNum = idNum, .PatientType = session().GetPatientType}));
}

// m_requestInboxOpen keeps a second inbox from opening before showForm has returned. The timers
// are stopped and the agents hidden first so that they do not intrude on the form. On both ways
// out the flag is cleared before checkPendingRequests runs, and the rethrow lets the caller's
// guard report the error.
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
        checkPendingRequests();
        throw;
    }
    m_requestInboxOpen = false;
    checkPendingRequests();
}

void frmDietary::DischargeNotice()
{
    tmrNotice->stop();
    tmrMerlin->stop();
    Timer1->stop();
    Agent1->Hide();
    Agent2->Hide();
    try {
        const DischargeNoticeResult notice = showForm(forms::frmDischargeNotice);
        // The patient to clear comes from the notice form's result, not from the picked admission.
        // A result that is not Valid opens nothing further.
        if (notice.Valid)
            showForm(forms::frmClearPatient, {.IdNum = notice.IdNum});
    } catch (...) {
        // Repeated in the handler because the rethrow skips the call at the end.
        checkDischargeNotices();
        throw;
    }
    checkDischargeNotices();
}

// Replaces the patient list with a new one instead of reloading it. Deleting the MDI subwindow
// deletes the list as its child, so only a list without such a parent is deleted directly. The
// four checks follow once the new list is up.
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
    checkPendingRequests();
    checkDoctorMeals();
    checkRoomTransfers();
    checkDischargeNotices();
}

void frmDietary::mnuUserUpdates_Click()
{
    using Check = HALVEX_User::clsCurrentUser::SupervisorCheck;
    // With no signed-in user the answer is the same as for a wrong password, so the form stays
    // shut.
    const Check check = session().objCurrentUser ? session().objCurrentUser->CheckSupervisor() : Check::WrongPassword;
    if (check == Check::Granted)
        showForm(forms::frmUserUpdate);
    else if (check == Check::NotSupervisor)
        // The password was right: saying it was not would mislead.
        suite::ui::message(QStringLiteral("User Updates is open to supervisors only, and you are not one."), QMessageBox::Ok,
                           QString(), QMessageBox::Information);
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
    // Enter pressed out of habit must not delete the requests, so No is the default, and an answer
    // other than Yes returns.
    question.defaultButton = QMessageBox::No;
    const auto answer = suite::ui::dialogs().message(this, question);
    if (answer != QMessageBox::Yes)
        return;
    // The pointer is tested before it is dereferenced below. The menu runs this command under
    // guarded, which shows the error as a message.
    if (!session().dbMainConnection)
        throw suite::db::DbError(QStringLiteral("There is no database connection."));
    app::queries::clearRequestFile(*session().dbMainConnection);
}

void frmDietary::LogOff()
{
    // The next user starts with no patient picked.
    if (frmList* list = frmList::instance())
        list->dropSelection();
    // The list and the session each hold a selection of their own, so both are cleared.
    session().selectedAdmission.clear();
    frmStandBy standBy(this);
    m_standByLocked = true;
    // Nothing of the patients may be read while the workstation is left
    // alone: the patient list with its new-admission panel and every other
    // window stay hidden until someone signs in again.
    QList<QPointer<QWidget>> hidden;
    // Only windows visible now are noted, so those hidden before stay hidden afterwards. The
    // stand-by dialog is not shown yet and escapes the loop; the main window stays up but loses
    // its central widget.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) {
            hidden << w;
            w->hide();
        }
    centralWidget()->hide();
    suite::ui::execModal(&standBy);
    centralWidget()->show();
    // A window destroyed during the lock has turned its QPointer null and is skipped.
    for (const QPointer<QWidget>& w : hidden)
        if (w)
            w->show();
    m_standByLocked = false;
}

void frmDietary::showEmployeeName(const QString& name)
{
    // Without a patient list there is no label to fill, and the call does nothing.
    if (frmList* list = frmList::instance())
        list->lblUserName->setText(name);
}

void frmDietary::ShowAbout()
{
    frmAbout about(this);
    suite::ui::execModal(&about);
}

void frmDietary::PrintTransferSummary()
{
    // Show_Report is not told which report to show, so the two calls belong together with no other
    // Load_Report between them.
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("TransferSummary.rpt")), {});
    modGlobals::Show_Report(false, QStringLiteral("Transfer Summary"));
}

void frmDietary::PrintBirthdayReport()
{
    // The values are passed by position: hospital name first, then address.
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("BirthdayReport.rpt")),
                            {session().strHospitalName, session().strHospitalAddress});
    modGlobals::Show_Report(false, QStringLiteral("Birthday Celebrant Report"));
}
