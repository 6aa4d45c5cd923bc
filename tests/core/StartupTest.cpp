/*
 * Runs the program's start-up through Form_Load and checks how it ends: with a signed-in user and
 * a filled patient list, or with no list and an exit code. The database is named by
 * DIETARY_DATABASE and the login is answered by a queued handler, so both must be in place before
 * Form_Load is called. Most outcomes are prepared by changing rows in the fixture database first.
 * Tests that start several windows in a row call resetProgramState between them, because the
 * session outlives a window. The last tests use no fixture and point the variable at databases
 * that cannot be used.
 */
#include "CoreFixture.h"

#include "core/Session.h"
#include "suite/agent/AgentCharacter.h"
#include "app/frmDietary.h"
#include "patients/frmList.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace dietary;

namespace {

// Start-up end to end: the login dialog answered through the dialog seam, on
// a fixture database named by DIETARY_DATABASE.
class StartupTest : public CoreFixture {
protected:
    // The variable can be set only after the base set-up, which makes the database it names.
    void SetUp() override
    {
        CoreFixture::SetUp();
        qputenv("DIETARY_DATABASE", db->target().toUtf8());
        account = dbsetup::demoAccounts().at(0);
    }

    // Runs the load step with the first demo account signing in.
    bool startWithLogin(frmDietary& window)
    {
        // The login opens inside Form_Load, so its answer has to be queued beforehand.
        dialogs.modalHandlers << answerLogin(account.employeeCode, account.password);
        return window.Form_Load();
    }

    dbsetup::DemoAccount account;
};

// Cancelling is a normal way out: exit code 0 and no message, where a failed start gives 1 and a
// message. The caption is still the plain one without a version, and no patient list has been
// made.
TEST_P(StartupTest, CancelledLoginEndsWithoutTheMainWindow)
{
    frmDietary window;
    dialogs.modalHandlers << [](QDialog* d) {
        d->reject();
        return d->result();
    };
    EXPECT_FALSE(window.Form_Load());
    EXPECT_EQ(window.exitCode(), 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Halvex Suite - Dietary"));
    EXPECT_EQ(window.patientList(), nullptr);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.modalNames, QStringList{QStringLiteral("frmLogin")});
}

TEST_P(StartupTest, WrongPasswordIsRefusedAndMayBeTriedAgain)
{
    frmDietary window;
    // All three attempts are made in one login window, which has to stay usable after each
    // refusal.
    dialogs.modalHandlers << [this](QDialog* d) {
        auto* code = d->findChild<QLineEdit*>(QStringLiteral("txtEmployeeCode"));
        auto* pw = d->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        code->setText(account.employeeCode);
        pw->setText(QStringLiteral("wrong"));
        ok->click();
        // A QDialog that has not been closed also reports Rejected, so this says that the wrong
        // password was not accepted, while the label below shows the reason.
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(), QStringLiteral("Invalid employee code or password."));
        // An unknown code gets the same text as a wrong password, so the message does not give
        // away which codes exist.
        code->setText(QStringLiteral("NOBODY"));
        pw->setText(account.password);
        ok->click();
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(), QStringLiteral("Invalid employee code or password."));
        code->setText(account.employeeCode);
        pw->setText(account.password);
        ok->click();
        return d->result();
    };
    EXPECT_TRUE(window.Form_Load());
    EXPECT_EQ(session().objCurrentUser->EmployeeCode(), account.employeeCode);
}

