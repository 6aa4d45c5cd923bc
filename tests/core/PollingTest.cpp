// The rules every background tick shares: when it may query, and one error
// box per outage.
#include "CoreFixture.h"

#include "core/Polling.h"
#include "core/Shell.h"

using namespace dietary;
using testing_support::ScriptedDialogs;

namespace {

// Runs `whileOpen` the first time a box is shown, as a timer firing while
// the box waits for the user would.
class BoxWithTicks : public ScriptedDialogs {
public:
    std::function<void()> whileOpen;
    QMessageBox::StandardButton message(QWidget* parent, const suite::ui::MessageRequest& r) override
    {
        if (auto tick = std::exchange(whileOpen, nullptr))
            tick();
        return ScriptedDialogs::message(parent, r);
    }
};

struct LockedShell : Shell {
    bool locked = false;
    QWidget* mainWidget() override { return nullptr; }
    void setToolbarButtonEnabled(const QString&, bool) override {}
    void setMenuItemEnabled(const QString&, bool) override {}
    void popupPatientMenu(const QPoint&) override {}
    void refreshPatientList() override {}
    void applyRights(const EmployeeRights&) override {}
    bool isLocked() const override { return locked; }
};

TEST(Polling, AnOutageIsToldOnceWhateverTicksFailAndWhileItsBoxIsOpen)
{
    resetProgramState();
    BoxWithTicks box;
    box.allowErrorBoxes = true;
    box.whileOpen = [] {
        pollFailed(QStringLiteral("list"), QStringLiteral("again"), QStringLiteral("frmList.Load"), 40);
        pollFailed(QStringLiteral("monitor"), QStringLiteral("too"), QStringLiteral("frmDietary.Timer1"), 20);
    };
    pollFailed(QStringLiteral("list"), QStringLiteral("gone"), QStringLiteral("frmList.Load"), 40);
    ASSERT_EQ(box.messages.size(), 1);
    EXPECT_EQ(box.messages[0].text, QStringLiteral("gone\nin Dietary.frmList.Load at line 40"));
    EXPECT_EQ(failingPolls(), (QSet<QString>{QStringLiteral("list"), QStringLiteral("monitor")}));

    // The outage lasts until every failed tick has read again.
    pollSucceeded(QStringLiteral("list"));
    pollFailed(QStringLiteral("list"), QStringLiteral("still"), QStringLiteral("frmList.Load"), 40);
    pollSucceeded(QStringLiteral("list"));
    EXPECT_EQ(box.messages.size(), 1);
    pollSucceeded(QStringLiteral("monitor"));
    EXPECT_TRUE(failingPolls().isEmpty());

    // The next outage is told again; a reset of the program forgets it.
    pollFailed(QStringLiteral("monitor"), QStringLiteral("down"), QStringLiteral("frmDietary.Timer1"), 20);
    EXPECT_EQ(box.messages.size(), 2);
    resetProgramState();
    EXPECT_TRUE(failingPolls().isEmpty());
}

class PollingGate : public CoreFixture {};

TEST_P(PollingGate, TicksQueryOnlyForASignedInUserWithTheLockDown)
{
    LockedShell shell;
    setShell(&shell);
    EXPECT_FALSE(mayPoll()); // nobody at all
    session().objCurrentUser = std::make_shared<HALVEX_User::clsCurrentUser>();
    session().objCurrentUser->useConnection(db->connectionPtr());
    EXPECT_FALSE(mayPoll()); // a login under way
    signIn();
    EXPECT_TRUE(mayPoll());
    shell.locked = true;
    EXPECT_FALSE(mayPoll());
    setShell(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, PollingGate, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);

} // namespace
