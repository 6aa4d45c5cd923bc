/*
 * Reads the counts the monitors poll for and, separately, turns a reading into what the window
 * should show. The reading functions need a connection; the state functions work on their
 * arguments alone, so the rules can be tried without a database.
 */
#include "app/MonitorQueries.h"
#include "core/procedures/CoreProcedures.h"
#include "core/procedures/PendingPredicates.h"

namespace app::monitors {

namespace {

// No row counts as zero, so an empty result reads as nothing waiting.
int recCount(const suite::db::RecordSet& rs) { return rs.isEmpty() ? 0 : rs.value(QStringLiteral("RecCount")).toInt(); }

} // namespace

int pendingDietRequests(suite::db::Connection& c) { return recCount(station::spDiet_CountPendingDiet(c)); }

bool anyRoomTransfer(suite::db::Connection& c) { return !station::spDiet_GetRoomTransfer(c).isEmpty(); }

int pendingDoctorMeals(suite::db::Connection& c)
{
    // Counted at every tick: kept prepared.
    const auto rs = c.queryKept(QStringLiteral("SELECT COUNT(*) AS Pending FROM Station..tbDoctorMeal WHERE ")
                            + dietary::procedures::pendingMeal(QString()));
    return rs.isEmpty() ? 0 : rs.value(QStringLiteral("Pending")).toInt();
}

int dischargeNotices(suite::db::Connection& c) { return recCount(station::spDiet_LoadDischargeNoticeCount(c)); }

PendingRequests pendingRequestsState(int pending, bool announceSetting)
{
    // With 0 pending the button and the character both go. With 3 pending and the setting off, the
    // button shows while the character is neither called nor sent away.
    if (pending <= 0)
        return {Alert{false}, false, true};
    return {Alert{true}, announceSetting, false};
}

Alert roomTransferState(bool anyTransfer) { return Alert{anyTransfer}; }

Alert doctorMealState(int pending) { return Alert{pending > 0}; }

DischargeNoticeState dischargeNoticeState(int notices)
{
    return notices > 0 ? DischargeNoticeState{true, false} : DischargeNoticeState{false, true};
}

} // namespace app::monitors
