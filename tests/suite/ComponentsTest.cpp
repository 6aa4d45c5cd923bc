#include <gtest/gtest.h>

#include "db/DemoHospital.h"
#include "suite/components/CurrentUser.h"
#include "suite/components/PasswordHash.h"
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
    const QString a = suite::components::hashPassword(QStringLiteral("Peña'1%"), suite::components::HashCost::Minimal);
    const QString b = suite::components::hashPassword(QStringLiteral("Peña'1%"), suite::components::HashCost::Minimal);
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_NE(a, b); // salted
    EXPECT_FALSE(a.contains(QStringLiteral("Peña")));
    EXPECT_TRUE(suite::components::verifyPassword(a, QStringLiteral("Peña'1%")));
    EXPECT_FALSE(suite::components::verifyPassword(a, QStringLiteral("peña'1%")));
    EXPECT_FALSE(suite::components::verifyPassword(QString(), QString()));
}

class ComponentsTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDatabase>(GetParam());
        db->fillDemo(QDate(2026, 12, 17));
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

TEST(DemoDatabase, CreatedOnFirstRunWhenNoDatabaseIsNamed)
{
    QStandardPaths::setTestModeEnabled(true);
    qunsetenv("DIETARY_DATABASE");
    const QString path = HALVEX_User::clsCurrentUser::demoDatabasePath();
    QFile::remove(path);
    ScriptedDialogs dialogs;
    const auto acc = dbsetup::demoAccounts().at(1);
    dialogs.modalHandlers << answerLogin(acc.employeeCode, acc.password);
    HALVEX_User::clsCurrentUser user;
    user.PasswordDeptCode = QStringLiteral("12");
    user.ShowMain();
    EXPECT_TRUE(user.Connected());
    EXPECT_TRUE(QFileInfo::exists(path));
    const auto rs = user.SQLConnection()->query(QStringLiteral("SELECT Company FROM PATIENT_DATA..tbHospitalInfo"));
    EXPECT_EQ(rs.recordCount(), 1);
    QFile::remove(path);
    QStandardPaths::setTestModeEnabled(false);
}

INSTANTIATE_TEST_SUITE_P(Backends, ComponentsTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
