// A small run of the workstation simulator: four worker processes against one
// demo hospital (on SQLite, four clients on one file), every kind of save, one
// worker SIGKILLed and started again, then the invariant checker.
#include "load/InvariantChecker.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using loadproof::Outcome;
using suite::db::Backend;
using testing_support::TestDatabase;

const QDate kToday(2026, 3, 10);

class SimulatorTest : public ::testing::TestWithParam<Backend> {};

TEST_P(SimulatorTest, FourWorkstationsLeaveNothingLostDoubledOrHalfWritten)
{
    auto db = TestDatabase::withDemo(GetParam(), kToday);
    QTemporaryDir journal;
    QProcess sim;
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(QStringLiteral(DIETARY_WORKSTATION_SIM),
              {QStringLiteral("--target"), db->target(), QStringLiteral("--workers"), QStringLiteral("4"), QStringLiteral("--ops"),
               QStringLiteral("75"), QStringLiteral("--journal"), journal.path(), QStringLiteral("--seed"), QStringLiteral("7"),
               QStringLiteral("--kills"), QStringLiteral("1"), QStringLiteral("--fault-after"), QStringLiteral("100")});
    ASSERT_TRUE(sim.waitForFinished(120000));
    const QString output = QString::fromUtf8(sim.readAll());
    std::printf("%s", qPrintable(output));
    EXPECT_EQ(sim.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("a worker ended"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("invariant checker: 0 violations"))) << output.toStdString();

    // The checker saw real work: every kind of save, nearly all of them done.
    const auto entries = loadproof::readJournals(journal.path());
    QSet<QString> kinds;
    int done = 0;
    for (const auto& e : entries) {
        kinds.insert(e.kind);
        done += e.outcome == Outcome::Committed || e.outcome == Outcome::Nothing;
    }
    EXPECT_GE(entries.size(), 250);
    // Only the save the SIGKILLed workstation was in may be unaccounted for.
    EXPECT_GE(done, entries.size() - 1) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("killed (SIGKILL)"))) << output.toStdString();
    for (const char* kind : {"diet-update", "several-diets", "pharmacy-post", "pharmacy-cancel", "accept-request",
                             "diet-remark", "dietitian", "rights", "charge-slip", "charge-cancel", "cash-assessment",
                             "doctors-meal", "clearance", "reprint", "assessment-revoke", "walk-in"})
        EXPECT_TRUE(kinds.contains(QLatin1String(kind))) << kind;
    EXPECT_EQ(loadproof::checkInvariants(db->connection(), entries, journal.path()), QStringList());
    // Each workstation signed in as its own employee.
    EXPECT_EQ(db->connection()
                  .query(QStringLiteral("SELECT COUNT(DISTINCT UserID) FROM PATIENT_DATA..tbAdmUpdateLog WHERE UserID LIKE 'SIM%'"))
                  .valueAt(0, 0)
                  .toInt(),
              4);
    // Stocked lines were charged and given back through the stock card.
    for (const char* type : {"I", "C"})
        EXPECT_GT(db->connection()
                      .query(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE TransType = ?"), {QLatin1String(type)})
                      .valueAt(0, 0)
                      .toInt(),
                  0)
            << type;
    // One file shared by several clients, one of them killed mid-work, is never corrupt.
    if (GetParam() == Backend::SQLite) {
        EXPECT_EQ(db->connection().query(QStringLiteral("PRAGMA integrity_check")).valueAt(0, 0).toString(), QStringLiteral("ok"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SimulatorTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
