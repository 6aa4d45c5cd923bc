#include "core/FormRegistry.h"
#include "MainWindowFixture.h"
#include "support/SignIn.h"

#include "core/Session.h"
#include "suite/agent/AgentCharacter.h"
#include "suite/ui/Captions.h"
#include "suite/ui/Dialogs.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

using namespace dietary;

namespace {

// Adds a set of patients that the command gates treat differently, and outcome(), which turns the
// records of one command into a single text that can be compared.
class MainWindowCommands : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // Has to come first: the inserts below use the connection that the base set-up opens.
        MainWindowFixture::SetUp();
        // The kinds of patient the gates tell apart.
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID) VALUES ('990001', 'H9901', '301')"));
        // OkeyDiet 1 keeps this in-patient clear of cash basis, so it is the one that passes every
        // gate.
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbpatient2 (IDNum, DietID, OkeyDiet) VALUES ('990001', 'REG', 1)"));
        // The trailing B marks an out-patient visit, and an account number other than the hospital
        // number keeps it off cash basis.
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tboutpatient (IdNum, HospNum, AccountNum) VALUES ('990002B', 'H9902', 'CO-1')"));
        // A discharge date of yesterday is what the update gate refuses; charging stays open to
        // this admission.
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID, DcrDate) VALUES ('990004', 'H9904', '302', ?)"),
                    {QDateTime(today.addDays(-1), QTime(10, 0))});
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID) VALUES ('990005', 'H9905', '303')"));
        // OkeyDiet 0 places this admission under cash basis, so the charge commands refuse it
        // while a diet update still opens.
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbpatient2 (IDNum, DietID, OkeyDiet) VALUES ('990005', 'REG', 0)"));
        // A billing date alone closes no gate: in the table below this admission gets the same
        // outcomes as the plain in-patient.
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID, BillingDate) VALUES ('990006', 'H9906', '304', ?)"),
                    {QDateTime(today, QTime(8, 0))});
        // Set on the session directly, without touching tbDietarySetup.
        dietary::session().settings.IsActiveCashBasis = true;
    }

    // type is the letter handed to pick(): I, O or W.
    struct Kind {
        QString name, hospNum, idNum, type;
    };
    // The order matters: the expected outcomes below are matched by position, and other tests take
    // kinds[0], kinds[1] and kinds[4]. The walk-in 990003 has no row in the database on purpose.
    const QList<Kind> kinds{{QStringLiteral("in-patient"), QStringLiteral("H9901"), QStringLiteral("990001"), QStringLiteral("I")},
                            {QStringLiteral("out-patient"), QStringLiteral("H9902"), QStringLiteral("990002B"), QStringLiteral("O")},
                            {QStringLiteral("walk-in"), QStringLiteral("H9903"), QStringLiteral("990003"), QStringLiteral("W")},
                            {QStringLiteral("discharged"), QStringLiteral("H9904"), QStringLiteral("990004"), QStringLiteral("I")},
                            {QStringLiteral("cash-basis"), QStringLiteral("H9905"), QStringLiteral("990005"), QStringLiteral("I")},
                            {QStringLiteral("closed"), QStringLiteral("H9906"), QStringLiteral("990006"), QStringLiteral("I")}};

    // What one run of a command did: "form:NAME" or "msg:TEXT", or "" for nothing.
    QString outcome()
    {
        // An opened form takes precedence over a message, and only the first of each is looked at,
        // so a command that shows a box and then opens a form counts as "form:".
        if (!opened.isEmpty())
            return QStringLiteral("form:") + opened.first();
        if (!dialogs.messages.isEmpty())
            return QStringLiteral("msg:") + dialogs.messages.first().text;
        return QString();
    }
};

// These carry the "msg:" prefix that outcome() adds, so the whole message text is compared and any
// change of wording shows up here.
const QString kOut = QStringLiteral("msg:There are no Diet Entry for Out Patients");
const QString kType = QStringLiteral("msg:Cannot Update Diet...");
const QString kDischarged = QStringLiteral("msg:Cannot update patient because the patient was already discharged.");
const QString kCash = QStringLiteral("msg:The Patient's account has been placed under cash basis by the billing officer. "
                                     "Please refer to billing department for further instructions.");

