// Rights hold where a command runs: an employee without the right opens
// nothing through any route and saves nothing through any area function.
#include "MainWindowFixture.h"
#include "core/Program.h"

#include "admin/AdminQueries.h"
#include "assessment/AssessmentQueries.h"
#include "core/ChargeComponents.h"
#include "assessment/AssessmentListGrid.h"
#include "charges/ChargePosting.h"
#include "assessment/frmPatientList.h"
#include "core/CommandRights.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Module1.h"
#include "diet/DietQueries.h"
#include "diet/frmProcessRequest.h"
#include "lookups/clsDietSearcher.h"
#include "support/OpenForPatient.h"
#include "support/SignIn.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace dietary;

namespace {

// Every command a right governs, by the name its routes open it under.
struct Governed {
    // The key passed to the registry, to the right lookup and to the opening call, so it must
    // match the registered name exactly.
    QString name;
    // Compared with what rightOfCommand returns and used to build the expected message, so
    // spellings such as isRepors and isOFRepor have to stay as they are.
    QString right;
};
// Only commands listed here are covered by the loop below, so a newly governed command needs its
// own row. Several commands may share a right: five of them depend on isRepors.
const QList<Governed> kGoverned{
    {forms::PostCharge.name, QStringLiteral("isPostCharge")},
    {forms::frmCharging.name, QStringLiteral("isPostCharge")},
    {forms::frmUpdate.name, QStringLiteral("isUpdateDiet")},
    {forms::frmPatientsDiet.name, QStringLiteral("isUpdateDiet")},
    {forms::frmStation.name, QStringLiteral("isDietList")},
    {forms::PrintEnteralFeedingReport.name, QStringLiteral("isOFRepor")},
    {forms::mnuDaily.name, QStringLiteral("isDailyCensus")},
    {forms::PrintAdminCensus.name, QStringLiteral("isAdminCensus")},
    {forms::frmViewLabResults.name, QStringLiteral("isViewResult")},
    {forms::frmBuildDietList.name, QStringLiteral("isBuildDiet")},
    {forms::frmBuildDietType.name, QStringLiteral("isBuildType")},
    {forms::frmPostedCharges.name, QStringLiteral("isViewAllCharges")},
    {forms::frmAssessment.name, QStringLiteral("isAssessmentEntry")},
    {forms::frmAssessStatus.name, QStringLiteral("isAssessmentStatus")},
    {QStringLiteral("mnuDailyCensus"), QStringLiteral("isRepors")},
    {QStringLiteral("mnuMonthInPatient"), QStringLiteral("isRepors")},
    {QStringLiteral("mnuListPostedCharges"), QStringLiteral("isRepors")},
    {QStringLiteral("mnuRepDietReport"), QStringLiteral("isRepors")},
    {forms::frmDiabeticSnack.name, QStringLiteral("isRepors")},
};

// Runs its cases as DIET04, an employee who holds none of the rights in the list above, with one
// in-patient selected in the session.
class RightsAtTheAction : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // Takes a patient of class P with neither a discharge nor a billing date. The sort order
        // makes the first row the same on each run.
        const auto rs = c().query(QStringLiteral(
            "SELECT p.IDNum, p.HospNum, p.RoomID FROM PATIENT_DATA..tbPatient p WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
            "AND p.Class = 'P' ORDER BY p.IDNum"));
        // A failed assertion in the set-up also keeps the test body from running, so no case goes
        // on with empty patient numbers.
        ASSERT_FALSE(rs.isEmpty());
        idNum = rs.text(QStringLiteral("IDNum"));
        hospNum = rs.text(QStringLiteral("HospNum"));
        room = rs.text(QStringLiteral("RoomID"));
        session().strCurrentIdNum = idNum;
        session().GetPatientType = QStringLiteral("I");
        // Signing in comes before any command runs, because the rights are judged for the
        // signed-in employee.
        ASSERT_TRUE(testing_support::signInDemo(*db, QStringLiteral("DIET04")));
        // The searcher is reached through a shared accessor and gets this case's connection here.
        objDietSearcher().InitConnection(db->connectionPtr());
    }

    // Row counts of every table a governed save writes, audit trail included.
    QList<int> written()
    {
        // The counts keep the order of the statements, so two results can be compared position by
        // position.
        QList<int> counts;
        // An assessment whose Status turns to REVOKED leaves the row count of its table unchanged,
        // so revoked rows are counted a second time on their own.
        for (const char* sql : {"SELECT COUNT(*) FROM STATION..tbDietCharges", "SELECT COUNT(*) FROM STATION..tbDietChargeCancel",
                                "SELECT COUNT(*) FROM STATION..tbDietCashAssessment",
                                "SELECT COUNT(*) FROM STATION..tbDietCashAssessment WHERE Status = 'REVOKED'",
                                "SELECT COUNT(*) FROM STATION..tbDietHistory", "SELECT COUNT(*) FROM BUILD_FILE..tbCoDietType",
                                "SELECT COUNT(*) FROM BUILD_FILE..tbcoDiet", "SELECT COUNT(*) FROM PATIENT_DATA..tbAdmUpdateLog"})
            counts << c().query(QString::fromLatin1(sql)).valueAt(0, 0).toInt();
        return counts;
    }

    // Finds windows that open without being modal, which the recorded modal names would not show.
    static int visibleTopLevels()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() ? 1 : 0;
        return n;
    }

    // Filled by SetUp and passed to the opening calls and saves below.
    QString idNum, hospNum, room;
};

