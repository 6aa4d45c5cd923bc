#include "app/MonitorQueries.h"
#include "core/procedures/PendingPredicates.h"

namespace app::monitors {

namespace {

int recCount(const suite::db::RecordSet& rs) { return rs.isEmpty() ? 0 : rs.value(QStringLiteral("RecCount")).toInt(); }

} // namespace

int pendingDietRequests(suite::db::Connection& c) { return recCount(c.call(QStringLiteral("STATION..spDiet_CountPendingDiet"))); }

bool anyRoomTransfer(suite::db::Connection& c) { return !c.call(QStringLiteral("STATION..spDiet_GetRoomTransfer")).isEmpty(); }

int pendingDoctorMeals(suite::db::Connection& c)
{
    const auto rs = c.query(QStringLiteral("SELECT COUNT(*) AS Pending FROM Station..tbDoctorMeal WHERE ")
                            + dietary::procedures::pendingMeal(QString()));
    return rs.isEmpty() ? 0 : rs.value(QStringLiteral("Pending")).toInt();
}

int dischargeNotices(suite::db::Connection& c) { return recCount(c.call(QStringLiteral("STATION..spDiet_LoadDischargeNoticeCount"))); }

PendingRequests pendingRequestsState(int pending, bool announceSetting)
{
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