TEST_P(MainWindowCommands, GatesByCommandAndKindOfPatient)
{
    // The two charge menu items open different gates: mnuPostCharges opens PostCharge, mnuPost
    // opens PostChargeFromList.
    const QString update = QStringLiteral("form:frmUpdate"), post = QStringLiteral("form:PostCharge"),
                  listGate = QStringLiteral("form:PostChargeFromList"), history = QStringLiteral("form:frmHistory");
    struct Row {
        QString command; // "tb:key" or a menu item
        QStringList expected; // by kind, in the order of `kinds`
    };
    // Each row is read across in the order of kinds. For "tb:charge", position 2 (walk-in) opens
    // PostCharge and position 4 (cash basis) gives kCash; mnuPostCharges differs from it only at
    // position 2, where it refuses the walk-in with kType.
    const QList<Row> table{
        {QStringLiteral("tb:update"), {update, kOut, kType, kDischarged, update, update}},
        {QStringLiteral("mnuUpdateDiet"), {update, kOut, kType, kDischarged, update, update}},
        {QStringLiteral("tb:charge"), {post, post, post, post, kCash, post}},
        {QStringLiteral("mnuPostCharges"), {post, post, kType, post, kCash, post}},
        {QStringLiteral("mnuPost"), {listGate, listGate, kType, listGate, kCash, listGate}},
        {QStringLiteral("mnuDietHistory"), {history, history, kType, history, history, history}},
    };
    for (const Row& row : table) {
        for (int k = 0; k < kinds.size(); ++k) {
            const Kind& kind = kinds[k];
            pick(kind.hospNum, kind.idNum, kind.type);
            // Cleared after the pick, so nothing recorded while selecting the patient counts as
            // the command's outcome.
            resetRecord();
            // The "tb:" prefix selects the toolbar and mid(3) cuts it off: "tb:update" presses the
            // button with the key "update".
            if (row.command.startsWith(QLatin1String("tb:")))
                window->toolbarButton(row.command.mid(3))->trigger();
            else
                action(row.command)->trigger();
            EXPECT_EQ(outcome(), row.expected[k]) << row.command.toStdString() << " / " << kind.name.toStdString();
            // When the update form opened, it must also have been given the picked admission and
            // been told that the patient came from the list.
            if (outcome() == update) {
                EXPECT_EQ(openedWith.first().value(QStringLiteral("AdmNum")).toString(), kind.idNum);
                EXPECT_TRUE(openedWith.first().value(QStringLiteral("Listed")).toBool());
            }
        }
    }
}

TEST_P(MainWindowCommands, PopupUpdateRefusesEveryNonNumericAdmissionTheToolbarOnlyThoseEndingInB)
{
    // The type says in-patient, but the number is neither all digits nor ends in B, which is where
    // the two gates part. The toolbar lets it through and the popup item refuses it as an
    // out-patient.
    pick(QStringLiteral("H9907"), QStringLiteral("W-0007"), QStringLiteral("I"));
    window->toolbarButton(QStringLiteral("update"))->trigger();
    EXPECT_EQ(outcome(), QStringLiteral("form:frmUpdate"));
    resetRecord();
    action(QStringLiteral("mnuUpdateDiet"))->trigger();
    EXPECT_EQ(outcome(), kOut);
}

TEST_P(MainWindowCommands, GatesJudgeThePickedPatientNotTheOneStoredByAnotherForm)
{
    // A charged request left another admission in strCurrentIdNum.
    pick(QStringLiteral("H9904"), QStringLiteral("990004"), QStringLiteral("I"));
    // 990001 would pass the discharge gate, so the refusal can only come from the picked 990004.
    session().strCurrentIdNum = QStringLiteral("990001");
    window->toolbarButton(QStringLiteral("update"))->trigger();
    EXPECT_EQ(outcome(), kDischarged);

    pick(QStringLiteral("H9901"), QStringLiteral("990001"), QStringLiteral("I"));
    // The other way round: the stored 990005 would be refused for cash basis, so an opened
    // PostCharge shows that the picked 990001 was judged.
    session().strCurrentIdNum = QStringLiteral("990005");
    resetRecord();
    window->toolbarButton(QStringLiteral("charge"))->trigger();
    EXPECT_EQ(outcome(), QStringLiteral("form:PostCharge"));
}

