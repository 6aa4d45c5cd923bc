// The main window's monitors: polling timers that watch the shared database
// for other departments' work, the blinking alert buttons, the MGH marquee and
// the assistant characters' announcements.
#include "app/frmDietary.h"
#include "app/MonitorQueries.h"
#include "core/AppErrors.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Polling.h"
#include "core/Program.h"
#include "core/Session.h"
#include "suite/agent/AgentCharacter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace dietary;
namespace monitors = app::monitors;

namespace {

const QString kDischargeNoticeLine = QStringLiteral("You have discharge notice.");
const QString kDietUpdatesLine = QStringLiteral("There Are List Of Patients With Updated Diets.");
const QString kMarqueeText = QStringLiteral("There are Patients for MGH.");

// The desktop colour the doctors'-meal button alternates with.
const QColor kDesktopColour(58, 110, 165);

} // namespace

// Creates the timers as children of the window, which deletes them with itself, and wires them
// last, because connectMonitors needs the timer pointers to be set.
void frmDietary::buildTimers()
{
    auto make = [this](const char* name, int interval, bool running) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        if (running)
            t->start();
        return t;
    };
    // Timers that the load step disables before anything can fire stay off
    // until it starts them; tmrPeedy has no interval and never fires.
    Timer1 = make("Timer1", 10000, false);
    Timer2 = make("Timer2", 250, false);
    Timer3 = make("Timer3", 1000, true);
    Timer4 = make("Timer4", 15000, false);
    Timer5 = make("Timer5", 250, true);
    Timer6 = make("Timer6", 20000, false);
    tmrNotice = make("tmrNotice", 60000, false);
    tmrMerlin = make("tmrMerlin", 15000, false);
    tmrPeedy = make("tmrPeedy", 0, false);
    // startUp does not stop tmrLight or tmrCensus, so these two run from here on, through the
    // sign-in as well.
    tmrLight = make("tmrLight", 50, true);
    tmrCensus = make("tmrCensus", 60000, true);
    tmrBirthday = make("tmrBirthday", 1000, false);
    tmrBirthday1 = make("tmrBirthday1", 1000, false);
    connectMonitors();
}

// Button clicks and character double-clicks go through guarded under a handler name. The timer
// slots are connected directly, so the polling ones rely on poll to catch a DbError.
void frmDietary::connectMonitors()
{
    connect(Timer1, &QTimer::timeout, this, &frmDietary::checkPendingRequests);
    connect(Timer2, &QTimer::timeout, this, &frmDietary::blinkPendingButton);
    connect(Timer3, &QTimer::timeout, this, &frmDietary::blinkTransferButton);
    connect(Timer4, &QTimer::timeout, this, &frmDietary::checkRoomTransfers);
    connect(Timer5, &QTimer::timeout, this, &frmDietary::blinkDoctorMealButton);
    connect(Timer6, &QTimer::timeout, this, &frmDietary::checkDoctorMeals);
    connect(tmrNotice, &QTimer::timeout, this, &frmDietary::checkDischargeNotices);
    connect(tmrMerlin, &QTimer::timeout, this, &frmDietary::remindDischargeNotices);
    connect(tmrLight, &QTimer::timeout, this, &frmDietary::scrollMghNotice);
    connect(tmrCensus, &QTimer::timeout, this, &frmDietary::stopCensusTimer);
    connect(tmrBirthday, &QTimer::timeout, this, &frmDietary::flashBirthdayYellow);
    connect(tmrBirthday1, &QTimer::timeout, this, &frmDietary::flashBirthdayRed);

    connect(cmdpending, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("cmdpending_Click"), [this] { ChangeOfDiet(); }); });
    connect(cmdDoctorMeal, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("cmdDoctorMeal_Click"), [this] { showForm(forms::frmDoctorMeal); }); });
    connect(cmdTransfer, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("cmdTransfer_Click"), [this] { PrintTransferSummary(); }); });
    connect(cmdMGH, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("cmdMGH_Click"), [this] { showForm(forms::frmMGHList); }); });
    connect(cmdBirthday, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("cmdBirthday_Click"), [this] { PrintBirthdayReport(); }); });
    connect(Agent1, &suite::agent::AgentCharacter::DblClick, this, [this] {
        // The double-click counts only while the expected character is the one loaded.
        if (Agent1->characterId() == QLatin1String("merlin"))
            guarded(QStringLiteral("Agent1_DblClick"), [this] { DischargeNotice(); });
    });
    connect(Agent2, &suite::agent::AgentCharacter::DblClick, this, [this] {
        if (Agent2->characterId() == QLatin1String("peedy"))
            guarded(QStringLiteral("Agent2_DblClick"), [this] { ChangeOfDiet(); });
    });
}

