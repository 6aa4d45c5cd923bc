/*
 * Drives the main window's monitor ticks by calling them directly instead of waiting for their
 * timers, then reads which buttons, timers and agents each tick switched on or off. A case puts
 * rows into tables the set-up has emptied, calls a tick, and checks the result. Later steps in a
 * case build on the rows and window state left by earlier ones, so their order matters. The blink
 * and marquee cases need no rows, as those ticks only step through colours or text. The last case
 * leaves the window alone and checks the demo data itself.
 */
#include "MainWindowFixture.h"

#include "core/Session.h"
#include "diet/frmDoctorMeal.h"
#include "suite/agent/AgentCharacter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include "core/procedures/CoreProcedures.h"

using namespace dietary;

namespace {

// Each tick against a pinned database state: the demo hospital with the
// monitored tables emptied, then the rows a case needs.
class Monitors : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the deletes and the agent calls below use what it
        // prepares.
        MainWindowFixture::SetUp();
        // The demo hospital holds pending rows for each alert, as the last case checks, so a tick
        // could not count zero unless these tables were emptied.
        for (const char* table : {"STATION..tbDietCommunication", "STATION..tbRoomTransfer", "STATION..tbDischargeNotice",
                                  "STATION..tbDoctorMeal"})
            c().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        // The cases read Agent1 for discharge notices and Agent2 for updated diets.
        window->Agent1->Load(QStringLiteral("merlin"), QString());
        window->Agent2->Load(QStringLiteral("peedy"), QString());
    }

    // The status is a variant so that a case can pass a default QVariant for a NULL status as well
    // as a letter such as Y or R.
    void addRequest(const QVariant& status)
    {
        c().execute(QStringLiteral("INSERT INTO STATION..tbDietCommunication (IdNum, TransDate, DietID, Status) VALUES ('1', ?, 'REG', ?)"),
                    {QDateTime(today, QTime(8, 0)), status});
    }
    // The day is a parameter because the transfer tick counts by date: a row of yesterday must not
    // raise the alert.
    void addTransfer(const QDate& day)
    {
        c().execute(QStringLiteral("INSERT INTO STATION..tbRoomTransfer (IdNum, FromRoomID, ToRoomID, TransferDate) VALUES ('1', 'A', 'B', ?)"),
                    {QDateTime(day, QTime(6, 40))});
    }
    // All meals belong to patient 1, so the callers tell them apart by sequence number.
    void addMeal(int sequence, const QVariant& status)
    {
        c().execute(QStringLiteral("INSERT INTO STATION..tbDoctorMeal (IDNum, SequenceNum, Status) VALUES ('1', ?, ?)"), {sequence, status});
    }
    // A notice waits as long as ClearDate is NULL. A cleared one gets 8:00, half an hour after its
    // notice time.
    void addNotice(bool cleared)
    {
        c().execute(QStringLiteral("INSERT INTO STATION..tbDischargeNotice (IdNum, NoticeDate, ClearDate) VALUES ('1', ?, ?)"),
                    {QDateTime(today, QTime(7, 30)), cleared ? QVariant(QDateTime(today, QTime(8, 0))) : QVariant()});
    }
};

// Walks one window through none pending, pending with the setting off, pending with it on, and
// none again. Statuses Y and R do not count as pending.
TEST_P(Monitors, PendingRequestsShowTheBlinkingButtonAndPeedyWhenTheSettingIsOn)
{
    // Visible at design, hidden by a tick that counts none.
    ASSERT_FALSE(window->cmdpending->isHidden());
    addRequest(QStringLiteral("Y"));
    addRequest(QStringLiteral("R"));
    window->checkPendingRequests();
    // isHidden tells whether the button itself was hidden, so the check does not depend on the
    // window being on screen.
    EXPECT_TRUE(window->cmdpending->isHidden());
    EXPECT_FALSE(window->Timer2->isActive());
    // Timer1 and tmrNotice do the polling and must keep running when nothing is pending. Timer2
    // goes on and off with the button.
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_TRUE(window->tmrNotice->isActive());
    EXPECT_FALSE(window->tmrMerlin->isActive());

    addRequest(QVariant());
    window->checkPendingRequests();
    EXPECT_FALSE(window->cmdpending->isHidden());
    EXPECT_TRUE(window->Timer2->isActive());
    EXPECT_FALSE(window->Agent2->isShown()); // setting off: no announcement

    // The tick reads the setting when it runs, so switching it on here is enough for the next call
    // to announce.
    dietary::session().settings.IsAllowShowAgentDietUpdate = true;
    addRequest(QString());
    window->checkPendingRequests();
    EXPECT_TRUE(window->Agent2->isShown());
    EXPECT_EQ(window->Agent2->lastSpoken(), QStringLiteral("There Are List Of Patients With Updated Diets."));

    c().execute(QStringLiteral("UPDATE STATION..tbDietCommunication SET Status = 'Y'"));
    // RefreshPendingAlert recounts and updates the button and its timer. The agent is checked only
    // after the full tick that follows.
    window->RefreshPendingAlert();
    EXPECT_TRUE(window->cmdpending->isHidden());
    EXPECT_FALSE(window->Timer2->isActive());
    window->checkPendingRequests();
    EXPECT_FALSE(window->Agent2->isShown());
}