// The charge window hands back the admission it worked on, and the main
// window keeps it as the one last worked on; a gate that opened nothing
// leaves the last one as it was.
TEST_P(MainWindowCommands, TheAdmissionAChargeWindowWorkedOnBecomesTheOneLastWorkedOn)
{
    pick(QStringLiteral("H9901"), QStringLiteral("990001"), QStringLiteral("I"));
    for (const auto& [command, gate] : {std::pair{QStringLiteral("mnuPostCharges"), QStringLiteral("PostCharge")},
                                        std::pair{QStringLiteral("mnuPost"), QStringLiteral("PostChargeFromList")},
                                        std::pair{QStringLiteral("mnuListAllPosted"), QStringLiteral("frmPostedCharges")}}) {
        SCOPED_TRACE(command.toStdString());
        // Starts from another admission, so that the change to 990001 can be seen.
        session().strCurrentIdNum = QStringLiteral("990005");
        answers.insert(gate, {{QStringLiteral("CurrentIdNum"), QStringLiteral("990001")}});
        resetRecord();
        action(command)->trigger();
        ASSERT_EQ(opened, QStringList{gate});
        EXPECT_EQ(session().strCurrentIdNum, QStringLiteral("990001"));

        answers.remove(gate);
        session().strCurrentIdNum = QStringLiteral("990005");
        action(command)->trigger();
        EXPECT_EQ(session().strCurrentIdNum, QStringLiteral("990005"));
    }
}

TEST_P(MainWindowCommands, ToolbarPausesAndResumesTheMonitorsAlsoAfterARefusal)
{
    for (const QString& key : {QStringLiteral("update"), QStringLiteral("charge"), QStringLiteral("diet"),
                               QStringLiteral("bfr"), QStringLiteral("daily"), QStringLiteral("current"),
                               QStringLiteral("view")}) {
        // The out-patient is refused by update and the cash-basis patient by charge, so both ways
        // out of a command are covered: refused and carried out.
        for (const Kind& kind : {kinds[1], kinds[4], kinds[0]}) {
            pick(kind.hospNum, kind.idNum, kind.type);
            bool pausedDuring = false;
            // Runs in place of the opened form, so it sees the window in the middle of the
            // command: both timers stopped and the busy pointer set.
            const auto probe = [&](const QString&, const QVariantMap&) {
                pausedDuring = !window->Timer1->isActive() && !window->Timer6->isActive()
                               && QApplication::overrideCursor() != nullptr;
                return QVariantMap{};
            };
            testing_support::recordForm(standIns, forms::frmUpdate, probe);
            testing_support::recordForm(standIns, forms::frmViewLabResults, probe);
            testing_support::recordForm(standIns, forms::PostCharge, probe);
            testing_support::recordForm(standIns, forms::frmStation, probe);
            for (const auto& command : {forms::PrintEnteralFeedingReport, forms::mnuDaily, forms::PrintAdminCensus})
                testing_support::recordForm(standIns, command, probe);
            // Stopped beforehand, so finding it active afterwards proves that the command started
            // it again, even after a refusal.
            window->Timer6->stop();
            window->toolbarButton(key)->trigger();
            EXPECT_TRUE(window->Timer1->isActive()) << key.toStdString();
            EXPECT_TRUE(window->Timer6->isActive()) << key.toStdString();
            EXPECT_EQ(QApplication::overrideCursor(), nullptr) << key.toStdString();
            // Only this patient passes every gate. For the other two a command may be refused
            // before the probe runs, so just the restored state is checked.
            if (kind.name == QLatin1String("in-patient"))
                EXPECT_TRUE(pausedDuring) << key.toStdString();
        }
    }
}

