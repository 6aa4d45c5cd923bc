// Monitor ticks over the large hospital: the pending-request, room-transfer,
// doctors'-meal and discharge-notice ticks of the main window, each run as the
// timer runs it, on the window thread. Target: no tick holds the window
// thread for more than 20 ms on SQLite. Each tick is printed beside the
// statements it sends run bare. SQLite always; PostgreSQL as well when
// DIETARY_TEST_PG holds the URL of a server where a scratch database may be
// created.
#include "core/Program.h"
#include "core/Session.h"
#include "app/frmDietary.h"
#include "BareStatement.h"
#include "LargeHospital.h"
#include "db/DemoHospital.h"
#include "db/Schema.h"
#include "suite/db/Connection.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using suite::db::Connection;
using suite::db::ConnectionPtr;

namespace {

constexpr double kTargetMs = 20.0;

void runOn(const bench::HospitalDatabase& db, const QDate& today, bool enforce)
{
    const char* backend = db.name;
    const ConnectionPtr& c = db.connection;
    dietary::Session::pinClock(QDateTime(today, QTime(9, 15)));
    if (!bench::signInDemo(c))
        return;
    dietary::session().settings.IsAllowShowAgentDietUpdate = true;

    frmDietary window;
    // Each tick beside its own statements run bare; the room-transfer tick
    // binds the start of today and of tomorrow.
    const QVariantList todayBounds{QDateTime(today, QTime(0, 0)), QDateTime(today.addDays(1), QTime(0, 0))};
    struct Tick {
        const char* what;
        std::function<void()> run;
        QVariantList values;
    };
    const QList<Tick> ticks{
        {"pending change-of-diet requests (Timer1)", [&] { window.checkPendingRequests(); }, {}},
        {"room transfers (Timer4)", [&] { window.checkRoomTransfers(); }, todayBounds},
        {"doctors' meals (Timer6)", [&] { window.checkDoctorMeals(); }, {}},
        {"discharge notices (tmrNotice)", [&] { window.checkDischargeNotices(); }, {}},
    };
    const int runs = 300;
    for (const Tick& tick : ticks) {
        for (int i = 0; i < 10; ++i)
            tick.run();
        bench::BareStatements bare(db, bench::statementsOf(tick.run));
        // Interleaved, so that both see the same load on a shared machine.
        double worst = 0, total = 0, bareWorst = 0, bareTotal = 0;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            tick.run();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            worst = std::max(worst, ms);
            total += ms;
            t.restart();
            bare.run(tick.values);
            const double bare = double(t.nsecsElapsed()) / 1e6;
            bareWorst = std::max(bareWorst, bare);
            bareTotal += bare;
        }
        const bool ok = !enforce || worst <= kTargetMs;
        std::printf("%-10s %-42s mean %7.3f ms   worst %7.3f ms   bare mean %7.3f ms (%.1fx)   worst %7.3f ms   %s\n", backend,
                    tick.what, total / runs, worst, bareTotal / runs, total / bareTotal, bareWorst,
                    enforce ? (ok ? "within target" : "OUTSIDE TARGET") : "");
    }
    if (!window.failingMonitors().isEmpty())
        std::printf("%-10s some ticks failed\n", backend);
    dietary::resetProgramState();
    dietary::Session::unpinClock();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    const QDate today(2026, 12, 17);
    bench::onLargeHospitals(today, [&](const bench::HospitalDatabase& db) {
        runOn(db, today, db.backend == suite::db::Backend::SQLite);
    });
    return 0;
}
