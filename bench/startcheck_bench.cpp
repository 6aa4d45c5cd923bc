// The check a workstation makes of its database before anyone signs in (file
// writable, every page sound, schema version), on the large hospital: how
// much it adds to start-up. Target: under 500 ms on SQLite. PostgreSQL as well
// when DIETARY_TEST_PG names a server where a scratch database may be made.
#include "LargeHospital.h"
#include "db/ReadyForUse.h"

#include <QFileInfo>
#include <cstdio>

namespace {

constexpr double kTargetMs = 500.0;

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    int outside = 0;
    bench::onLargeHospitals(QDate::currentDate(), [&](const bench::HospitalDatabase& db) {
        db.connection->execute(QStringLiteral("SELECT 1")); // the program's own connection stays open, as at start
        const double ms = bench::medianMs(7, [&] {
            dbsetup::readyForUse(db.target, [](const QString&) { return false; });
        });
        const bool sqlite = db.backend == suite::db::Backend::SQLite;
        const bool ok = !sqlite || ms <= kTargetMs;
        outside += ok ? 0 : 1;
        std::printf("%-10s check at start: median %7.1f ms%s   %s\n", db.name, ms,
                    sqlite ? qPrintable(QStringLiteral(" (file %1 MB)").arg(QFileInfo(db.target).size() / 1048576.0, 0, 'f', 1))
                           : "",
                    sqlite ? (ok ? "within target" : "OUTSIDE TARGET") : "");
    });
    return outside == 0 ? 0 : 1;
}