TEST_P(RightsAtTheAction, EveryGovernedCommandOpensNothingWithoutItsRight)
{
    for (const Governed& g : kGoverned) {
        SCOPED_TRACE(g.name.toStdString());
        // A name that is not registered would open nothing either, so this must hold before the
        // refusal means anything.
        ASSERT_TRUE(isFormRegistered(g.name));
        EXPECT_EQ(rightOfCommand(g.name), g.right);
        // Cleared for each command, so that the single message expected below can only come from
        // this one.
        dialogs.messages.clear();
        dialogs.modalNames.clear();
        // Counted before the call and compared afterwards, so windows that were already visible do
        // not matter.
        const int windowsBefore = visibleTopLevels();
        testing_support::showFormForPatient(g.name, {idNum, hospNum});
        // Nothing may open in either way: no modal dialog recorded and no further visible window.
        EXPECT_TRUE(dialogs.modalNames.isEmpty()) << dialogs.modalNames.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(visibleTopLevels(), windowsBefore);
        ASSERT_EQ(dialogs.messages.size(), 1);
        // The text is built from the right's name, so a refusal for a different right fails here
        // too.
        EXPECT_EQ(dialogs.lastText(), noRightMessage(g.right));
    }
}

TEST_P(RightsAtTheAction, ReceivableEntryChargesUnderItsOwnRight)
{
    // The settings row alone changes nothing for the running session: posting stays refused until
    // the session flag is set.
    c().execute(QStringLiteral("INSERT INTO STATION..tbDietUserSettings (EmpID, isReceivableEntry) VALUES ('DIET04', 1)"));
    EXPECT_FALSE(mayRunCommand(forms::PostCharge.name));
    session().blnReceivableEntry = true;
    // The flag lets DIET04 run both charge commands, although isPostCharge is still missing.
    EXPECT_TRUE(mayRunCommand(forms::PostCharge.name));
    EXPECT_TRUE(mayRunCommand(forms::frmCharging.name));
    // The exception covers charging only; the diet update keeps asking for its own right.
    EXPECT_FALSE(mayRunCommand(forms::frmUpdate.name));
}

