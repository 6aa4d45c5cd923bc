// The simulator on a private PostgreSQL server of its own that it restarts,
// with a worker SIGKILLed and a connection cut from the server side: no save
// half-written, the checker passes, the others sign in again and go on.
#include "load/InvariantChecker.h"
#include "PrivateServer.h"

#include "db/DemoHospital.h"
#include "db/Schema.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

namespace {

using suite::db::Backend;
using suite::db::Connection;

TEST(SimulatorFaultsTest, RestartKillAndCutConnectionLeaveNoHalfWrittenSave)
{
    const auto backends = testing_support::testBackends();
    if (std::find(backends.cbegin(), backends.cend(), Backend::PostgreSQL) == backends.cend())
        GTEST_SKIP() << "PostgreSQL is not available";
    loadtest::PrivateServer server;
    ASSERT_FALSE(server.adminUrl.isEmpty());
    Connection::open(server.adminUrl)->execute(QStringLiteral("CREATE DATABASE loadfaults"));
    // The private cluster runs without synchronous commits, as test clusters
    // do; a server that acknowledged a commit must keep it through a crash.
    Connection::open(server.adminUrl)->execute(QStringLiteral("ALTER DATABASE loadfaults SET synchronous_commit = on"));
    QUrl url(server.adminUrl);
    url.setPath(QStringLiteral("/loadfaults"));
    const QString target = url.toString();
    {
        auto c = Connection::open(target);
        dbsetup::createSchema(*c);
        auto size = dbsetup::demoHospital();
        size.fastPasswordHashes = true;
        dbsetup::fillHospital(*c, size, QDate::currentDate());
    }

    QTemporaryDir journal;
    QProcess sim;
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(QStringLiteral(DIETARY_WORKSTATION_SIM),
              {QStringLiteral("--target"), target, QStringLiteral("--workers"), QStringLiteral("4"), QStringLiteral("--ops"),
               QStringLiteral("400"), QStringLiteral("--journal"), journal.path(), QStringLiteral("--pg-data"),
               server.dir + QStringLiteral("/data"), QStringLiteral("--restarts"), QStringLiteral("1"), QStringLiteral("--kills"),
               QStringLiteral("1"), QStringLiteral("--terminate"), QStringLiteral("1"), QStringLiteral("--fault-after"),
               QStringLiteral("200"), QStringLiteral("--fault-gap"), QStringLiteral("400")});
    ASSERT_TRUE(sim.waitForFinished(180000));
    const QString output = QString::fromUtf8(sim.readAll());
    std::printf("%s", qPrintable(output));
    EXPECT_EQ(sim.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("invariant checker: 0 violations")));
    for (const char* fault : {"killed (SIGKILL)", "1 server connection cut", "server restarted (fast)\n"})
        EXPECT_TRUE(output.contains(QLatin1String(fault))) << fault;

    // Every workstation (the killed one started again) did its last operation
    // after the faults: the survivors signed in again on their own.
    const auto entries = loadproof::readJournals(journal.path());
    for (int worker = 0; worker < 4; ++worker) {
        const QString last = QStringLiteral("-W%1-").arg(worker, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(std::any_of(entries.cbegin(), entries.cend(), [&](const loadproof::JournalEntry& e) {
            return e.tag.contains(last) && e.tag.endsWith(QStringLiteral("-00399]"));
        })) << "worker " << worker << " did not finish";
    }
    auto c = Connection::open(target);
    EXPECT_EQ(loadproof::checkInvariants(*c, entries, journal.path()), QStringList());
}

} // namespace