TEST_P(Monitors, RoomTransfersOfTodayShowTheTransferButton)
{
    addTransfer(today.addDays(-1));
    window->checkRoomTransfers();
    EXPECT_TRUE(window->cmdTransfer->isHidden());
    EXPECT_FALSE(window->Timer3->isActive());
    // With yesterday's row still in the table, the row of today at 6:40 is what turns the alert
    // on.
    addTransfer(today);
    window->checkRoomTransfers();
    EXPECT_FALSE(window->cmdTransfer->isHidden());
    EXPECT_TRUE(window->Timer3->isActive());
}

TEST_P(Monitors, PendingDoctorsMealsShowTheirButtonWithoutStartingTheirOwnTimer)
{
    // Statuses V and C both count as handled, so these two meals leave the button hidden.
    addMeal(1, QStringLiteral("V"));
    addMeal(2, QStringLiteral("C"));
    window->checkDoctorMeals();
    EXPECT_TRUE(window->cmdDoctorMeal->isHidden());
    EXPECT_FALSE(window->Timer5->isActive());
    addMeal(3, QString());
    window->checkDoctorMeals();
    EXPECT_FALSE(window->cmdDoctorMeal->isHidden());
    EXPECT_TRUE(window->Timer5->isActive());
    // Timer6 is not started by the tick. Processing a meal from the list or RestartMonitors starts
    // it, as other cases show.
    EXPECT_FALSE(window->Timer6->isActive());
}

// Each meal processed from the list starts the meal monitor and counts again,
// so the alert goes once the last pending meal is done.
TEST_P(Monitors, ProcessingTheLastDoctorsMealStopsTheAlertAndStartsTheMealMonitor)
{
    addMeal(1, QVariant());
    window->checkDoctorMeals();
    ASSERT_FALSE(window->cmdDoctorMeal->isHidden());
    ASSERT_FALSE(window->Timer6->isActive());

    // The list already has its row right after construction, so it has to be created after the
    // meal was added.
    frmDoctorMeal list;
    ASSERT_EQ(list.lvwRequest->topLevelItemCount(), 1);
    // ProcessSelectedMeal works on the current item, so one must be set first.
    list.lvwRequest->setCurrentItem(list.lvwRequest->topLevelItem(0));
    // Answers the modal dialog that processing opens. It must be queued before the call, and it
    // changes the row itself, so the recount after the dialog finds no pending meal.
    dialogs.modalHandlers << [this](QDialog*) {
        c().execute(QStringLiteral("UPDATE STATION..tbDoctorMeal SET Status = 'V'")); // verified
        return int(QDialog::Accepted);
    };
    list.ProcessSelectedMeal();
    EXPECT_TRUE(window->Timer6->isActive());
    EXPECT_TRUE(window->cmdDoctorMeal->isHidden());
    EXPECT_EQ(list.lvwRequest->topLevelItemCount(), 0);
}

TEST_P(Monitors, DischargeNoticesMakeMerlinSpeakUntilNoneIsLeft)
{
    // A notice with a ClearDate is not waiting, so Merlin stays away while tmrNotice goes on
    // polling.
    addNotice(true);
    window->checkDischargeNotices();
    EXPECT_FALSE(window->Agent1->isShown());
    EXPECT_FALSE(window->tmrMerlin->isActive());
    EXPECT_TRUE(window->tmrNotice->isActive());

    addNotice(false);
    window->checkDischargeNotices();
    EXPECT_TRUE(window->Agent1->isShown());
    EXPECT_EQ(window->Agent1->lastSpoken(), QStringLiteral("You have discharge notice."));
    EXPECT_TRUE(window->tmrMerlin->isActive());
    // The reminder timer fires every 15 seconds.
    EXPECT_EQ(window->tmrMerlin->interval(), 15000);
    // The pending-request tick keeps the reminder going while notices wait.
    window->tmrMerlin->stop();
    window->checkPendingRequests();
    EXPECT_TRUE(window->tmrMerlin->isActive());

    // Sets ClearDate on all notices, so the next tick counts none, hides Merlin and stops the
    // reminder.
    c().execute(QStringLiteral("UPDATE STATION..tbDischargeNotice SET ClearDate = ?"), {QDateTime(today, QTime(9, 0))});
    window->checkDischargeNotices();
    EXPECT_FALSE(window->Agent1->isShown());
    EXPECT_FALSE(window->tmrMerlin->isActive());
}

