/*
 * Runs the small lookups behind the report forms and forwards the diet-list calls to the station
 * procedures. The lookups share one shape, a code and a name, which codeRows builds from a record
 * set. The snack remarks live in a single row with id 1 that is read by day and overwritten on
 * each save. Database errors are not caught here, so the calling form has to handle them.
 */
#include "reports/ReportsQueries.h"
#include "reports/ReportsProcedures.h"

namespace reports {

namespace {

// Reads columns by position, not by name: the first becomes the id, the second the name. A SELECT
// passed here must list them in that order. No rows give an empty list.
QList<CodeRow> codeRows(const suite::db::RecordSet& rs)
{
    QList<CodeRow> rows;
    for (int i = 0; i < rs.recordCount(); ++i)
        rows.push_back({rs.textAt(i, rs.columnNames().at(0)), rs.textAt(i, rs.columnNames().at(1))});
    return rows;
}

} // namespace

QList<CodeRow> stations(suite::db::Connection& c, bool activeOnly)
{
    return codeRows(activeOnly ? c.query(QStringLiteral("SELECT StationID, Station FROM BUILD_FILE..tbCoStation "
                                                        "WHERE Status = ? ORDER BY ReportOrder, Station"),
                                         {QStringLiteral("A")})
                               : c.query(QStringLiteral("SELECT StationID, Station FROM BUILD_FILE..tbCoStation "
                                                        "ORDER BY ReportOrder, Station")));
}

QList<CodeRow> activeDietitians(suite::db::Connection& c)
{
    return codeRows(c.query(QStringLiteral("SELECT DietitianID, Dietitian FROM BUILD_FILE..tbcoDietitian "
                                           "WHERE Status = ? ORDER BY DietitianID"),
                            {QStringLiteral("A")}));
}

QList<CodeRow> roomClasses(suite::db::Connection& c)
{
    return codeRows(c.query(QStringLiteral("SELECT RoomClassID, RoomClass FROM BUILD_FILE..tbCoRoomClass ORDER BY RoomClass")));
}

SnackRemarks todaysSnackRemarks(suite::db::Connection& c)
{
    // Both sides go through fmt_mdy, and today comes from the server, so the workstation's clock
    // plays no part.
    const auto rs = c.query(QStringLiteral("SELECT RemarksAM, RemarksPM FROM STATION..tbDietarySnack "
                                           "WHERE fmt_mdy(RemarksDate) = fmt_mdy(srv_now())"));
    // Remarks saved on an earlier day also end here: found stays false and both texts are empty.
    if (rs.isEmpty())
        return {};
    return {true, rs.textAt(0, "RemarksAM"), rs.textAt(0, "RemarksPM")};
}

void saveSnackRemarks(suite::db::Connection& c, const QString& am, const QString& pm)
{
    // Holds the update and the possible insert together; an error in either leaves before the
    // commit.
    suite::db::Transaction t(c);
    const int changed = c.execute(QStringLiteral("UPDATE STATION..tbDietarySnack SET RemarksAM = ?, RemarksPM = ?, "
                                                 "RemarksDate = srv_now() WHERE id = 1"),
                                  {am, pm});
    // On the very first save the UPDATE changes 0 rows and this adds id 1; the next save changes 1
    // row and skips it.
    if (changed == 0)
        c.execute(QStringLiteral("INSERT INTO STATION..tbDietarySnack (id, RemarksAM, RemarksPM, RemarksDate) "
                                 "VALUES (1, ?, ?, srv_now())"),
                  {am, pm});
    t.commit();
}

} // namespace reports

namespace reports {

suite::db::RecordSet dietListOfStation(suite::db::Connection& c, const QString& stationId, const QDate& day)
{
    return station::spDiet_DietList_Station(c, stationId, day);
}

suite::db::RecordSet dietListOfColor(suite::db::Connection& c, const QString& colorLetter)
{
    return station::spDiet_DietList_color(c, colorLetter);
}

suite::db::RecordSet dietListOfRoomClass(suite::db::Connection& c, const QString& roomClassId)
{
    return station::spDiet_DietList_RoomClass(c, roomClassId);
}

void prepareCensusSummary(suite::db::Connection& c, const QString& mealLetter)
{
    station::spDiet_Daily_Census_Summary(c, mealLetter);
}

} // namespace reports
