// A signed-in client while its PostgreSQL server is down: the patient list
// and the monitors go on ticking with one error box for the outage, an entry
// form's save fails with a message and keeps the typed lines, and once the
// server is back the ticks reconnect and the same save goes through. The
// outage lasts only as long as the ticks fired here: its real length makes no
// difference to what the client does.
#include "PrivateServer.h"

#include "app/frmDietary.h"
#include "core/Program.h"
#include "db/DemoHospital.h"
#include "db/Schema.h"
#include "lookups/clsDietSearcher.h"
#include "patients/frmList.h"
#include "pharmacy/frmPHEntry.h"
#include "suite/agent/AgentCharacter.h"
#include "suite/components/SuiteComponents.h"
#include "support/ScriptedDialogs.h"
#include "support/SignIn.h"
#include "support/StartupComponents.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

using suite::db::Backend;
using suite::db::Connection;

const QDate kToday(2026, 3, 10);
const QString kAdm = QStringLiteral("990001");

class OutageClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto backends = testing_support::testBackends();
        if (std::find(backends.cbegin(), backends.cend(), Backend::PostgreSQL) == backends.cend())
            GTEST_SKIP() << "PostgreSQL is not available";
        server = std::make_unique<loadtest::PrivateServer>();
        ASSERT_FALSE(server->adminUrl.isEmpty());
        Connection::open(server->adminUrl)->execute(QStringLiteral("CREATE DATABASE outage"));
        QUrl url(server->adminUrl);
        url.setPath(QStringLiteral("/outage"));
        dietary::Session::pinClock(QDateTime(kToday, QTime(10, 0)));
        c = Connection::open(url.toString());
        dbsetup::createSchema(*c);
        auto size = dbsetup::demoHospital();
        size.fastPasswordHashes = true;
        dbsetup::fillHospital(*c, size, kToday);
        addAdmission();

        auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
        user->PasswordDeptCode = QStringLiteral("12");
        user->useConnection(c);
        QString why;
        ASSERT_TRUE(user->signIn(QStringLiteral("DIET01"), testing_support::demoPasswordOf(QStringLiteral("DIET01")), why)) << why.toStdString();
        dietary::session().firstLogin(user);
        dietary::objDietSearcher().Initialize_Classes();
        dietary::objDietSearcher().InitConnection(c);
        testing_support::createStartupComponents(c);

        window = std::make_unique<frmDietary>();
        window->Agent1->Load(QStringLiteral("merlin"), QString());
        window->Agent2->Load(QStringLiteral("peedy"), QString());
        list = std::make_unique<frmList>();
    }
    void TearDown() override
    {
        if (form)
            form->deleteLater();
        list.reset();
        window.reset();
        dietary::resetProgramState();
        dietary::Session::unpinClock();
        c.reset();
        server.reset();
    }

    void addAdmission()
    {
        c->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                  "VALUES ('H990001', 'DELA ROSA', 'ANA', 'CRUZ')"));
        c->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, RoomID, AttendingDrID) "
                                  "VALUES (?, 'H990001', ?, 'R-401', 'D001')"),
                   {kAdm, QDateTime(kToday.addDays(-2), QTime(9, 0))});
        c->execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, SellingPrice, Status) "
                                  "VALUES ('12345', 'PARACETAMOL 500MG TAB', 12.5, 'A')"));
        c->execute(QStringLiteral("INSERT INTO INVENTORY..tbinvent (ItemID, LocationID, OnHand) VALUES ('12345', '20', 10)"));
    }
    int requestsPosted()
    {
        return c->query(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSELOGBOOK WHERE IDNUM = ?"), {kAdm})
            .valueAt(0, 0)
            .toInt();
    }
    // What the running timers do a few times over: the new-admission
    // refresh of the patient list and every database monitor.
    void tick(int times = 3)
    {
        for (int i = 0; i < times; ++i) {
            list->refreshNewAdmissions();
            window->checkPendingRequests();
            window->checkRoomTransfers();
            window->checkDoctorMeals();
            window->checkDischargeNotices();
            QTest::qWait(10);
        }
    }
    int errorBoxes() const
    {
        return int(std::count_if(dialogs.messages.cbegin(), dialogs.messages.cend(), [](const suite::ui::MessageRequest& m) {
            return m.title == QStringLiteral("Application Error");
        }));
    }
    void type(const QString& text)
    {
        form->txtEntry->clear();
        QTest::keyClicks(form->txtEntry, text);
        QTest::keyClick(form->txtEntry, Qt::Key_Return);
    }
    QStringList typedRow()
    {
        QStringList cells;
        for (int col = 0; col < 8; ++col)
            cells << form->cellText(0, col);
        return cells;
    }

    std::unique_ptr<loadtest::PrivateServer> server;
    suite::db::ConnectionPtr c;
    testing_support::ScriptedDialogs dialogs;
    std::unique_ptr<frmDietary> window;
    std::unique_ptr<frmList> list;
    frmPHEntry* form = nullptr;
};

TEST_F(OutageClientTest, OneBoxPerOutageTypedLinesKeptAndTheSaveWorksOnceTheServerIsBack)
{
    dialogs.allowErrorBoxes = true;
    tick(1);
    ASSERT_EQ(errorBoxes(), 0);

    form = frmPHEntry::open(kAdm);
    ASSERT_TRUE(form);
    form->SSTab1->setCurrentIndex(0);
    for (const QString& text : {QStringLiteral("12345"), QStringLiteral("BID"), QStringLiteral("4"), QStringLiteral("FOR FEVER")})
        type(text);
    ASSERT_TRUE(form->CompleteRow(0));
    const QStringList typed = typedRow();
    const int rows = form->entryRowCount();

    server->stopFast();
    tick();
    EXPECT_EQ(errorBoxes(), 1);
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.messages.last().text.contains(QStringLiteral("The connection to the database was lost.")))
        << dialogs.messages.last().text.toStdString();

    // The save fails with its own message; the typed line stays for later.
    dialogs.messages.clear();
    dialogs.textAnswers = {testing_support::demoPasswordOf(QStringLiteral("DIET01"))};
    form->cmdMedOption[0]->click();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error While Posting Request  The connection to the database was lost.")))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(form->entryRowCount(), rows);
    EXPECT_EQ(typedRow(), typed);
    tick();
    EXPECT_EQ(errorBoxes(), 0); // still the same outage

    // The server is back: the save works at once, before any tick has
    // reconnected, and the ticks go on quietly.
    server->startAgain();
    dialogs.messages.clear();
    dialogs.textAnswers = {testing_support::demoPasswordOf(QStringLiteral("DIET01"))};
    form->cmdMedOption[0]->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Request successful. "));
    EXPECT_EQ(requestsPosted(), 1);
    dialogs.messages.clear();
    tick();
    EXPECT_EQ(dialogs.messages.size(), 0) << dialogs.lastText().toStdString();

    // A second outage is told again, once.
    dialogs.messages.clear();
    server->stopFast();
    tick();
    EXPECT_EQ(errorBoxes(), 1);
    server->startAgain();
}

} // namespace
