#include "CoreFixture.h"

#include "app/DemoDatabase.h"
#include "suite/components/CurrentUser.h"
#include "support/PrivateDataFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Runs the program as a process (offscreen) and returns its exit status, or
// -1 when it crashed or hung.
int runProgramProcess(const QString& mode, const QString& database)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DIETARY_DATABASE"), database);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(DIETARY_EXIT_PROBE), {mode});
    if (!process.waitForFinished(60000)) {
        process.kill();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The program ends cleanly however it ends: no crash while it releases its
// connections, and the status tells a failed start from a normal end.
TEST(ExitStatus, ZeroAfterCancelOrCloseOneAfterAFailedStart)
{
    const auto dbPtr = testing_support::TestDatabase::withDemo(testing_support::Backend::SQLite, QDate(2026, 12, 17));
    auto& db = *dbPtr;
    const QTemporaryDir dir;
    struct Case {
        const char* mode;
        QString database;
        int status;
    } cases[] = {
        {"cancel", db.target(), 0},
        {"close", db.target(), 0},
        {"cancel", dir.filePath(QStringLiteral("no-such-hospital.sqlite")), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runProgramProcess(QString::fromLatin1(c.mode), c.database), c.status)
            << c.mode << " on " << c.database.toStdString();
}

// Without a named database the program builds the demo hospital once, on the
// start that finds none, and signs in to it.
TEST(DemoDatabase, BuiltOnTheFirstStartThatFindsNone)
{
    const testing_support::PrivateDataFolder dataFolder;
    qunsetenv("DIETARY_DATABASE");
    const QString path = HALVEX_User::clsCurrentUser::demoDatabasePath();
    QString why;
    ASSERT_TRUE(dietary::ensureDemoDatabase(why)) << why.toStdString();
    ASSERT_TRUE(QFileInfo::exists(path));
    const QDateTime built = QFileInfo(path).lastModified();
    ASSERT_TRUE(dietary::ensureDemoDatabase(why));
    EXPECT_EQ(QFileInfo(path).lastModified(), built); // kept, not built again
    {
        auto c = suite::db::Connection::open(path);
        EXPECT_EQ(c->query(QStringLiteral("SELECT Company FROM PATIENT_DATA..tbHospitalInfo")).recordCount(), 1);
    }
}

} // namespace