TEST_P(Monitors, BlinkFlagsStartOffSoTheFirstTickShowsTheSecondColour)
{
    struct Blink {
        std::function<void()> tick;
        QPushButton* button;
        // The names follow the flag, not the order seen: the first tick paints second, the next
        // one first.
        QColor first, second;
    };
    const QList<Blink> blinks{
        {[&] { window->blinkPendingButton(); }, window->cmdpending, QColor(255, 255, 192), QColor(64, 64, 0)},
        {[&] { window->blinkTransferButton(); }, window->cmdTransfer, QColor(255, 255, 192), QColor(192, 192, 255)},
        {[&] { window->blinkDoctorMealButton(); }, window->cmdDoctorMeal, QColor(224, 224, 224), QColor(58, 110, 165)},
    };
    // For cmdpending the three ticks give (64, 64, 0), (255, 255, 192) and (64, 64, 0) again. The
    // third shows that the flag flips back and does not stick.
    for (const Blink& b : blinks) {
        b.tick();
        EXPECT_EQ(frmDietary::backColor(b.button), b.second) << b.button->objectName().toStdString();
        b.tick();
        EXPECT_EQ(frmDietary::backColor(b.button), b.first) << b.button->objectName().toStdString();
        b.tick();
        EXPECT_EQ(frmDietary::backColor(b.button), b.second) << b.button->objectName().toStdString();
    }
    // The birthday button has one function per colour, so no flag decides what a call paints.
    window->flashBirthdayYellow();
    EXPECT_EQ(frmDietary::backColor(window->cmdBirthday), QColor(255, 255, 128));
    window->flashBirthdayRed();
    EXPECT_EQ(frmDietary::backColor(window->cmdBirthday), QColor(255, 128, 128));
}

TEST_P(Monitors, MarqueeGrowsLetterByLetterHoldsOneTickAndStartsAgain)
{
    const QString text = QStringLiteral("There are Patients for MGH.");
    QStringList shown;
    // The text has 27 letters. Call 0 shows nothing, calls 1 to 27 add a letter each, call 28
    // holds, and calls 29 and 30 begin the next round.
    for (int i = 0; i < 31; ++i) {
        window->scrollMghNotice();
        shown << window->Text1->text();
    }
    EXPECT_EQ(shown[0], QString());
    EXPECT_EQ(shown[1], QStringLiteral("T"));
    EXPECT_EQ(shown[2], QStringLiteral("Th"));
    EXPECT_EQ(shown[27], text);
    EXPECT_EQ(shown[28], text); // held one more tick
    // The new round starts at the first letter; the blank of call 0 does not come back.
    EXPECT_EQ(shown[29], QStringLiteral("T"));
    EXPECT_EQ(shown[30], QStringLiteral("Th"));
    EXPECT_EQ(window->tmrLight->interval(), 50);
}

TEST_P(Monitors, RefreshListRunsTheFourTicksAndTheToolbarPauseRestartsTheMealPolling)
{
    // One waiting row for each of the four ticks, so each has something to show after the refresh.
    addRequest(QVariant());
    addMeal(1, QVariant());
    addTransfer(today);
    addNotice(false);
    // The button is visible at design, so it is hidden first; otherwise seeing it later would
    // prove nothing.
    window->cmdpending->hide();
    action(QStringLiteral("mnuRefresh"))->trigger();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(window->cmdpending->isHidden());
    EXPECT_FALSE(window->cmdDoctorMeal->isHidden());
    EXPECT_FALSE(window->cmdTransfer->isHidden());
    EXPECT_TRUE(window->Agent1->isShown());
    EXPECT_FALSE(window->Timer6->isActive()); // its tick ran; it does not poll yet

    window->StopMonitors();
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_FALSE(window->Timer6->isActive());
    // The meal is handled while the monitors are stopped. The button can then only disappear if
    // RestartMonitors also runs the meal tick, not just starts its timer.
    c().execute(QStringLiteral("UPDATE STATION..tbDoctorMeal SET Status = 'V'"));
    window->RestartMonitors();
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_TRUE(window->Timer6->isActive());
    EXPECT_TRUE(window->cmdDoctorMeal->isHidden());
}

