/*
 * Runs the set-up program as a separate process against a fresh test database, then checks from
 * outside what it left there. runSetupTyped starts the program, feeds it secrets and collects its
 * exit status and output; runSetup is the short form for runs that need the status alone. signsIn
 * and direct queries then read the same database over the test's own connections, so what they see
 * is what the program really saved. The tests expect status 0 for work done, 1 for a refusal and 2
 * for missing arguments. All but the last test run once for each backend.
 */
#include "db/DemoHospital.h"
#include "db/demo/HospitalBuilder.h"
#include "db/Installation.h"
#include "suite/components/CurrentUser.h"
#include "suite/db/PasswordHash.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::TestDatabase;

namespace {

class Installation : public ::testing::TestWithParam<Backend> {};

struct SetupRun {
    // Stays -1 when the program times out or crashes, a value no test expects, so such a run can't
    // pass for a refusal (1) or a usage error (2).
    int status = -1;
    QString output; // standard output and errors together
};

// Runs the set-up program with secrets in its environment, or typed on its
// standard input (`typed`, one line each) when the environment has none.
SetupRun runSetupTyped(const QStringList& arguments, const QMap<QString, QString>& secrets, const QStringList& typed = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All three variables are set on each run, to an empty text when `secrets` lacks them. A value
    // inherited from the shell that runs the tests would otherwise answer a question the test
    // means to answer by typing, or to leave unanswered.
    for (const char* name : {"DIETARY_SETUP_PASSWORD", "DIETARY_SETUP_SUPERVISOR_PASSWORD", "DIETARY_SETUP_ACCESS_CODE"})
        env.insert(QString::fromLatin1(name), secrets.value(QString::fromLatin1(name)));
    process.setProcessEnvironment(env);
    // Must be set before the start: readAll below reads standard output alone unless the error
    // channel is merged into it, and the tests look for refusals in the output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(DIETARY_SETUP_PROGRAM), arguments);
    // The start does not wait for the program to be running; QProcess keeps these lines and passes
    // them on in order once it is. Their order must therefore match the order of the program's
    // questions.
    for (const QString& line : typed)
        process.write((line + QLatin1Char('\n')).toUtf8());
    // Ends the input once the lines are written. A program that asks for more than was typed meets
    // the end of input at once instead of waiting out the two minutes below.
    process.closeWriteChannel();
    SetupRun run;
    // On a timeout the result is returned as it was made, status -1 and no output; the QProcess
    // destructor then kills the program if it still runs.
    if (!process.waitForFinished(120000))
        return run;
    run.output = QString::fromUtf8(process.readAll());
    // The exit code means something only after a normal exit, so a crash is reported as -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// A password left out reaches the program as an empty variable, which stands for none given; the
// access code is empty on this path in any case.
int runSetup(const QStringList& arguments, const QString& password = QString(), const QString& supervisor = QString())
{
    return runSetupTyped(arguments, {{QStringLiteral("DIETARY_SETUP_PASSWORD"), password},
                                     {QStringLiteral("DIETARY_SETUP_SUPERVISOR_PASSWORD"), supervisor}})
        .status;
}

bool signsIn(const QString& target, const QString& code, const QString& password)
{
    // Opens a new connection on each call and signs in through the suite's own user class, so the
    // stored password is tested as a workstation would use it. The department and the connection
    // are set before signIn. The reason for a refusal is dropped, since callers ask only whether
    // it worked.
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
    // The values are chosen to be awkward: the apostrophe would break a statement that pasted the
    // name in as text, and the code in small letters must be found as CHIEF1 below.
    const QStringList args{QStringLiteral("--empty"), db.target(), QStringLiteral("--hospital"),
                           QStringLiteral("ST. LUKE'S GENERAL"), QStringLiteral("--admin"), QStringLiteral("chief1")};
    ASSERT_EQ(runSetup(args, QStringLiteral("s3cret-ñ"), QStringLiteral("super")), 0);
    EXPECT_TRUE(signsIn(db.target(), QStringLiteral("CHIEF1"), QStringLiteral("s3cret-ñ")));
    EXPECT_FALSE(signsIn(db.target(), QStringLiteral("CHIEF1"), QStringLiteral("wrong")));
    // The first demo account must be unknown here, which shows that --empty brought no demo staff
    // along.
    EXPECT_FALSE(signsIn(db.target(), dbsetup::demoAccounts().at(0).employeeCode, dbsetup::demoAccounts().at(0).password));
    auto& c = db.connection();
    EXPECT_EQ(c.query(QStringLiteral("SELECT Company FROM PATIENT_DATA..tbHospitalInfo")).text(QStringLiteral("Company")),
              QStringLiteral("ST. LUKE'S GENERAL"));
    EXPECT_EQ(c.query(QStringLiteral("SELECT isCancelCharges FROM STATION..tbDietUserSettings WHERE EmpID = ?"),
                      {QStringLiteral("CHIEF1")}).text(QStringLiteral("isCancelCharges")), QStringLiteral("1"));
    // The repeat names the same user with other passwords. Status 1 alone would not prove that
    // nothing was written, so the first password is tried again afterwards.
    EXPECT_EQ(runSetup(args, QStringLiteral("other"), QStringLiteral("other")), 1);
    EXPECT_TRUE(signsIn(db.target(), QStringLiteral("CHIEF1"), QStringLiteral("s3cret-ñ")));
}

// No passwords are passed: --demo has to succeed without them, and its accounts come with
// passwords of their own, listed by demoAccounts.
TEST_P(Installation, DemoInstallationSignsInTheDemoAccounts)
{
    TestDatabase db(GetParam(), /*withSchema=*/false);
    ASSERT_EQ(runSetup({QStringLiteral("--demo"), db.target()}), 0);
    const auto account = dbsetup::demoAccounts().at(0);
    EXPECT_TRUE(signsIn(db.target(), account.employeeCode, account.password));
}

// A fresh installation is usable: the set-up tool adds employees with their
// password, access code and rights, and changes passwords, the supervisor
// password and access codes; typed secrets are asked twice.
TEST_P(Installation, TheSetupToolLooksAfterEmployeesAndTheirSecrets)
{
    TestDatabase db(GetParam(), /*withSchema=*/false);
    const QString target = db.target();
    ASSERT_EQ(runSetup({QStringLiteral("--empty"), target, QStringLiteral("--hospital"), QStringLiteral("ST. LUKE'S"),
                        QStringLiteral("--admin"), QStringLiteral("CHIEF1")},
                       QStringLiteral("first"), QStringLiteral("super")),
              0);
    auto& c = db.connection();
    // Reads the first value of a query. An empty code binds nothing, which suits a statement
    // without a placeholder such as the supervisor password's; one with a `?` needs a code.
    auto storedHash = [&](const char* sql, const QString& code = QString()) {
        return c.query(QString::fromLatin1(sql), code.isEmpty() ? QVariantList{} : QVariantList{code}).valueAt(0, 0).toString();
    };
    // Access codes are kept per employee and department; '12' is the department signsIn uses too.
    const char* accessCodeOf = "SELECT AccessCode FROM PASSWORD..tbpassworddepartment WHERE EmployeeID = ? AND DeptCode = '12'";

    // Added with the secrets typed twice on the terminal.
    const SetupRun added = runSetupTyped({QStringLiteral("--add-employee"), target, QStringLiteral("--code"), QStringLiteral("diet10"),
                                          QStringLiteral("--last-name"), QStringLiteral("SANTOS"), QStringLiteral("--rights"),
                                          QStringLiteral("isPostCharge,isUpdateDiet"), QStringLiteral("--access-code")},
                                         {}, {QStringLiteral("pw-10"), QStringLiteral("pw-10"), QStringLiteral("4321"), QStringLiteral("4321")});
    ASSERT_EQ(added.status, 0) << added.output.toStdString();
    // The output holds both channels, so this catches a typed password echoed in a prompt or in an
    // error.
    EXPECT_FALSE(added.output.contains(QStringLiteral("pw-10")));
    EXPECT_TRUE(signsIn(target, QStringLiteral("DIET10"), QStringLiteral("pw-10")));
    const auto rights = c.query(QStringLiteral("SELECT isPostCharge, isUpdateDiet, isCancelCharges FROM STATION..tbDietUserSettings "
                                               "WHERE EmpID = 'DIET10'"));
    EXPECT_TRUE(rights.flag(QStringLiteral("isPostCharge")));
    EXPECT_TRUE(rights.flag(QStringLiteral("isUpdateDiet")));
    // A right not named in --rights must stay off: two were asked for, and this third one was not.
    EXPECT_FALSE(rights.flag(QStringLiteral("isCancelCharges")));
    // "4321" as the access-code dialog sends it with the default scrambler.
    const QString scrambled = dbsetup::demo::kSupervisorScrambledAccessCode;
    // The stored hash is of the scrambled text, not of the digits typed, because the scrambled
    // text is what a workstation sends to be checked.
    EXPECT_TRUE(suite::db::verifyPassword(storedHash(accessCodeOf, QStringLiteral("DIET10")), scrambled));

    // Two entries that differ change nothing; neither does a taken code.
    const SetupRun differ = runSetupTyped({QStringLiteral("--set-password"), target, QStringLiteral("--code"), QStringLiteral("DIET10")},
                                          {}, {QStringLiteral("new-1"), QStringLiteral("new-2")});
    EXPECT_EQ(differ.status, 1);
    EXPECT_TRUE(differ.output.contains(QStringLiteral("The two entries differ"))) << differ.output.toStdString();
    EXPECT_TRUE(signsIn(target, QStringLiteral("DIET10"), QStringLiteral("pw-10")));
    // This secret comes from the environment, so it is not asked twice and the refusal can only be
    // about the code. The sign-in after it shows that the existing employee's password was not
    // overwritten.
    EXPECT_EQ(runSetupTyped({QStringLiteral("--add-employee"), target, QStringLiteral("--code"), QStringLiteral("DIET10"),
                             QStringLiteral("--last-name"), QStringLiteral("OTHER")},
                            {{QStringLiteral("DIETARY_SETUP_PASSWORD"), QStringLiteral("x")}})
                  .status,
              1);
    EXPECT_TRUE(signsIn(target, QStringLiteral("DIET10"), QStringLiteral("pw-10")));

    // Changes.
    EXPECT_EQ(runSetupTyped({QStringLiteral("--set-password"), target, QStringLiteral("--code"), QStringLiteral("DIET10")}, {},
                            {QStringLiteral("new-10"), QStringLiteral("new-10")})
                  .status,
              0);
    EXPECT_TRUE(signsIn(target, QStringLiteral("DIET10"), QStringLiteral("new-10")));
    // Both checks are needed: the new password must work and the old one must have stopped
    // working.
    EXPECT_FALSE(signsIn(target, QStringLiteral("DIET10"), QStringLiteral("pw-10")));
    EXPECT_EQ(runSetupTyped({QStringLiteral("--set-access-code"), target, QStringLiteral("--code"), QStringLiteral("CHIEF1")},
                            {{QStringLiteral("DIETARY_SETUP_ACCESS_CODE"), QStringLiteral("4321")}})
                  .status,
              0);
    // The same digits give the same scrambled text for another employee, so one expected value
    // serves both checks.
    EXPECT_TRUE(suite::db::verifyPassword(storedHash(accessCodeOf, QStringLiteral("CHIEF1")), scrambled));
    EXPECT_EQ(runSetupTyped({QStringLiteral("--set-supervisor-password"), target}, {},
                            {QStringLiteral("Gate-2"), QStringLiteral("Gate-2")})
                  .status,
              0);
    // Typed in mixed case but verified in capitals: the supervisor password is put in upper case
    // before it is hashed.
    EXPECT_TRUE(suite::db::verifyPassword(storedHash("SELECT OPDPassword FROM PATIENT_DATA..tbHospitalInfo"), QStringLiteral("GATE-2")));
    EXPECT_EQ(runSetupTyped({QStringLiteral("--set-password"), target, QStringLiteral("--code"), QStringLiteral("NOBODY")},
                            {{QStringLiteral("DIETARY_SETUP_PASSWORD"), QStringLiteral("x")}})
                  .status,
              1);
}

// A database that holds something else is refused unless asked; a refused or
// failed set-up leaves nothing behind.
TEST_P(Installation, ADatabaseOfSomethingElseIsRefusedUnlessAsked)
{
    TestDatabase db(GetParam(), /*withSchema=*/false);
    db.connection().execute(QStringLiteral("CREATE TABLE notes (x INTEGER)"));
    const SetupRun refused = runSetupTyped({QStringLiteral("--demo"), db.target()}, {});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.output.contains(QStringLiteral("notes"))) << refused.output.toStdString();
    EXPECT_FALSE(dbsetup::hasInstallation(db.connection()));
    // The one foreign object is the notes table made above; the refused run added no other.
    EXPECT_EQ(dbsetup::foreignObjects(db.connection()).size(), 1);
    ASSERT_EQ(runSetup({QStringLiteral("--demo"), db.target(), QStringLiteral("--allow-other-tables")}), 0);
    EXPECT_TRUE(dbsetup::hasInstallation(db.connection()));
    // Besides counting no rows, this query would throw if the set-up had dropped the table it was
    // told to tolerate.
    EXPECT_EQ(db.connection().query(QStringLiteral("SELECT COUNT(*) FROM notes")).valueAt(0, 0).toInt(), 0);
}

// Two set-ups at once: one installs, the other says why it did not, and
// nothing is installed twice or half.
TEST_P(Installation, TwoSetupsAtOnceInstallOnce)
{
    TestDatabase db(GetParam(), /*withSchema=*/false);
    QList<QProcess*> runs;
    // Both processes are prepared first and started in a loop of their own, so that their runs
    // overlap as far as possible. They live on the heap because a QProcess cannot be copied into a
    // list.
    for (int k = 0; k < 2; ++k) {
        auto* p = new QProcess;
        p->setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DIETARY_SETUP_PASSWORD"), QStringLiteral("pw%1").arg(k));
        env.insert(QStringLiteral("DIETARY_SETUP_SUPERVISOR_PASSWORD"), QStringLiteral("s"));
        p->setProcessEnvironment(env);
        runs << p;
    }
    // The two runs name different first users, FIRST0 and FIRST1. If both installed, their rows
    // would not clash on the code and the count at the end would be 2.
    for (int k = 0; k < 2; ++k)
        runs[k]->start(QStringLiteral(DIETARY_SETUP_PROGRAM),
                       {QStringLiteral("--empty"), db.target(), QStringLiteral("--hospital"), QStringLiteral("H"), QStringLiteral("--admin"),
                        QStringLiteral("FIRST%1").arg(k)});
    QList<int> status;
    QString output;
    for (QProcess* p : runs) {
        // Waiting for the first does not hold up the second, which runs on meanwhile.
        p->waitForFinished(120000);
        status << p->exitCode();
        output += QString::fromUtf8(p->readAll());
        delete p;
    }
    // Either run may win, so the statuses are sorted: 1 and 0 become 0 and 1 before they are
    // compared.
    std::sort(status.begin(), status.end());
    EXPECT_EQ(status, (QList<int>{0, 1})) << output.toStdString();
    // Which refusal appears depends on timing: the loser either meets the other set-up at work or
    // finds its finished installation.
    EXPECT_TRUE(output.contains(QStringLiteral("Another set-up")) || output.contains(QStringLiteral("already holds")))
        << output.toStdString();
    // The loser must be stopped before it inserts anything, not by the database's own key error
    // halfway through.
    EXPECT_FALSE(output.contains(QStringLiteral("duplicate key"))) << output.toStdString();
    EXPECT_EQ(db.connection().query(QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbpasswordmaster")).valueAt(0, 0).toInt(), 1);
}

// Not parameterised: it runs once, on SQLite. Passwords missing give 1, while names missing give 2
// even though both passwords are there; neither run may leave an installation.
TEST(InstallationArguments, MissingPasswordsOrNamesAreRefused)
{
    TestDatabase db(Backend::SQLite, /*withSchema=*/false);
    EXPECT_EQ(runSetup({QStringLiteral("--empty"), db.target(), QStringLiteral("--hospital"), QStringLiteral("X"),
                        QStringLiteral("--admin"), QStringLiteral("A")}),
              1); // no password typed
    EXPECT_EQ(runSetup({QStringLiteral("--empty"), db.target()}, QStringLiteral("p"), QStringLiteral("s")), 2);
    EXPECT_FALSE(dbsetup::hasInstallation(db.connection()));
}

// Runs each TEST_P above once for each backend testBackends() returns, with backendName supplying
// the ending of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, Installation, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
