#include <gtest/gtest.h>

#include "db/DemoHospital.h"
#include "suite/components/CurrentUser.h"
#include "suite/db/PasswordHash.h"
#include "suite/components/SuiteComponents.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QDialog>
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
    QStandardPaths::setTestModeEnabled(true);
    qunsetenv("DIETARY_DATABASE");
    const QString path = HALVEX_User::clsCurrentUser::demoDatabasePath();
    QFile::remove(path);
    ScriptedDialogs dialogs;
    HALVEX_User::clsCurrentUser user;
    user.PasswordDeptCode = QStringLiteral("12");
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    EXPECT_TRUE(user.LastError().contains(QStringLiteral("does not exist"))) << user.LastError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    QStandardPaths::setTestModeEnabled(false);
}

INSTANTIATE_TEST_SUITE_P(Backends, ComponentsTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