TEST_P(Monitors, AFailingTickToldOnceThenQuietAndRecoversByItself)
{
    dialogs.allowErrorBoxes = true;
    addRequest(QVariant());
    addMeal(1, QVariant());
    const bool pg = GetParam() == testing_support::Backend::PostgreSQL;
    // Renaming a table makes its queries fail but keeps its rows, so the alerts can return once it
    // is renamed back. PostgreSQL takes the schema only before the old name, while the other
    // backend has station__ as part of both names.
    const auto moveTable = [&](const char* from, const char* to) {
        c().execute(pg ? QStringLiteral("ALTER TABLE station.%1 RENAME TO %2").arg(QLatin1String(from), QLatin1String(to))
                       : QStringLiteral("ALTER TABLE station__%1 RENAME TO station__%2").arg(QLatin1String(from), QLatin1String(to)));
    };
    moveTable("tbdietcommunication", "tbdietcommunication_away");
    moveTable("tbdoctormeal", "tbdoctormeal_away");
    window->cmdpending->hide();
    // Fifteen failing calls over three ticks must give a single box, since they all belong to one
    // outage.
    for (int i = 0; i < 5; ++i) {
        window->checkPendingRequests();
        window->checkDoctorMeals();
        window->RefreshPendingAlert();
    }
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Application Error"));
    EXPECT_TRUE(window->Timer1->isActive()); // still polling
    // Each of the three functions is recorded under its own entry, although only two tables are
    // away.
    EXPECT_EQ(window->failingMonitors().size(), 3);

    moveTable("tbdietcommunication_away", "tbdietcommunication");
    moveTable("tbdoctormeal_away", "tbdoctormeal");
    // All three must read successfully before the set is empty and the outage is over.
    window->checkPendingRequests();
    window->checkDoctorMeals();
    window->RefreshPendingAlert();
    EXPECT_FALSE(window->cmdpending->isHidden());
    EXPECT_FALSE(window->cmdDoctorMeal->isHidden());
    EXPECT_TRUE(window->failingMonitors().isEmpty());
    // Recovery is silent: the count stays at the one box from before.
    EXPECT_EQ(dialogs.messages.size(), 1);

    // A new outage is told again.
    moveTable("tbdoctormeal", "tbdoctormeal_away");
    window->checkDoctorMeals();
    EXPECT_EQ(dialogs.messages.size(), 2);
    moveTable("tbdoctormeal_away", "tbdoctormeal");
}

TEST_P(Monitors, NoTickQueriesWhileNobodyIsSignedIn)
{
    addRequest(QVariant());
    addNotice(false);
    addMeal(1, QVariant());
    // A new login object that has not signed in yet (the unlock's first step).
    auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
    // The user object exists and has a connection but nobody has signed in, so a tick that only
    // tested for an object would query here.
    user->useConnection(db->connectionPtr());
    session().objCurrentUser = user;
    // Hidden by hand because it starts visible; it must stay hidden although a request is waiting.
    window->cmdpending->hide();
    window->checkPendingRequests();
    window->checkRoomTransfers();
    window->checkDoctorMeals();
    window->checkDischargeNotices();
    window->RefreshPendingAlert();
    EXPECT_TRUE(window->cmdpending->isHidden());
    EXPECT_TRUE(window->cmdDoctorMeal->isHidden());
    EXPECT_FALSE(window->Agent1->isShown());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The polling itself goes on, to pick up once someone signs in.
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_TRUE(window->tmrNotice->isActive());
}

TEST_P(Monitors, TheDemoHospitalMakesEveryAlertFire)
{
    // A demo database of its own, because the fixture has emptied the monitored tables in the
    // other one.
    auto demo = testing_support::TestDatabase::withDemo(GetParam(), today);
    auto& d = demo->connection();
    EXPECT_GT(station::spDiet_CountPendingDiet(d).value("RecCount").toInt(), 0);
    // This procedure returns the transfers themselves, not a count, so having any row is enough.
    EXPECT_FALSE(station::spDiet_GetRoomTransfer(d).isEmpty());
    EXPECT_GT(station::spDiet_LoadDischargeNoticeCount(d).value("RecCount").toInt(), 0);
    EXPECT_GT(d.query(QStringLiteral("SELECT COUNT(*) AS Pending FROM Station..tbDoctorMeal WHERE Status IS NULL OR Status = ''"))
                  .value("Pending").toInt(), 0);
}

// Runs each case once for every backend that testBackends returns.
INSTANTIATE_TEST_SUITE_P(Backends, Monitors, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
