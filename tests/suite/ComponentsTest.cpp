#include <gtest/gtest.h>

#include "db/DemoHospital.h"
#include "suite/components/CurrentUser.h"
#include "suite/db/PasswordHash.h"
#include "suite/components/SuiteComponents.h"
#include "suite/agent/AgentCharacter.h"
#include "suite/ui/Captions.h"
#include "support/PrivateDataFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

using namespace testing_support;

namespace {

std::function<int(QDialog*)> answerLogin(const QString& code, const QString& password)
{
    return [code, password](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtEmployeeCode"))->setText(code);
        d->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(password);
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        return d->result();
    };
}

TEST(PasswordHash, SaltedArgon2idThatVerifiesOnlyTheRightPassword)
{
    const QString a = suite::db::hashPassword(QStringLiteral("Peña'1%"), suite::db::HashCost::Minimal);
    const QString b = suite::db::hashPassword(QStringLiteral("Peña'1%"), suite::db::HashCost::Minimal);
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_NE(a, b); // salted
    EXPECT_FALSE(a.contains(QStringLiteral("Peña")));
    EXPECT_TRUE(suite::db::verifyPassword(a, QStringLiteral("Peña'1%")));
    EXPECT_FALSE(suite::db::verifyPassword(a, QStringLiteral("peña'1%")));
    EXPECT_FALSE(suite::db::verifyPassword(QString(), QString()));
}

class ComponentsTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        db = testing_support::TestDatabase::withDemo(GetParam(), QDate(2026, 12, 17));
        qputenv("DIETARY_DATABASE", db->target().toUtf8());
        account = dbsetup::demoAccounts().at(0);
    }
    void TearDown() override { qunsetenv("DIETARY_DATABASE"); }

    std::unique_ptr<TestDatabase> db;
    dbsetup::DemoAccount account;
    ScriptedDialogs dialogs;
};

TEST_P(ComponentsTest, LoginOpensTheDatabaseAndSharesItWithTheComponents)
{
    HALVEX_User::clsCurrentUser user;
    user.PasswordDeptCode = QStringLiteral("12");
    dialogs.modalHandlers << answerLogin(account.employeeCode, account.password);
    user.ShowMain();
    ASSERT_TRUE(user.Connected());
    EXPECT_EQ(user.EmployeeCode(), account.employeeCode);
    EXPECT_FALSE(user.EmployeeName().isEmpty());

    Pindrosa::clsPatientSearch search;
    QString server;
    EXPECT_TRUE(search.InitConnection(user.SQLConnection()->connectionString(), server));
    EXPECT_EQ(search.connection(), user.SQLConnection());
    EXPECT_FALSE(search.InitConnection(QStringLiteral("postgresql://nobody@nowhere/none"), server));
    Sorvanel::clsDrug drug;
    EXPECT_TRUE(drug.InitConnect(user.SQLConnection()->connectionString()));
    Quentari::clsListDrugs list;
    EXPECT_FALSE(list.InitConnection(QString()));
}

TEST_P(ComponentsTest, DepartmentIsCheckedAndCancelLeavesNobodySignedIn)
{
    HALVEX_User::clsCurrentUser user;
    user.PasswordDeptCode = QStringLiteral("99"); // not a department of the demo staff
    dialogs.modalHandlers << [&](QDialog* d) {
        answerLogin(account.employeeCode, account.password)(d);
        EXPECT_EQ(d->result(), QDialog::Rejected);
        d->reject();
        return d->result();
    };
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    EXPECT_TRUE(user.LastError().isEmpty());
}