TEST_P(MainWindowCommands, ToolbarPassesThePatientToTheFormsItOpens)
{
    pick(QStringLiteral("H9901"), QStringLiteral("990001"), QStringLiteral("I"));
    // The results form needs both numbers, the hospital number and the admission.
    window->toolbarButton(QStringLiteral("view"))->trigger();
    ASSERT_EQ(opened, QStringList{QStringLiteral("frmViewLabResults")});
    EXPECT_EQ(openedWith[0].value(QStringLiteral("HospNum")).toString(), QStringLiteral("H9901"));
    EXPECT_EQ(openedWith[0].value(QStringLiteral("IdNum")).toString(), QStringLiteral("990001"));

    // A disabled button runs nothing.
    resetRecord();
    window->setToolbarButtonEnabled(QStringLiteral("diet"), false);
    window->toolbarButton(QStringLiteral("diet"))->trigger();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_P(MainWindowCommands, TheBusyPointerShowsOnlyWhileTheCommandWorks)
{
    pick(kinds[0].hospNum, kinds[0].idNum, kinds[0].type);
    QList<bool> busy; // before the box, in the box, in the modal form, after both
    standIns.replace(forms::frmStation, [&](const NoInput&) {
        busy << (QApplication::overrideCursor() != nullptr);
        // The answer has to be queued before the box opens, since the scripted dialogs reply in
        // place of a user; the modal handler below is queued ahead of execModal for the same
        // reason.
        dialogs.messageAnswers << QMessageBox::Ok;
        suite::ui::message(QStringLiteral("Pick a station."));
        QDialog form;
        dialogs.modalHandlers << [&](QDialog*) {
            busy << (QApplication::overrideCursor() != nullptr);
            return int(QDialog::Rejected);
        };
        suite::ui::execModal(&form);
        busy << (QApplication::overrideCursor() != nullptr);
    });
    window->toolbarButton(QStringLiteral("diet"))->trigger();
    // The three readings are taken before the box, inside the modal form and after both: the
    // pointer is taken down while the user has to act and put back when the command goes on.
    EXPECT_EQ(busy, (QList<bool>{true, false, true}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(MainWindowCommands, EveryControlOnTheWindowHasANameToBeReadOut)
{
    window->resize(1366, 768);
    window->show();
    // Brings up the patient list, so that its controls are looked at as well.
    window->ShowPatientList();
    int looked = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                             || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w);
        // Skips what is not shown and the inner parts of a list or table, such as its header,
        // which has the view as its parent.
        if (!control || !w->isVisibleTo(window.get()) || qobject_cast<QAbstractItemView*>(w->parentWidget()))
            continue;
        ++looked;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr) << w->objectName().toStdString();
        EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    // Without this the test would pass even if the loop matched no control at all.
    EXPECT_GT(looked, 10);
    // The name read out for this button is its tool tip, so the two have to stay the same.
    EXPECT_EQ(window->cmdpending->accessibleName(), window->cmdpending->toolTip());
    window->hide();
}

TEST_P(MainWindowCommands, PopupCommandsOnAnEmptyListAndTheEnteralFeedingTag)
{
    // With nothing listed, the reprint items open nothing, while the care plan still opens with an
    // empty admission.
    list->ListView1->clear();
    action(QStringLiteral("mnuReprint1"))->trigger();
    action(QStringLiteral("mnuReprint"))->trigger();
    EXPECT_TRUE(opened.isEmpty());
    action(QStringLiteral("mnuNutritionCarePlan"))->trigger();
    ASSERT_EQ(opened, QStringList{QStringLiteral("frmNutritionalCarePlan")});
    EXPECT_EQ(openedWith[0].value(QStringLiteral("IdNum")).toString(), QString());

    // Tagged: the admission's current diet is an enteral-feeding diet.
    c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbpatient2 SET DietID = 'OF' WHERE IDNum = '990001'"));
    pick(QStringLiteral("H9901"), QStringLiteral("990001"), QStringLiteral("I"));
    resetRecord();
    action(QStringLiteral("mnuUTF"))->trigger();
    EXPECT_EQ(outcome(), QStringLiteral("form:frmTubeFeeding"));
    // 990005 is on the diet REG, so the same item refuses it, whereas 990001 passes once its
    // DietID is OF.
    pick(QStringLiteral("H9905"), QStringLiteral("990005"), QStringLiteral("I"));
    resetRecord();
    action(QStringLiteral("mnuUTF"))->trigger();
    EXPECT_EQ(outcome(), QStringLiteral("msg:Patient is not tagged with Enteral Feeding Diet."));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Message"));

    resetRecord();
    // This setting sends the same menu item to the newer care plan form; the admission passed is
    // still the picked one.
    dietary::session().settings.IsAllowUseNutritionCarePlanNew = true;
    action(QStringLiteral("mnuNutritionCarePlan"))->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmNutritionalCarePlanNew")});
    EXPECT_EQ(openedWith[0].value(QStringLiteral("IdNum")).toString(), QStringLiteral("990005"));
}

TEST_P(MainWindowCommands, ChangeOfDietOpensOneInboxAndRecountsWhenItCloses)
{
    // Emptied so that the recount after the inbox closes finds nothing pending.
    c().execute(QStringLiteral("DELETE FROM STATION..tbDietCommunication"));
    int inboxes = 0;
    standIns.replace(forms::frmListRequest, [&](const NoInput&) {
        ++inboxes;
        window->cmdpending->click(); // the alert came back over the open inbox
        window->Agent2->DblClick();
    });
    // Shown first, so that finding it hidden afterwards proves the recount took it away.
    window->cmdpending->show();
    action(QStringLiteral("mnuListPending"))->trigger();
    EXPECT_EQ(inboxes, 1);
    EXPECT_TRUE(window->cmdpending->isHidden()); // recounted: nothing pending
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_TRUE(window->tmrNotice->isActive());
}

TEST_P(MainWindowCommands, DischargeNoticeHandsTheNoticedAdmissionToTheClearance)
{
    // A valid answer with an admission makes the command go on to frmClearPatient, which must
    // receive that same IdNum.
    answers.insert(QStringLiteral("frmDischargeNotice"),
                   {{QStringLiteral("Valid"), true}, {QStringLiteral("IdNum"), QStringLiteral("990001")}});
    action(QStringLiteral("mnuListDischargeNotice"))->trigger();
    ASSERT_EQ(opened, (QStringList{QStringLiteral("frmDischargeNotice"), QStringLiteral("frmClearPatient")}));
    EXPECT_EQ(openedWith[1].value(QStringLiteral("IdNum")).toString(), QStringLiteral("990001"));
    EXPECT_TRUE(window->tmrNotice->isActive());

    resetRecord();
    // Replaces the earlier answer. With Valid false the command ends after the notice and no
    // clearance opens.
    answers.insert(QStringLiteral("frmDischargeNotice"), {{QStringLiteral("Valid"), false}});
    action(QStringLiteral("mnuListDischargeNotice"))->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmDischargeNotice")});
}

TEST_P(MainWindowCommands, ClearRequestFileDeletesOnlyOnYes)
{
    const auto count = [&] { return c().query(QStringLiteral("SELECT COUNT(*) AS n FROM STATION..tbDietCommunication")).value("n").toInt(); };
    const int before = count();
    // The demo must start with requests; on an empty table both the kept count after No and the 0
    // after Yes would hold without the command doing anything.
    ASSERT_GT(before, 0);
    dialogs.messageAnswers << QMessageBox::No;
    action(QStringLiteral("mnuClearRequestFile"))->trigger();
    EXPECT_EQ(count(), before);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Clear Request File"));
    // No is the default button, so a stray Enter keeps the requests.
    EXPECT_EQ(dialogs.messages[0].defaultButton, QMessageBox::No);
    dialogs.messageAnswers << QMessageBox::Yes;
    action(QStringLiteral("mnuClearRequestFile"))->trigger();
    EXPECT_EQ(count(), 0);
}

TEST_P(MainWindowCommands, MaintenanceAndAssessmentCommandsSetTheirProperties)
{
    action(QStringLiteral("mnuProgramSetting"))->trigger();
    action(QStringLiteral("mnuUserSetting"))->trigger();
    ASSERT_EQ(openedWith.size(), 2);
    // The two items differ by the GetForm number they pass, 4 for the program settings and 2 for
    // the user settings, so the numbers must stay in step with the form that reads them.
    EXPECT_EQ(openedWith[0].value(QStringLiteral("GetForm")).toInt(), 4);
    EXPECT_EQ(openedWith[1].value(QStringLiteral("GetForm")).toInt(), 2);

    resetRecord();
    // Set to true beforehand, because the ordinary entry has to clear what an earlier walk-in
    // assessment left behind.
    session().blnWalkInAssessment = true;
    action(QStringLiteral("mnuAssessmentEntry"))->trigger();
    EXPECT_FALSE(session().blnWalkInAssessment);
    action(QStringLiteral("mnuWalkin"))->trigger();
    EXPECT_TRUE(session().blnWalkInAssessment);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("frmAssessment"), QStringLiteral("frmPatientList")}));

    // User Updates asks the signed-in employee's password: a wrong one is
    // refused as such, a right one of an employee who is no supervisor is
    // told so, and a supervisor's opens the audit trail.
    const auto dietitian = dbsetup::demoAccounts().at(0);
    const auto supervisor = dbsetup::demoAccessCode(); // the demo's supervisor
    // The handler is queued before ShowMain, which opens the login dialog and would otherwise find
    // no one to answer it.
    dialogs.modalHandlers << answerLogin(dietitian.employeeCode, dietitian.password);
    session().objCurrentUser->ShowMain();
    ASSERT_TRUE(session().objCurrentUser->Connected());
    resetRecord();
    // The text answer is what gets typed at the password prompt. The password is judged before the
    // supervisor right, so a wrong one gives this message even to an employee who is no
    // supervisor.
    dialogs.textAnswers << QStringLiteral("wrong");
    action(QStringLiteral("mnuUserUpdates"))->trigger();
    EXPECT_EQ(outcome(), QStringLiteral("msg:Invalid Password!"));
    resetRecord();
    dialogs.textAnswers << dietitian.password;
    action(QStringLiteral("mnuUserUpdates"))->trigger();
    EXPECT_EQ(outcome(), QStringLiteral("msg:User Updates is open to supervisors only, and you are not one."));
    dialogs.modalHandlers << answerLogin(supervisor.employeeCode, testing_support::demoPasswordOf(supervisor.employeeCode));
    session().objCurrentUser->ShowMain();
    resetRecord();
    dialogs.textAnswers << testing_support::demoPasswordOf(supervisor.employeeCode);
    action(QStringLiteral("mnuUserUpdates"))->trigger();
    EXPECT_TRUE(dialogs.modalNames.contains(QStringLiteral("frmUserUpdate"))) << dialogs.modalNames.join(QLatin1Char(',')).toStdString();
}

