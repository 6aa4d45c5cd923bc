/*
 * Drives the stand-by lock from the log-off menu to the next successful login and checks what
 * changes hands: user, rights, connection and monitors. The modal windows are answered from a
 * queue of handlers that is used up in the order they open, the lock first and then one login for
 * each Unlock click that gets that far. Handlers must therefore be queued before the menu action
 * is triggered. Other tests build the lock or the about window directly, without the menu.
 */
#include "MainWindowFixture.h"

#include "core/AppErrors.h"
#include "core/Module1.h"
#include "app/frmAbout.h"
#include "app/frmStandBy.h"
#include "suite/agent/AgentCharacter.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace dietary;

namespace {

class StandBy : public MainWindowFixture {
protected:
    // The base set-up comes first because it makes the database and the window used here.
    // DIETARY_DATABASE must name that same database, since an unlock reads the variable again and
    // signs in over a connection of its own.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        qputenv("DIETARY_DATABASE", db->target().toUtf8());
        Module1::Load_UserSetting(session().objCurrentUser->EmployeeCode()); // the dietitian's rights
        window->Agent1->Load(QStringLiteral("merlin"), QString());
    }

    // A modal handler for the stand-by window: clicks Unlock `clicks` times
    // (each answered by the next login handler) and reports how it closed.
    std::function<int(QDialog*)> pressUnlock(int clicks, std::function<void()> whileLocked = {})
    {
        // Both arguments are copied into the handler, which runs only when the lock opens.
        // Whatever whileLocked captures by reference must still exist then.
        return [clicks, whileLocked](QDialog* dialog) {
            if (whileLocked)
                whileLocked();
            auto* unlock = dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"));
            // The number of clicks is an upper limit. Once a login succeeds the loop stops, so a
            // spare click cannot open another login and use up a handler meant for something else.
            for (int i = 0; i < clicks && dialog->result() != QDialog::Accepted; ++i)
                unlock->click();
            return dialog->result();
        };
    }
    static std::function<int(QDialog*)> cancelLogin()
    {
        return [](QDialog* dialog) {
            dialog->reject();
            return int(QDialog::Rejected);
        };
    }
};

// Two cancelled logins and a good one, all within a single lock, followed by a check of everything
// the new user brings.
TEST_P(StandBy, UnlockByAnotherEmployeeBringsTheirNameRightsAndCode)
{
    const auto clerk = dbsetup::demoAccounts().at(1); // fewer rights
    const auto firstConnection = session().dbMainConnection;
    // The first user must have this button, or finding it disabled for the clerk later on would
    // prove nothing.
    ASSERT_TRUE(window->toolbarButton(QStringLiteral("bfr"))->isEnabled());
    c().execute(QStringLiteral("DELETE FROM STATION..tbDischargeNotice"));
    // With one notice for today waiting, a monitor that does run shows the character. Its absence
    // during the lock then means that the check was held back, not that there was nothing to
    // report.
    c().execute(QStringLiteral("INSERT INTO STATION..tbDischargeNotice (IdNum, NoticeDate) VALUES ('1', ?)"),
                {QDateTime(today, QTime(7, 0))});

    int maximisedAfterFailures = 0;
    // Three clicks for three logins: the two that are cancelled and the one that is answered with
    // the clerk's account.
    dialogs.modalHandlers << pressUnlock(3, [&] {
        // While the lock is up no tick reaches the database.
        window->checkDischargeNotices();
        EXPECT_FALSE(window->Agent1->isShown());
    });
    dialogs.modalHandlers << [&](QDialog* login) {
        window->checkDischargeNotices(); // during the new login: nobody is signed in
        EXPECT_FALSE(window->Agent1->isShown());
        return cancelLogin()(login);
    };
    // By the time this second login opens one attempt has failed, and the main window has to be
    // maximised again behind it.
    dialogs.modalHandlers << [&](QDialog* login) {
        maximisedAfterFailures += window->windowState().testFlag(Qt::WindowMaximized) ? 1 : 0;
        return cancelLogin()(login);
    };
    dialogs.modalHandlers << answerLogin(clerk.employeeCode, clerk.password);
    // The handlers run inside this call, so the lock has already closed when it returns.
    action(QStringLiteral("mnuLogoff"))->trigger();

    EXPECT_EQ(dialogs.modalNames,
              (QStringList{QStringLiteral("frmStandBy"), QStringLiteral("frmLogin"), QStringLiteral("frmLogin"), QStringLiteral("frmLogin")}));
    EXPECT_EQ(maximisedAfterFailures, 1);
    EXPECT_FALSE(window->isStandByLocked());
    ASSERT_EQ(session().objCurrentUser->EmployeeCode(), clerk.employeeCode);
    EXPECT_EQ(list->lblUserName->text(), Module1::GetEmployeeName(clerk.employeeCode));
    EXPECT_FALSE(list->lblUserName->text().isEmpty());
    // The clerk's rights at once.
    EXPECT_FALSE(window->toolbarButton(QStringLiteral("bfr"))->isEnabled());
    EXPECT_TRUE(window->toolbarButton(QStringLiteral("update"))->isEnabled());
    // The first login's connection stays the main connection.
    EXPECT_EQ(session().dbMainConnection, firstConnection);
    // The clerk works on a new connection of their own, while the session keeps the first one as
    // its main connection. Code that needs the current user's connection cannot take the main one
    // for it.
    EXPECT_NE(session().objCurrentUser->SQLConnection(), firstConnection);

    // The next saved row carries the clerk's code.
    SaveLog(QStringLiteral("H1"), QStringLiteral("1"), QStringLiteral("TEST"));
    // The remark searched for ends in a blank, which SQLite counts in a comparison by default,
    // although SaveLog is handed the text without one.
    const auto rs = c().query(QStringLiteral("SELECT UserID FROM PATIENT_DATA..tbAdmUpdateLog WHERE Remarks = 'TEST '"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("UserID")), clerk.employeeCode);

    // Monitors query again for the new user.
    window->checkDischargeNotices();
    // The same call and the same notice row as during the lock; only the signed-in user makes the
    // difference.
    EXPECT_TRUE(window->Agent1->isShown());
}

