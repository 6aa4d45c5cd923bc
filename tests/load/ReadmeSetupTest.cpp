// The README's server set-up, run as written (only the server's address is
// this test's own) on a private PostgreSQL cluster: the logins, the
// databases, the set-up tool's commands; then the workstations' login runs
// the simulator and cannot change the schema or the audit trail.
#include "PrivateServer.h"

#include "suite/components/CurrentUser.h"
#include "suite/db/Connection.h"
#include "suite/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The commands of the README's server section: its indented lines, with
// continuation lines joined, that call the server tools or the set-up tool.
QStringList readmeSetupCommands()
{
    QFile readme(QStringLiteral(DIETARY_README));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("## Setting up the hospital's server"));
    const qsizetype to = text.indexOf(QStringLiteral("\n## "), from + 1);
    QStringList commands;
    QString pending;
    for (const QString& line : text.mid(from, to - from).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("    ")))
            continue;
        pending += line.trimmed();
        if (pending.endsWith(QLatin1Char('\\'))) {
            pending.chop(1);
            continue;
        }
        static const QRegularExpression tool(QStringLiteral("^(createuser|createdb|build/src/dietary-setup) "));
        if (tool.match(pending).hasMatch())
            commands << pending;
        pending.clear();
    }
    return commands;
}

int runSimulator(const QString& target, int operations, QString& output)
{
    QProcess sim;
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(QStringLiteral(DIETARY_WORKSTATION_SIM), {QStringLiteral("--target"), target, QStringLiteral("--workers"), QStringLiteral("2"),
                                                        QStringLiteral("--ops"), QString::number(operations)});
    if (!sim.waitForFinished(180000))
        return -1;
    output = QString::fromUtf8(sim.readAll());
    return sim.exitCode();
}