TEST_P(RightsAtTheAction, EveryGovernedSaveWritesNothingWithoutItsRight)
{
    const QString employee = QStringLiteral("DIET04");
    // The cancellation needs the number of a charge that exists, so the first posted one is used.
    const auto posted = c().query(QStringLiteral("SELECT EntryID FROM STATION..tbDietCharges ORDER BY EntryID"));
    // Picks assessments that are still open. A NULL status is read as empty and then left out by
    // the last condition; REVOKED and anything starting with OR, such as OR123, are left out as
    // well.
    const auto openAssessment = c().query(
        QStringLiteral("SELECT EntryID FROM STATION..tbDietCashAssessment WHERE UPPER(COALESCE(Status, '')) <> 'REVOKED' "
                       "AND UPPER(COALESCE(Status, '')) NOT LIKE 'OR%' AND TRIM(COALESCE(Status, '')) <> '' ORDER BY EntryID"));
    // Both results are read at row 0 below, so they must not be empty.
    ASSERT_FALSE(posted.isEmpty());
    ASSERT_FALSE(openAssessment.isEmpty());

    // One save function with the refusal it must give. The functions refuse in different ways, and
    // the lambdas bring them to one form for the loop.
    struct Save {
        const char* what;
        std::function<void()> run; // throws or returns a refusal
        QString expected;          // the message the refusal carries
    };
    const QList<Save> saves{
        {"charge slip",
         [&] {
             // The slip has a patient, a department, an item, a quantity of 1 and an amount of
             // 100.00, so the right is what is left to refuse it.
             charges::SlipHeader h;
             h.idNum = idNum;
             h.hospNum = hospNum;
             h.room = room;
             h.patientType = QStringLiteral("I");
             charges::SlipLine line;
             line.department = QStringLiteral("DI");
             line.itemCode = QStringLiteral("DI001");
             line.quantity = charges::Quantity::parse(QStringLiteral("1")).value();
             line.amount = charges::Money::parse(QStringLiteral("100.00")).value();
             charges::postChargeSlip(c(), charges::drugComponent(), {employee, {}}, h, {line});
         },
         noRightMessage(QStringLiteral("isPostCharge"))},
        {"charge cancellation",
         [&] {
             // Only the entry number is set; the other fields keep their defaults, as the call is
             // expected to end in a refusal.
             charges::PostedLine line;
             line.entryId = posted.valueAt(0, 0).toLongLong();
             charges::cancelCharge(c(), charges::drugComponent(), {employee, {}}, {hospNum, idNum, room, {}, {}, {}}, line);
         },
         noRightMessage(QStringLiteral("isCancelCharges"))},
        {"cash assessment",
         [&] {
             charges::assessment::Assessment a{QStringLiteral("DOE, JOHN"), QStringLiteral("CASH"), QStringLiteral("W001"), {}, {},
                                               {{QStringLiteral("DI"), QStringLiteral("DI001"), QStringLiteral("CONSULT"),
                                                 QStringLiteral("1"), QStringLiteral("150.00")}}};
             // This function returns its refusal in the result instead of throwing. It is thrown
             // here as NoRight so that the loop can catch it like the others.
             const auto out = charges::assessment::save(c(), a, {employee, QStringLiteral("8.0.42")});
             if (out.refusal)
                 throw NoRight(out.refusal->text);
         },
         noRightMessage(QStringLiteral("isAssessmentEntry"))},
        {"assessment revoke",
         [&] {
             // Uses the first open assessment found above, so a revoke that went through would
             // raise the count of REVOKED rows.
             charges::assessment::revoke(c(), {openAssessment.valueAt(0, 0).toString(), hospNum, idNum, QStringLiteral("DOE"), {}},
                                         {employee, QStringLiteral("8.0.42")});
         },
         noRightMessage(QStringLiteral("isAssessmentStatus"))},
        {"diet update",
         [&] {
             diet::queries::DietUpdate u;
             u.idNum = idNum;
             u.hospNum = hospNum;
             u.diet.dietId = QStringLiteral("REG");
             // The employee comes from the session's audit data here, while the charge and
             // assessment calls above name DIET04 directly.
             diet::queries::saveDietUpdate(c(), u, dietary::session().audit());
         },
         noRightMessage(QStringLiteral("isUpdateDiet"))},
        {"several diets",
         [&] { diet::queries::saveSeveralDiets(c(), idNum, hospNum, room, {{QStringLiteral("REG"), {}}}, dietary::session().audit()); },
         noRightMessage(QStringLiteral("isUpdateDiet"))},
        {"diet type", [&] { admin::saveDietType(currentConnection(), true, QStringLiteral("AUTO"), QStringLiteral("NEW TYPE"), dietary::session().audit().employee); },
         noRightMessage(QStringLiteral("isBuildType"))},
        {"diet", [&] { admin::saveDiet(currentConnection(), {true, QStringLiteral("NEW"), QStringLiteral("NEW DIET")}, dietary::session().audit().employee); },
         noRightMessage(QStringLiteral("isBuildDiet"))},
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.what);
        // Taken again before each save, so a write by one entry does not also fail the entries
        // after it.
        const QList<int> before = written();
        // Stays empty when the save goes through without throwing, and the comparison with the
        // expected message then fails.
        QString refusal;
        // The refusals arrive as one of two exception types that both carry a text. Any other
        // exception leaves the loop and fails the case.
        try {
            save.run();
        } catch (const NoRight& e) {
            refusal = e.text;
        } catch (const charges::ChargeRefused& e) {
            refusal = e.text;
        }
        EXPECT_EQ(refusal, save.expected);
        // The message alone is not enough: a save that wrote first and refused afterwards would be
        // caught here.
        EXPECT_EQ(written(), before);
    }
}

// The save functions run their own SQL, so these cases are repeated on every backend that
// testBackends returns.
INSTANTIATE_TEST_SUITE_P(Backends, RightsAtTheAction, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

// One case per kind of route, on the main window as DIET04 sees it: the
// route is greyed by the rights, and even when reached it opens nothing.
class RightsOnTheRoutes : public MainWindowFixture {
protected:
    // The order counts: sign in, add and pick the patient, load the employee's settings, and only
    // then clear the record.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(testing_support::signInDemo(*db, QStringLiteral("DIET04")));
        // A patient of its own with known numbers, which the request in the last case refers to
        // again.
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID) VALUES ('990001', 'H9901', '301')"));
        // The hospital number comes first here, the reverse of the order in the insert above.
        pick(QStringLiteral("H9901"), QStringLiteral("990001"), QStringLiteral("I"));
        // Loads the settings for the employee just signed in; the cases expect the menu items to
        // be grey from here on.
        Module1::Load_UserSetting(QStringLiteral("DIET04"));
        // Drops what the set-up itself may have opened or reported, so the cases see only their
        // own results.
        resetRecord();
    }
};