// At the end of start-up: the first ticks, then the polling.
void frmDietary::startMonitors()
{
    // The blink starts first so that the check on the next line can settle it: showAlert stops
    // Timer2 again when nothing is pending.
    Timer2->start();
    // Checking at once shows waiting work straight away instead of after the first full interval.
    checkPendingRequests();
    checkDoctorMeals();
    checkRoomTransfers();
    // checkPendingRequests has already started Timer1 with the 10 s set in buildTimers; from here
    // it polls every 20 s.
    Timer1->setInterval(20000);
    Timer1->start();
    Timer4->start();
    Timer6->setInterval(20000);
    checkDischargeNotices();
}

// Halts the polling of diet requests and doctors' meals only; the blinking, room transfers and
// discharge notices have timers of their own. RestartMonitors is the counterpart, and also undoes
// the busy pointer.
void frmDietary::StopMonitors()
{
    setBusyPointer(true);
    Timer1->stop();
    Timer6->stop();
}

// Both checks run at once, so the buttons catch up with what changed during the pause.
void frmDietary::RestartMonitors()
{
    setBusyPointer(false);
    Timer1->start();
    checkPendingRequests();
    Timer6->start();
    checkDoctorMeals();
}

// Keeps the button and its blink timer in step. It may be called on every poll, because
// setTimerEnabled does not disturb a blink that is already running.
void frmDietary::showAlert(QPushButton* button, QTimer* blink, const monitors::Alert& alert)
{
    setTimerEnabled(blink, alert.shown);
    button->setVisible(alert.shown);
}

// QTimer::start on a running timer begins the interval anew. checkPendingRequests enables the 60 s
// tmrNotice about every 20 s, so a plain start there would keep pushing the notice check back and
// it would never come due.
void frmDietary::setTimerEnabled(QTimer* timer, bool enabled)
{
    // Enabling a running timer leaves its count-down as it is.
    if (!enabled)
        timer->stop();
    else if (!timer->isActive())
        timer->start();
}

// The ticks query only for a signed-in user: not while the stand-by lock is
// up, nor while a new login is under way.
bool frmDietary::monitorsMayQuery() const { return !m_standByLocked && mayPoll() && session().dbMainConnection; }

// A failed poll is told once per outage (with the patient list's refresh);
// the monitors keep polling quietly and the alerts come back by themselves
// once the database answers again.
void frmDietary::monitorFailed(const QString& monitor, const QString& description)
{
    // Remembering the monitor makes its next poll try a reconnect first.
    m_failingMonitors.insert(monitor);
    pollFailed(QStringLiteral("frmDietary.") + monitor, description, QStringLiteral("frmDietary.") + monitor, 20);
}

void frmDietary::monitorSucceeded(const QString& monitor)
{
    m_failingMonitors.remove(monitor);
    // Uses the same key as monitorFailed, so that the success ends the outage recorded under it.
    // It is called after each good poll, not only after a failure.
    pollSucceeded(QStringLiteral("frmDietary.") + monitor);
}

// Returns the colour last given to setBackColor, or an invalid QColor if none was set; it does not
// read the style sheet.
QColor frmDietary::backColor(const QWidget* button) { return button->property("backColor").value<QColor>(); }