TEST(ReadmeSetup, TheServerSetUpWorksAsWrittenAndTheWorkstationLoginOwnsNothing)
{
    if (qEnvironmentVariable("DIETARY_TEST_PG").isEmpty())
        GTEST_SKIP() << "no PostgreSQL server for the tests";
    const QStringList commands = readmeSetupCommands();
    ASSERT_GE(commands.size(), 8) << commands.join(QLatin1Char('\n')).toStdString();
    loadtest::PrivateServer server;
    ASSERT_FALSE(server.adminUrl.isEmpty());
    const QString port = QString::number(QUrl(server.adminUrl).port());

    // The README's relative path to the set-up tool, from a folder of our own.
    QTemporaryDir here;
    const QString buildDir = QFileInfo(QStringLiteral(DIETARY_SETUP_PROGRAM)).dir().absolutePath() + QStringLiteral("/..");
    ASSERT_TRUE(QFile::link(QDir(buildDir).canonicalPath(), here.filePath(QStringLiteral("build"))));
    for (QString command : commands) {
        command.replace(QStringLiteral("dbserver:5432"), QStringLiteral("127.0.0.1:") + port);
        command.replace(QStringLiteral("dbserver"), QStringLiteral("127.0.0.1"));
        QProcess run;
        run.setWorkingDirectory(here.path());
        run.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPORT"), port);
        for (const char* name : {"DIETARY_SETUP_PASSWORD", "DIETARY_SETUP_SUPERVISOR_PASSWORD", "DIETARY_SETUP_ACCESS_CODE"})
            env.remove(QString::fromLatin1(name));
        run.setProcessEnvironment(env);
        // No terminal: every prompt (asked twice) reads the same answer.
        run.start(QStringLiteral("setsid"), {QStringLiteral("bash"), QStringLiteral("-c"), command});
        run.write(QByteArray("secret\n").repeated(8));
        run.closeWriteChannel();
        ASSERT_TRUE(run.waitForFinished(180000)) << command.toStdString();
        EXPECT_EQ(run.exitCode(), 0) << command.toStdString() << "\n" << run.readAll().toStdString();
    }

    const QString hospital = QStringLiteral("postgresql://dietary@127.0.0.1:%1/hospital").arg(port);
    // The people the README set up sign in with what was typed.
    for (const char* code : {"CHIEF01", "DIET10"}) {
        HALVEX_User::clsCurrentUser user;
        user.PasswordDeptCode = QStringLiteral("12");
        user.useConnection(suite::db::Connection::open(hospital));
        QString why;
        EXPECT_TRUE(user.signIn(QString::fromLatin1(code), QStringLiteral("secret"), why)) << code << " " << why.toStdString();
    }

    // The workstations' login works with rows but owns nothing.
    auto workstation = suite::db::Connection::open(hospital);
    workstation->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbAdmUpdateLog (HospNum, IDNum, UserID, Remarks, TransDate) "
                                        "VALUES ('H1', '1', 'CHIEF01', 'a line', srv_now())"));
    EXPECT_EQ(workstation->query(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietUserSettings")).valueAt(0, 0).toInt(), 2);
    for (const char* forbidden :
         {"DROP SCHEMA station CASCADE", "DELETE FROM patient_data.tbadmupdatelog", "UPDATE patient_data.tbadmupdatelog SET remarks = ''",
          "UPDATE password.tbpasswordmaster SET passwordhash = ''", "INSERT INTO password.tbpassworddepartment (employeeid) VALUES ('X')",
          "CREATE TABLE station.mine (x INTEGER)", "ALTER TABLE station.tbdietcharges ADD COLUMN x INTEGER",
          "TRUNCATE patient_data.tbadmupdatelog"}) {
        SCOPED_TRACE(forbidden);
        EXPECT_THROW(workstation->execute(QString::fromLatin1(forbidden)), suite::db::DbError);
    }
    EXPECT_EQ(workstation->query(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbAdmUpdateLog")).valueAt(0, 0).toInt(), 1);

    // A table the set-up login adds later is the workstations' as well, but
    // never one among the employees' secrets.
    auto owner = suite::db::Connection::open(QStringLiteral("postgresql://dietary_owner@127.0.0.1:%1/hospital").arg(port));
    owner->execute(QStringLiteral("CREATE TABLE station.added_later (x INTEGER)"));
    owner->execute(QStringLiteral("CREATE TABLE password.added_later (x INTEGER)"));
    EXPECT_NO_THROW(workstation->execute(QStringLiteral("INSERT INTO station.added_later (x) VALUES (1)")));
    EXPECT_THROW(workstation->execute(QStringLiteral("INSERT INTO password.added_later (x) VALUES (1)")), suite::db::DbError);
    EXPECT_EQ(workstation->query(QStringLiteral("SELECT COUNT(*) FROM password.added_later")).valueAt(0, 0).toInt(), 0);

    // A database the set-up login does not own is refused with the reason,
    // and nothing is left in it.
    suite::db::Connection::open(server.adminUrl)->execute(QStringLiteral("CREATE DATABASE notowned"));
    QProcess refused;
    refused.setProcessChannelMode(QProcess::MergedChannels);
    refused.start(QStringLiteral(DIETARY_SETUP_PROGRAM),
                  {QStringLiteral("--demo"), QStringLiteral("postgresql://dietary_owner@127.0.0.1:%1/notowned").arg(port)});
    ASSERT_TRUE(refused.waitForFinished(60000));
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_TRUE(refused.readAll().contains("must own it"));
    auto notOwned = suite::db::Connection::open(QUrl(server.adminUrl).resolved(QUrl(QStringLiteral("/notowned"))).toString());
    EXPECT_TRUE(notOwned->query(QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname IN ('station', 'password')")).isEmpty());

    // The simulator's workstations run on the demo database as that login;
    // their employees are made once by the set-up login.
    QString output;
    ASSERT_EQ(runSimulator(QStringLiteral("postgresql://dietary_owner@127.0.0.1:%1/demo").arg(port), 10, output), 0)
        << output.toStdString();
    ASSERT_EQ(runSimulator(QStringLiteral("postgresql://dietary@127.0.0.1:%1/demo").arg(port), 60, output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("invariant checker: 0 violations"))) << output.toStdString();
}

} // namespace