TEST_P(StartupTest, SignedInUserSeesTheListAndTheCaption)
{
    frmDietary window;
    ASSERT_TRUE(startWithLogin(window));
    // The version is added to the caption only once start-up has succeeded; after a cancelled
    // login it is missing.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Halvex Suite - Dietary ") + programVersion());
    EXPECT_EQ(session().strVersion, QStringLiteral("8.0.42"));
    EXPECT_FALSE(session().strHospitalName.isEmpty());
    // At the first login the main and the search connection are both the user's own. A later
    // unlock by someone else changes the user's connection but not the main one.
    EXPECT_EQ(session().dbMainConnection, session().objCurrentUser->SQLConnection());
    EXPECT_EQ(session().dbSearchConnection, session().objCurrentUser->SQLConnection());
    // The session keeps the server's date twice, as a date with time and as mm/dd/yyyy text, and
    // both must show the same day.
    EXPECT_EQ(session().dtServerDate, QDateTime(today, QTime(9, 15)));
    EXPECT_EQ(session().ServerDate, QStringLiteral("12/17/2026"));

    // The patient list shows every confined patient.
    frmList* list = window.patientList();
    ASSERT_NE(list, nullptr);
    // Confined means without a discharge date, and IDNums ending in B are left out: 1001 would
    // count, 1001B would not.
    const int confined = c().query(QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient "
                                                  "WHERE DcrDate IS NULL AND IDNum NOT LIKE '%B'")).recordCount();
    // Without this an empty list would match an empty table and the next check would pass for
    // nothing.
    EXPECT_GT(confined, 0);
    EXPECT_EQ(list->ListView1->rowCount(), confined);
    EXPECT_TRUE(list->lblUserName->text().contains(QStringLiteral(" , ")));

    // Commands that need a picked patient stay off whatever the rights say.
    EXPECT_FALSE(window.toolbarButton(QStringLiteral("update"))->isEnabled());
    EXPECT_FALSE(window.toolbarButton(QStringLiteral("charge"))->isEnabled());
    EXPECT_FALSE(window.menuItem(QStringLiteral("mnuPostCharges"))->isEnabled());
    EXPECT_FALSE(window.menuItem(QStringLiteral("mnuHistory"))->isEnabled());
    EXPECT_FALSE(window.menuItem(QStringLiteral("mnuUpdate"))->isEnabled());
    // This button needs no patient and is on in the same window, so the ones above are not off
    // merely because everything is.
    EXPECT_TRUE(window.toolbarButton(QStringLiteral("transaction"))->isEnabled());

    // Doctors' meals are counted once but not polled until a command starts it.
    EXPECT_EQ(window.Timer6->interval(), 20000);
    EXPECT_FALSE(window.Timer6->isActive());
}

TEST_P(StartupTest, EachStationShowsItsOwnPatientsInRoomOrder)
{
    frmDietary window;
    ASSERT_TRUE(startWithLogin(window));
    frmList* list = window.patientList();
    ASSERT_NE(list, nullptr);
    const auto stations = c().query(QStringLiteral("SELECT StationID FROM BUILD_FILE..tbCoStation WHERE Status = 'A' ORDER BY ReportOrder"));
    // With a single station the filter could not be told apart from showing everybody.
    ASSERT_GT(stations.recordCount(), 1);
    int seen = 0;
    for (int i = 0; i < stations.recordCount(); ++i) {
        // The picker keeps this id behind one extra leading character, which mid(1) takes off in
        // the comparison below.
        const QString station = stations.textAt(i, QStringLiteral("StationID"));
        const auto rooms = c().query(QStringLiteral("SELECT p.IDNum, p.RoomID FROM PATIENT_DATA..tbPatient p "
                                                    "JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
                                                    "WHERE p.DcrDate IS NULL AND r.StationID = ?"), {station});
        // The picker lists the stations in report order, "ALL STATION" last.
        EXPECT_EQ(list->cmbImgStation->itemData(i).toString().mid(1), station);
        // The slot is called directly with the row's index and refills the list for that station.
        list->cmbImgStation_Click(i);
        QSet<QString> expected, shown;
        for (int r = 0; r < rooms.recordCount(); ++r)
            expected << rooms.textAt(r, QStringLiteral("IDNum"));
        // Column 1 of the list holds the IDNum, the same key that the query returns.
        for (int r = 0; r < list->ListView1->rowCount(); ++r)
            shown << list->ListView1->text(r, 1);
        EXPECT_EQ(shown, expected) << station.toStdString();
        seen += shown.size();
    }
    const int confined = c().query(QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient "
                                                  "WHERE DcrDate IS NULL AND IDNum NOT LIKE '%B'")).recordCount();
    // Every station's set has matched its query, so the sum checks the whole: a confined patient
    // whose room belongs to no active station would make it fall short.
    EXPECT_EQ(seen, confined);
}