TEST_P(MainWindowCommands, AFailingCommandShowsTheErrorBoxAndTheProgramGoesOn)
{
    dialogs.allowErrorBoxes = true;
    pick(QStringLiteral("H9901"), QStringLiteral("990001"), QStringLiteral("I"));
    // mnuUTF reads the current diet from this table, so dropping it makes the command fail inside
    // its own query.
    c().execute(QStringLiteral("DROP TABLE PATIENT_DATA..tbpatient2"));
    action(QStringLiteral("mnuUTF"))->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Application Error"));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("in Dietary.frmDietary.mnuUTF")));
    // The busy pointer must be gone after a failure too, or the window would look stuck.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The menu tree: captions, shortcuts and start states.
TEST_P(MainWindowCommands, MenuTreeHasItsCaptionsShortcutsAndStartStates)
{
    struct Item {
        const char* name;
        const char* caption;
        const char* keys;
        bool visible, enabled;
    };
    // The name is the key an action is found by and can differ from what the user reads:
    // mnuCensusSupper shows "Dinner". An empty keys text means the item has no shortcut.
    const Item items[] = {
        {"mnuRefresh", "Refresh List", "F5", true, true},
        {"mnuReprint", "Reprint Chargeslip", "F2", true, true},
        {"mnuPostCharges", "Post Charges", "F11", true, true},
        {"mnuListAllPosted", "List All Posted Charges", "F12", true, true},
        {"mnuChargeEmp", "Charge Employee", "F3", false, false},
        {"mnuLogoff", "Log Off", "Ctrl+L", true, true},
        {"mnuAssessmentEntry", "Assessment Entry", "F8", true, true},
        {"mnuWalkin", "Assessment Entry Walk-IN", "F1", true, true},
        {"mnuAssessmentStatus", "Assessment Status", "F9", true, true},
        {"mnuLedger", "Patients Ledger", "Ctrl+P", false, false},
        {"mnuMonthlyPedia", "Pedia", "F6", true, true},
        {"mnuMonthlyAdult", "Adult", "F7", true, true},
        {"mnuListDischargeNotice", "Discharge &Notice", "", true, true},
        {"mnuMGHList", "MGH Patients", "", false, false},
        {"mnuUpdate", "Update Diet", "", false, false},
        {"mnuExit", "Exit", "", true, true},
        {"mnuDietReport", "Diet Report", "", false, false},
        {"mnuOFReport", "Enteral Feeding Report", "", true, true},
        {"mnuMealDistribution", "Meal Distribution & Tray Collection List", "", true, true},
        {"mnuListPostedCharges", "Audit Report", "", true, true},
        {"mnuScheduleOfOperations", "OR : Schedules of Operations", "", true, true},
        {"mnuCensusSupper", "&Dinner", "", true, true},
        {"mnuMelaAll", "&All", "", false, false},
        {"mnuSpecialReport", "Special Report", "", false, true},
        {"mnuClearRequestFile", "Clear Request File", "", false, true},
        {"mnuAbout", "&About", "", true, true},
        {"mnuInstraction", "Dietary Instructions", "", true, true},
        {"mnuTF", "Tube Feeding Card", "", false, false},
        {"mnuUTF", "Update Enteral Feeding", "", true, true},
        {"mnuPharmacyRequest", "Pharmacy Request", "", true, true},
    };
    for (const Item& i : items) {
        QAction* a = action(QString::fromLatin1(i.name));
        // Stops here on an unknown name, because the next checks go through the pointer.
        ASSERT_NE(a, nullptr) << i.name;
        // "&" before a letter marks the access key; any other shows itself.
        EXPECT_EQ(a->text(), suite::ui::caption(QString::fromUtf8(i.caption))) << i.name;
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(i.keys)) << i.name;
        EXPECT_EQ(a->isVisible(), i.visible) << i.name;
        if (i.visible) // a hidden action always reads as disabled
            EXPECT_EQ(a->isEnabled(), i.enabled) << i.name;
    }
    // iconText() is the caption without access-key marks: the "&" between two words stays as a
    // character, while the one in "Discharge &Notice" disappears.
    EXPECT_EQ(action(QStringLiteral("mnuMealDistribution"))->iconText(),
              QStringLiteral("Meal Distribution & Tray Collection List"));
    EXPECT_EQ(action(QStringLiteral("mnuListDischargeNotice"))->iconText(), QStringLiteral("Discharge Notice"));
    // Order, caption and visibility of the top menus go into one list, so a single comparison
    // covers all three.
    QStringList tops;
    for (QAction* a : window->menuBar()->actions())
        tops << a->text() + (a->isVisible() ? QString() : QStringLiteral(" (hidden)"));
    EXPECT_EQ(tops, (QStringList{QStringLiteral("Patient (hidden)"), QStringLiteral("List"), QStringLiteral("Report"),
                                 QStringLiteral("Charges"), QStringLiteral("Census"), QStringLiteral("Maintenance"),
                                 QStringLiteral("Assessment Option"), QStringLiteral("&About"),
                                 QStringLiteral("Diet Guide (hidden)")}));
    // A menu is shown, hidden or disabled through its menuAction(), so that is where its state is
    // read.
    EXPECT_EQ(window->findChild<QMenu*>(QStringLiteral("mnuSurveillance"))->menuAction()->isVisible(), false);
    EXPECT_EQ(window->findChild<QMenu*>(QStringLiteral("mnuMonthlySu"))->menuAction()->isEnabled(), false);
    EXPECT_EQ(window->mnuDietGuide->actions().size(), 13);

    QStringList buttons;
    // The keys are fixed names for the code and need not match the button texts: "bfr" reads "EF
    // Report" and "current" reads "Admin. Census".
    for (const QString& key : {QStringLiteral("update"), QStringLiteral("charge"), QStringLiteral("diet"), QStringLiteral("bfr"),
                               QStringLiteral("daily"), QStringLiteral("current"), QStringLiteral("transaction"), QStringLiteral("view")})
        buttons << window->toolbarButton(key)->text();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Update Diet"), QStringLiteral("Charge"), QStringLiteral("Diet List"),
                                    QStringLiteral("EF Report"), QStringLiteral("Daily Census"), QStringLiteral("Admin. Census"),
                                    QStringLiteral("Diet Transaction"), QStringLiteral("View Results")}));
    EXPECT_EQ(window->Toolbar1->actions().indexOf(window->toolbarButton(QStringLiteral("update"))), 0);

    // Rights switch whole menus by name.
    window->setMenuItemEnabled(QStringLiteral("mnuReport"), false);
    EXPECT_FALSE(window->findChild<QMenu*>(QStringLiteral("mnuReport"))->menuAction()->isEnabled());
}

// What is under test is the window, not the backend: SQLite only.
INSTANTIATE_TEST_SUITE_P(Backends, MainWindowCommands, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);

} // namespace