TEST_P(RightsOnTheRoutes, EachKindOfRouteIsGreyedAndRefusesWhenReached)
{
    struct Route {
        const char* kind;
        QString item; // the menu item or toolbar action, greyed by the rights
        // Goes the way the user would, through the button handler, the menu action or the key
        // press, not straight to the command.
        std::function<void()> reach;
        QString right;
    };
    // The first two routes need the same right but start from different controls, and each control
    // must be grey by itself.
    const QList<Route> routes{
        {"toolbar", QStringLiteral("tb_current"), [&] { window->Toolbar1_ButtonClick(QStringLiteral("current")); },
         QStringLiteral("isAdminCensus")},
        {"menu", QStringLiteral("mnuAdministrative"), [&] { action(QStringLiteral("mnuAdministrative"))->trigger(); },
         QStringLiteral("isAdminCensus")},
        {"other menu to the same command", QStringLiteral("mnuDaily"), [&] { action(QStringLiteral("mnuDaily"))->trigger(); },
         QStringLiteral("isDailyCensus")},
        {"function key", QStringLiteral("mnuWalkin"),
         [&] {
             // A key press reaches a shortcut only in an active window, so the window is shown and
             // activated for F1 and hidden again afterwards.
             window->show();
             QApplication::setActiveWindow(window.get());
             QTest::keyClick(window.get(), Qt::Key_F1);
             window->hide();
         },
         QStringLiteral("isAssessmentEntry")},
        {"pop-up", QStringLiteral("mnuPost"), [&] { action(QStringLiteral("mnuPost"))->trigger(); },
         QStringLiteral("isPostCharge")},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.kind);
        // Looked up by object name; a renamed item gives null and stops the case here.
        QAction* item = window->findChild<QAction*>(route.item);
        ASSERT_NE(item, nullptr);
        // Checked before the item is enabled by hand. That step is needed because trigger() does
        // nothing on a disabled action, so the refusal behind it would never be reached.
        EXPECT_FALSE(item->isEnabled());
        // A route someone forgot to grey still refuses.
        item->setEnabled(true);
        // Clears the message of the previous route, so exactly one is expected after each.
        resetRecord();
        route.reach();
        EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char(',')).toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.lastText(), noRightMessage(route.right));
    }
}

TEST_P(RightsOnTheRoutes, ADoubleClickAndAWindowOpeningAnotherRefuse)
{
    // Double-click on a walk-in of the register: the assessment entry.
    {
        // Kept in a block of its own, so this window is gone before the second half starts.
        frmPatientList walkIns;
        walkIns.show();
        // Without a row there would be nothing to double-click, and an empty record would prove
        // nothing.
        ASSERT_GT(walkIns.grid()->boundRows(), 0);
        walkIns.grid()->selectRow(0);
        resetRecord();
        // visualRect gives viewport coordinates, and item views receive their mouse events on the
        // viewport, so the clicks are sent there.
        const QRect cell = walkIns.grid()->visualRect(walkIns.grid()->model()->index(0, 1));
        QTest::mouseClick(walkIns.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(walkIns.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(dialogs.lastText(), noRightMessage(QStringLiteral("isAssessmentEntry")));
    }
    // The change-of-diet request's Charge: the charge entry.
    c().execute(QStringLiteral("INSERT INTO STATION..tbDietCommunication (IdNum, HospNum, RoomID, TransDate, Request) "
                               "VALUES ('990001', 'H9901', '301', ?, 'SOFT DIET')"),
                {QDateTime(today, QTime(8, 0))});
    frmProcessRequest process(QStringLiteral("1"), QStringLiteral("H9901"), QStringLiteral("990001"));
    // The request must have been found, so that Charge acts on a real one and the refusal comes
    // from the right.
    ASSERT_TRUE(process.requestLoaded());
    resetRecord();
    process.cmdCharge->click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(dialogs.lastText(), noRightMessage(QStringLiteral("isPostCharge")));
}

// These cases test the window's routes, not SQL, and run on SQLite only.
INSTANTIATE_TEST_SUITE_P(SQLite, RightsOnTheRoutes, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);

} // namespace