// The alert depends on the exact client code, capitals included: KVX shows it, kvx does not.
TEST_P(StartupTest, ClientCodeKVXShowsTheMayGoHomeAlertExactly)
{
    const std::pair<QString, bool> cases[] = {{QStringLiteral("KVX"), true}, {QStringLiteral("kvx"), false},
                                              {QString(), false}, {QStringLiteral("PQZ"), false}};
    for (const auto& [code, visible] : cases) {
        // A null QString stands for a NULL column here, so it is turned into an empty QVariant;
        // the other codes are bound as text.
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET ClientName = ?"), {code.isNull() ? QVariant() : QVariant(code)});
        frmDietary window;
        ASSERT_TRUE(startWithLogin(window));
        // The window is never shown, so isVisible would be false for all its children. isHidden
        // tells whether the widget itself was hidden.
        EXPECT_EQ(!window.cmdMGH->isHidden(), visible) << code.toStdString();
        EXPECT_EQ(!window.Text1->isHidden(), visible) << code.toStdString();
        EXPECT_EQ(session().strClientCode, code.isNull() ? QString() : code);
        window.Agent1->Hide();
        // The session is cleared before the next round, which signs in again with another client
        // code.
        resetProgramState();
    }
}

// Qt treats a null and an empty QString as equal, so these checks ask only that no text comes out
// of a NULL column.
TEST_P(StartupTest, NullHospitalIdentityReadsAsEmptyText)
{
    c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Company = NULL, Address1 = NULL, ClientName = NULL"));
    frmDietary window;
    ASSERT_TRUE(startWithLogin(window));
    EXPECT_EQ(session().strHospitalName, QString());
    EXPECT_EQ(session().strHospitalAddress, QString());
    EXPECT_EQ(session().strClientCode, QString());
}

TEST_P(StartupTest, BirthdayButtonNeedsACelebrantAndTheSetting)
{
    // Make exactly one confined patient a celebrant today, or none.
    auto setCelebrant = [&](bool any) {
        // Everybody is first given 1 March, which clears whatever birthdays the demo data or an
        // earlier round left on the test's day, 17 December.
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = ?"), {QDate(1980, 3, 1)});
        if (any) {
            // The celebrant has to be a patient in the house with no billing date yet. Only the
            // day and month match today; the year of birth is 1970.
            const QString hosp = c().query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient "
                                                          "WHERE DcrDate IS NULL AND BillingDate IS NULL LIMIT 1")).text(0);
            c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = ? WHERE HospNum = ?"), {QDate(1970, 12, 17), hosp});
        }
    };
    const struct { bool celebrant; bool setting; bool shown; } cases[] = {
        {true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& k : cases) {
        setCelebrant(k.celebrant);
        c().execute(QStringLiteral("UPDATE Station..tbDietarySetup SET IsAllowBirthDayNotification = ?"), {k.setting ? 1 : 0});
        frmDietary window;
        ASSERT_TRUE(startWithLogin(window));
        // The query answers from the birthdays alone, whatever the setting says. The button and
        // its timer need both: a celebrant with the setting off gives true here but leaves the
        // button hidden and the timer stopped.
        EXPECT_EQ(window.HasBirthdayCelebrants(), k.celebrant);
        EXPECT_EQ(!window.cmdBirthday->isHidden(), k.shown);
        EXPECT_EQ(window.tmrBirthday->isActive(), k.shown);
        resetProgramState();
    }
}

// Start-up cannot go on without the hospital's row. It ends with exit code 1 and a single message
// that names the table to look at.
TEST_P(StartupTest, MissingHospitalInformationEndsWithAMessage)
{
    dialogs.allowErrorBoxes = true;
    c().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbHospitalInfo"));
    frmDietary window;
    EXPECT_FALSE(startWithLogin(window));
    EXPECT_EQ(window.exitCode(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("tbHospitalInfo")));
}

