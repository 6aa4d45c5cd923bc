#include "db/DemoHospital.h"
#include "db/Installation.h"
#include "suite/components/CurrentUser.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::TestDatabase;

namespace {

class Installation : public ::testing::TestWithParam<Backend> {};

int runSetup(const QStringList& arguments, const QString& password = QString(), const QString& supervisor = QString())
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DIETARY_SETUP_PASSWORD"), password);
    env.insert(QStringLiteral("DIETARY_SETUP_SUPERVISOR_PASSWORD"), supervisor);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(DIETARY_SETUP_PROGRAM), arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool signsIn(const QString& target, const QString& code, const QString& password)
{
    HALVEX_User::clsCurrentUser user;
    user.PasswordDeptCode = QStringLiteral("12");
    user.useConnection(suite::db::Connection::open(target));
    QString why;
    return user.signIn(code, password, why);
}

// An empty installation knows one person: the first user, with the password
// typed at set-up and every right. A second run changes nothing.
TEST_P(Installation, EmptyInstallationSignsInOnlyItsFirstUser)
{
    TestDatabase db(GetParam(), /*withSchema=*/false);
    const QStringList args{QStringLiteral("--empty"), db.target(), QStringLiteral("--hospital"),
                           QStringLiteral("ST. LUKE'S GENERAL"), QStringLiteral("--admin"), QStringLiteral("chief1")};
    ASSERT_EQ(runSetup(args, QStringLiteral("s3cret-ñ"), QStringLiteral("super")), 0);
    EXPECT_TRUE(signsIn(db.target(), QStringLiteral("CHIEF1"), QStringLiteral("s3cret-ñ")));
    EXPECT_FALSE(signsIn(db.target(), QStringLiteral("CHIEF1"), QStringLiteral("wrong")));
    EXPECT_FALSE(signsIn(db.target(), dbsetup::demoAccounts().at(0).employeeCode, dbsetup::demoAccounts().at(0).password));
    auto& c = db.connection();
    EXPECT_EQ(c.query(QStringLiteral("SELECT Company FROM PATIENT_DATA..tbHospitalInfo")).text(QStringLiteral("Company")),
              QStringLiteral("ST. LUKE'S GENERAL"));
    EXPECT_EQ(c.query(QStringLiteral("SELECT isCancelCharges FROM STATION..tbDietUserSettings WHERE EmpID = ?"),
                      {QStringLiteral("CHIEF1")}).text(QStringLiteral("isCancelCharges")), QStringLiteral("1"));
    EXPECT_EQ(runSetup(args, QStringLiteral("other"), QStringLiteral("other")), 1);
    EXPECT_TRUE(signsIn(db.target(), QStringLiteral("CHIEF1"), QStringLiteral("s3cret-ñ")));
}

TEST_P(Installation, DemoInstallationSignsInTheDemoAccounts)
{
    TestDatabase db(GetParam(), /*withSchema=*/false);
    ASSERT_EQ(runSetup({QStringLiteral("--demo"), db.target()}), 0);
    const auto account = dbsetup::demoAccounts().at(0);
    EXPECT_TRUE(signsIn(db.target(), account.employeeCode, account.password));
}

TEST(InstallationArguments, MissingPasswordsOrNamesAreRefused)
{
    TestDatabase db(Backend::SQLite, /*withSchema=*/false);
    EXPECT_EQ(runSetup({QStringLiteral("--empty"), db.target(), QStringLiteral("--hospital"), QStringLiteral("X"),
                        QStringLiteral("--admin"), QStringLiteral("A")}),
              1); // no password typed
    EXPECT_EQ(runSetup({QStringLiteral("--empty"), db.target()}, QStringLiteral("p"), QStringLiteral("s")), 2);
    EXPECT_FALSE(dbsetup::hasInstallation(db.connection()));
}

INSTANTIATE_TEST_SUITE_P(Backends, Installation, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