// The component opens the demo database; it never builds one. A demo file
// that vanished under a running program is an outage with a message, not a
// fresh hospital beside the one the program still holds.
TEST(DemoDatabase, AMissingDemoFileIsReportedNotBuilt)
{
    const testing_support::PrivateDataFolder dataFolder;
    qunsetenv("DIETARY_DATABASE");
    const QString path = HALVEX_User::clsCurrentUser::demoDatabasePath();
    ScriptedDialogs dialogs;
    HALVEX_User::clsCurrentUser user;
    user.PasswordDeptCode = QStringLiteral("12");
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    EXPECT_TRUE(user.LastError().contains(QStringLiteral("does not exist"))) << user.LastError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_P(ComponentsTest, LoginEnterInTheCodeBoxMovesOnAndAMissingCodeSendsTheCursorBack)
{
    ScriptedDialogs dialogs;
    HALVEX_User::clsCurrentUser user;
    user.PasswordDeptCode = QStringLiteral("12");
    user.useConnection(db->connectionPtr());
    QString afterEnter, afterEmptyCode, messageShown;
    dialogs.modalHandlers << [&](QDialog* d) {
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        auto* code = d->findChild<QLineEdit*>(QStringLiteral("txtEmployeeCode"));
        auto* password = d->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        code->setFocus();
        QTest::keyClicks(code, account.employeeCode);
        QTest::keyClick(code, Qt::Key_Return);
        afterEnter = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        EXPECT_EQ(d->result(), 0); // no login tried yet
        code->clear();
        QTest::keyClicks(password, account.password);
        QTest::keyClick(password, Qt::Key_Return);
        messageShown = d->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
        afterEmptyCode = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QTest::keyClicks(code, account.employeeCode);
        QTest::keyClick(code, Qt::Key_Return);
        QTest::keyClicks(password, account.password);
        QTest::keyClick(password, Qt::Key_Return);
        return d->result();
    };
    user.ShowMain();
    EXPECT_EQ(afterEnter, QStringLiteral("txtPassword"));
    EXPECT_EQ(messageShown, QStringLiteral("Please enter your employee code."));
    EXPECT_EQ(afterEmptyCode, QStringLiteral("txtEmployeeCode"));
    EXPECT_TRUE(user.Connected());
}

INSTANTIATE_TEST_SUITE_P(Backends, ComponentsTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

TEST(Captions, AnAmpersandMarksAnAccessKeyOnlyBeforeALetter)
{
    const QList<QPair<QString, QString>> cases{
        {"Meal Distribution & Tray Collection List", "Meal Distribution && Tray Collection List"},
        {"Discharge &Notice", "Discharge &Notice"},
        {"E&xit", "E&xit"},
        {"Salt && Pepper", "Salt && Pepper"},
        {"Tea &", "Tea &&"},
        {"&1 First", "&1 First"},
    };
    for (const auto& [given, shown] : cases)
        EXPECT_EQ(suite::ui::caption(given), shown) << given.toStdString();
}

// The character takes the mouse only on its figure; its balloon lets every
// click through to what it covers, and goes when asked once the line is said.
TEST(AgentCharacter, ClicksPassAroundTheFigureAndTheBalloonGoesAfterTheSpeech)
{
    QWidget window;
    window.resize(800, 600);
    auto* under = new QPushButton(QStringLiteral("12"), &window);
    under->setGeometry(0, 0, 800, 600);
    auto* peedy = new suite::agent::AgentCharacter(&window);
    peedy->Load(QStringLiteral("peedy"), QString());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    peedy->Show();
    peedy->MoveTo(20, 380);
    peedy->Speak(QStringLiteral("There Are List Of Patients With Updated Diets."));
    peedy->setBalloonVisible(false);
    ASSERT_TRUE(peedy->balloonShown());
    const QPoint inBalloon = peedy->balloon()->geometry().center();
    EXPECT_EQ(window.childAt(inBalloon), under);
    EXPECT_EQ(window.childAt(peedy->geometry().topLeft() + QPoint(1, 1)), under); // a corner the figure leaves empty
    const QPoint onFigure = peedy->geometry().center();
    EXPECT_EQ(window.childAt(onFigure), peedy);
    QSignalSpy doubleClicks(peedy, &suite::agent::AgentCharacter::DblClick);
    QTest::mouseDClick(peedy, Qt::LeftButton, {}, peedy->mapFromParent(onFigure));
    EXPECT_EQ(doubleClicks.count(), 1);

    EXPECT_TRUE(peedy->isSpeaking());
    peedy->finishSpeech();
    EXPECT_FALSE(peedy->balloonShown());
    EXPECT_TRUE(peedy->isShown());
    // A character that is not told to hide it keeps its balloon.
    peedy->Speak(QStringLiteral("You have discharge notice."));
    peedy->finishSpeech();
    EXPECT_TRUE(peedy->balloonShown());
    peedy->Hide();
    EXPECT_FALSE(peedy->balloonShown());
}

} // namespace