// Esc, closing the window and a cancelled login each leave the lock up. After the cancelled login
// the former user is no longer connected either, so nobody is signed in behind the lock.
TEST_P(StandBy, TheLockCannotBeLeftWithoutASuccessfulLogin)
{
    frmStandBy lock(window.get());
    EXPECT_EQ(lock.windowTitle(), QStringLiteral(" "));
    EXPECT_EQ(lock.cmdOK->text(), QStringLiteral("Unlock"));
    EXPECT_FALSE(lock.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    lock.show();
    lock.reject(); // Esc
    EXPECT_TRUE(lock.isVisible());
    lock.close();
    EXPECT_TRUE(lock.isVisible());
    dialogs.modalHandlers << cancelLogin();
    lock.cmdOK_Click();
    EXPECT_TRUE(lock.isVisible());
    EXPECT_FALSE(session().objCurrentUser->Connected());
    // The lock refuses both reject and close, so hiding it is how the test takes it down.
    lock.hide();
}

// Both clicks happen within the same lock: the first finds no database, the second finds it again.
// The login handler queued below must still be waiting after the first click.
TEST_P(StandBy, UnlockWithTheDatabaseAwaySaysSoAndWorksOnceItIsBack)
{
    const auto clerk = dbsetup::demoAccounts().at(1);
    qputenv("DIETARY_DATABASE", QDir(QDir::tempPath()).filePath(QStringLiteral("no-such-dietary.sqlite")).toUtf8());
    dialogs.modalHandlers << [&](QDialog* lock) {
        auto* unlock = lock->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        unlock->click();
        EXPECT_NE(lock->result(), QDialog::Accepted);
        EXPECT_EQ(dialogs.modalNames, QStringList{QStringLiteral("frmStandBy")}); // no login offered
        EXPECT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Nobody can sign in while the database cannot be reached")))
            << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("no-such-dietary.sqlite")));
        EXPECT_TRUE(window->isStandByLocked());
        // The variable is set back while the lock is still open, which shows that each click looks
        // for the database afresh and that no restart is needed.
        qputenv("DIETARY_DATABASE", db->target().toUtf8()); // back
        unlock->click();
        return lock->result();
    };
    dialogs.modalHandlers << answerLogin(clerk.employeeCode, clerk.password);
    action(QStringLiteral("mnuLogoff"))->trigger();
    EXPECT_FALSE(window->isStandByLocked());
    EXPECT_EQ(session().objCurrentUser->EmployeeCode(), clerk.employeeCode);
    // Still the one message from the first click; the successful unlock added none.
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_P(StandBy, AboutPanelScrollsUpAndReentersFromTheBottom)
{
    frmAbout about(window.get());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Nutrova"));
    // Widget sizes are in pixels but the scrolling is reckoned in twips, so both heights are
    // converted before they are compared.
    const int panel = about.Frame1->height() * frmAbout::kTwipsPerPixel;
    const int windowHeight = about.height() * frmAbout::kTwipsPerPixel;
    EXPECT_EQ(about.Frame1->x(), about.width() / 2 - about.Frame1->width() / 2);
    int previous = about.panelTopTwips();
    bool reentered = false;
    // The limit of 1000 steps turns a panel that never comes back into a failed check below
    // instead of an endless loop.
    for (int i = 0; i < 1000 && !reentered; ++i) {
        about.scrollPanel();
        const int top = about.panelTopTwips();
        // The panel moves up 25 twips a step, so a larger top can only mean that it came in again.
        // With a window 6000 twips high that top is 6000 - 1 - 25 = 5974.
        if (top > previous) {
            reentered = true;
            EXPECT_LT(previous, -panel);              // the whole panel had left at the top
            EXPECT_EQ(top, windowHeight - 1 - 25); // back at the bottom edge, one step up
        } else {
            EXPECT_EQ(top, previous - 25);
        }
        previous = top;
    }
    EXPECT_TRUE(reentered);
}

// What is under test is the window, not the backend: SQLite only.
// Nothing of the patients can be read while the lock is up: the patient list
// with its new-admission panel and every other window are hidden until
// someone signs in, who is then named in the footer.
TEST_P(StandBy, TheLockHidesThePatientsUntilSomeoneSignsIn)
{
    const auto clerk = dbsetup::demoAccounts().at(1);
    window->show();
    list->show();
    // A widget without a parent is a window of its own, so it stands for any other window left
    // open on a patient.
    QWidget lookingAtAPatient;
    lookingAtAPatient.show();
    // Starts as true so that the test also fails if the callback never runs during the lock.
    bool seen = true;
    dialogs.modalHandlers << pressUnlock(1, [&] {
        seen = list->isVisible() || lookingAtAPatient.isVisible() || window->centralWidget()->isVisible();
    });
    dialogs.modalHandlers << answerLogin(clerk.employeeCode, clerk.password);
    action(QStringLiteral("mnuLogoff"))->trigger();
    EXPECT_FALSE(seen);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(lookingAtAPatient.isVisible());
    EXPECT_TRUE(window->centralWidget()->isVisible());
    EXPECT_EQ(session().objCurrentUser->EmployeeCode(), clerk.employeeCode);
    EXPECT_EQ(list->lblUserName->text(), Module1::GetEmployeeName(clerk.employeeCode));
    window->hide();
}

INSTANTIATE_TEST_SUITE_P(Backends, StandBy, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);

} // namespace