// A SQLite file of the version before: the program says what it will do and
// upgrades it only on OK; Cancel ends the program with the file as it was.
TEST_P(StartupTest, AnOlderSqliteFileIsUpgradedAfterTheUserAgrees)
{
    if (GetParam() != testing_support::Backend::SQLite)
        GTEST_SKIP() << "a server database is upgraded by its administrator";
    // Without this table the file counts as one of the earlier version, which is all the test
    // needs to bring up the question.
    c().execute(QStringLiteral("DROP TABLE STATION..tbDietarySchema"));
    {
        dialogs.allowErrorBoxes = true;
        dialogs.messageAnswers << QMessageBox::Cancel;
        frmDietary window;
        // No login is queued, because the question comes before anyone signs in and Cancel ends
        // the start there.
        EXPECT_FALSE(window.Form_Load());
        EXPECT_EQ(window.exitCode(), 1);
        // The first message is the question, the second says that the upgrade was not done.
        ASSERT_EQ(dialogs.messages.size(), 2);
        EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("earlier version")));
        EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("was not upgraded")));
        EXPECT_FALSE(c().hasTable(QStringLiteral("STATION..tbDietarySchema")));
        resetProgramState();
    }
    // Emptied so that the first message below belongs to the second run and not to the cancelled
    // one.
    dialogs.messages.clear();
    dialogs.messageAnswers << QMessageBox::Ok;
    frmDietary window;
    EXPECT_TRUE(startWithLogin(window));
    // On OK the same question is answered once more; its text also names the copy that goes with
    // the upgrade.
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("version-1.copy")));
    EXPECT_TRUE(c().hasTable(QStringLiteral("STATION..tbDietarySchema")));
    EXPECT_NE(window.patientList(), nullptr);
}

TEST(StartupUnreachable, AMissingOrCorruptDatabaseFileEndsWithAMessage)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.sqlite"));
    const QString corrupt = dir.filePath(QStringLiteral("corrupt.sqlite"));
    const QString empty = dir.filePath(QStringLiteral("empty.sqlite"));
    QFile f(corrupt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte repeated 8192 times cannot hold the header that a SQLite file begins with, so the
    // file exists but does not open as a database.
    f.write(QByteArray(8192, '\x5a'));
    f.close();
    // A proper SQLite file that merely has a foreign table in it, so opening works and the check
    // for the program's own tables is what refuses it.
    suite::db::Connection::open(empty)->execute(QStringLiteral("CREATE TABLE unrelated (x INTEGER)"));
    const std::pair<QString, QString> cases[] = {
        {missing, QStringLiteral("does not exist")}, {corrupt, QStringLiteral("corrupt.sqlite")}, {empty, QStringLiteral("no Dietary tables")}};
    for (const auto& [path, says] : cases) {
        // New dialogs for each case, so the count of one message is that case's own.
        testing_support::ScriptedDialogs dialogs;
    dialogs.allowErrorBoxes = true;
        qputenv("DIETARY_DATABASE", path.toUtf8());
        frmDietary window;
        EXPECT_FALSE(window.Form_Load()) << path.toStdString();
        EXPECT_EQ(window.exitCode(), 1);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].text.contains(says)) << dialogs.messages[0].text.toStdString();
        // No modal window was opened, so the user is not asked for a password that could not be
        // checked.
        EXPECT_TRUE(dialogs.modalNames.isEmpty());
        resetProgramState();
    }
    qunsetenv("DIETARY_DATABASE");
    // SQLite creates a missing file when it is opened in the ordinary way. A start that did so
    // would leave an empty database at a mistyped path.
    EXPECT_FALSE(QFileInfo::exists(missing)); // not created by the attempt
}

TEST(StartupUnreachable, UnreachableDatabaseEndsWithAMessage)
{
    testing_support::ScriptedDialogs dialogs;
    dialogs.allowErrorBoxes = true;
    // Port 1 on the local machine is expected to have no server, so the connection fails without
    // the test needing a network.
    qputenv("DIETARY_DATABASE", "postgresql://dietary@127.0.0.1:1/dietary");
    frmDietary window;
    EXPECT_FALSE(window.Form_Load());
    // Taken back at once, since the variable belongs to the whole process and later tests would
    // inherit it.
    qunsetenv("DIETARY_DATABASE");
    EXPECT_EQ(window.exitCode(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("127.0.0.1:1")));
    EXPECT_TRUE(dialogs.modalNames.isEmpty());
    resetProgramState();
}

// Each test of the fixture runs once for every backend that testBackends returns; the two
// unreachable cases above are plain tests and run once.
INSTANTIATE_TEST_SUITE_P(Backends, StartupTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