void frmDietary::setBackColor(QWidget* button, const QColor& colour)
{
    // The style is saved once, without its background, and each colour is appended to that base,
    // so the sheet does not grow with every blink. For example, "color: red; background-color:
    // blue;" is kept as "color: red; ". A style sheet set on the button later is overwritten at
    // the next colour change.
    if (!button->property("baseStyle").isValid()) {
        QString base = button->styleSheet();
        base.remove(QRegularExpression(QStringLiteral("background-color:[^;]*;?")));
        button->setProperty("baseStyle", base);
    }
    button->setProperty("backColor", colour);
    button->setStyleSheet(button->property("baseStyle").toString()
                          + QStringLiteral(" background-color: rgb(%1,%2,%3);").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
}

// Runs one monitor's reading and painting under the shared rules for sign-in, reconnecting and
// reporting. The bodies query before they touch a widget, so a failed query leaves the alerts as
// they were.
void frmDietary::poll(const QString& monitor, const suite::db::ConnectionPtr& connection,
                      const std::function<void(suite::db::Connection&)>& body)
{
    // A skipped poll counts as neither success nor failure, so a recorded outage stays recorded.
    if (!monitorsMayQuery() || !connection)
        return;
    try {
        // Only a monitor whose last poll failed tries to reconnect. This sits inside the try, so a
        // DbError from the reconnect is handled like one from the query.
        if (m_failingMonitors.contains(monitor))
            connection->reconnectIfBroken();
        body(*connection);
        monitorSucceeded(monitor);
    } catch (const suite::db::DbError& e) {
        monitorFailed(monitor, e.description());
    }
}

// Pending change-of-diet requests.
void frmDietary::checkPendingRequests()
{
    // With the timer stopped during the check, the next interval counts from the end of the work,
    // and a slow query cannot be followed at once by another tick.
    Timer1->stop();
    poll(QStringLiteral("checkPendingRequests"), session().dbMainConnection, [this](suite::db::Connection& c) {
        const auto state = monitors::pendingRequestsState(monitors::pendingDietRequests(c),
                                                          dietary::session().settings.IsAllowShowAgentDietUpdate);
        // The announcement is repeated at each check for as long as requests are pending and the
        // setting allows it.
        if (state.announce)
            AnnounceDietUpdates();
        showAlert(cmdpending, Timer2, state.button);
        if (state.hideCharacter)
            Agent2->Hide();
    });
    // These lines stand outside the poll body so that polling goes on after a skipped or failed
    // check.
    Timer1->start();
    setTimerEnabled(tmrNotice, true);
    // Uses the count from the last successful discharge check; nothing is read for it here.
    setTimerEnabled(tmrMerlin, m_noticeCount > 0);
}

// Room transfers.
void frmDietary::checkRoomTransfers()
{
    poll(QStringLiteral("checkRoomTransfers"), session().dbMainConnection, [this](suite::db::Connection& c) {
        showAlert(cmdTransfer, Timer3, monitors::roomTransferState(monitors::anyRoomTransfer(c)));
    });
}

// Pending doctors' meals.
void frmDietary::checkDoctorMeals()
{
    // Before a user object exists the connection is null, and poll then returns without doing
    // anything.
    const auto connection = session().objCurrentUser ? session().objCurrentUser->SQLConnection() : nullptr;
    poll(QStringLiteral("checkDoctorMeals"), connection, [this](suite::db::Connection& c) {
        showAlert(cmdDoctorMeal, Timer5, monitors::doctorMealState(monitors::pendingDoctorMeals(c)));
    });
}

// Discharge notices.
void frmDietary::checkDischargeNotices()
{
    tmrNotice->stop();
    const auto connection = session().objCurrentUser ? session().objCurrentUser->SQLConnection() : nullptr;
    poll(QStringLiteral("checkDischargeNotices"), connection, [this](suite::db::Connection& c) {
        // Kept in a member because checkPendingRequests also decides by it whether the reminders
        // run. If the query throws, the earlier count stands.
        m_noticeCount = monitors::dischargeNotices(c);
        const auto state = monitors::dischargeNoticeState(m_noticeCount);
        // Stopping and starting again gives the reminder a full 15 s after this announcement. With
        // 2 notices the line is spoken now, then again after about 15, 30 and 45 s, until the next
        // check at about 60 s.
        tmrMerlin->stop();
        if (state.announce) {
            AnnounceDischargeNotice();
            tmrMerlin->start();
        }
        if (state.hideCharacter)
            Agent1->Hide();
    });
    tmrNotice->start();
    // This check and checkPendingRequests each make sure the other's timer is running.
    setTimerEnabled(Timer1, true);
    setTimerEnabled(tmrMerlin, m_noticeCount > 0);
}

void frmDietary::RefreshPendingAlert()
{
    // Passing false and taking only the button updates the alert without calling or hiding the
    // character.
    poll(QStringLiteral("RefreshPendingAlert"), session().dbMainConnection, [this](suite::db::Connection& c) {
        showAlert(cmdpending, Timer2, monitors::pendingRequestsState(monitors::pendingDietRequests(c), false).button);
    });
}

void frmDietary::AnnounceDischargeNotice()
{
    Agent1->Show();
    Agent1->Speak(kDischargeNoticeLine);
}

void frmDietary::AnnounceDietUpdates()
{
    Agent2->Show();
    Agent2->MoveTo(20, 380);
    Agent2->Speak(kDietUpdatesLine);
    Agent2->setBalloonVisible(false); // once the line is said, the balloon goes
}

// Repeats the line without a query; it relies on the checks to stop tmrMerlin once the count is
// zero.
void frmDietary::remindDischargeNotices() { AnnounceDischargeNotice(); }

// Blink ticks: the flag on shows the first colour, off the second; then it
// flips.
void frmDietary::blinkPendingButton()
{
    setBackColor(cmdpending, m_blink2 ? QColor(255, 255, 192) : QColor(64, 64, 0));
    // The flag is not reset when the alert hides, so a returning alert begins with whichever
    // colour was next.
    m_blink2 = !m_blink2;
}

void frmDietary::blinkTransferButton()
{
    setBackColor(cmdTransfer, m_blink3 ? QColor(255, 255, 192) : QColor(192, 192, 255));
    m_blink3 = !m_blink3;
}

void frmDietary::blinkDoctorMealButton()
{
    setBackColor(cmdDoctorMeal, m_blink5 ? QColor(224, 224, 224) : kDesktopColour);
    m_blink5 = !m_blink5;
}

// The MGH marquee: "", "T", "Th", ... the full text, held one tick, again.
void frmDietary::scrollMghNotice()
{
    // The text has 27 characters. At position 28 this tick only resets the position, which holds
    // the full text for one more tick; the next shows "T". A round is therefore 28 ticks of 50 ms,
    // about 1.4 s.
    if (m_lightPos > kMarqueeText.size()) {
        m_lightPos = 1;
        return;
    }
    Text1->setText(kMarqueeText.left(m_lightPos));
    ++m_lightPos;
}

// Stops its own timer at the first tick, so tmrCensus fires once, a minute after it was created.
void frmDietary::stopCensusTimer() { tmrCensus->stop(); }

void frmDietary::flashBirthdayYellow() { setBackColor(cmdBirthday, QColor(255, 255, 128)); }
void frmDietary::flashBirthdayRed() { setBackColor(cmdBirthday, QColor(255, 128, 128)); }

// Starts a full interval without checking now, unlike resumeDoctorMealMonitor, which also checks
// at once.
void frmDietary::resumePendingMonitor() { Timer1->start(); }

void frmDietary::resumeDoctorMealMonitor()
{
    Timer6->start();
    checkDoctorMeals();
}
