// The procedures that the main window's monitors and command gates call.
#include "suite/db/PasswordHash.h"
#include "suite/db/Connection.h"
#include "core/procedures/CoreProcedures.h"
#include "core/procedures/PendingPredicates.h"

namespace station {

using dietary::procedures::noticeOfUndischarged;
using dietary::procedures::pendingRequest;

namespace {

// Start of the server's day and of the next one.
QPair<QDateTime, QDateTime> serverToday(Connection& c)
{
    const QDate today = c.serverNow().date();
    return {today.startOfDay(), today.addDays(1).startOfDay()};
}

} // namespace

// Pending change-of-diet requests: not yet accepted ("Y") nor revoked ("R").
// The monitors count at every tick: their statements are kept prepared.
RecordSet spDiet_CountPendingDiet(Connection& c)
{
    return c.queryKept(QStringLiteral("SELECT COUNT(*) AS RecCount FROM STATION..tbDietCommunication WHERE ") + pendingRequest(QString()));
}

RecordSet spDiet_GetRoomTransfer(Connection& c)
{
    const auto [from, to] = serverToday(c);
    return c.query(QStringLiteral("SELECT IdNum, HospNum, FromRoomID, ToRoomID, TransferDate "
                                  "FROM STATION..tbRoomTransfer WHERE TransferDate >= ? AND TransferDate < ? "
                                  "ORDER BY TransferDate"),
                   {from, to});
}

RecordSet spDiet_LoadDischargeNoticeCount(Connection& c)
{
    return c.queryKept(QStringLiteral("SELECT COUNT(*) AS RecCount FROM STATION..tbDischargeNotice n "
                                  "WHERE n.ClearDate IS NULL AND ")
                   + noticeOfUndischarged(QStringLiteral("n")));
}

RecordSet spDiet_ViewTF(Connection& c, const QString& idNum)
{
    return c.query(
        QStringLiteral("SELECT p2.IDNum AS IdNum, p.RoomID AS RoomID, "
                       "COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || COALESCE(m.MiddleName, '') AS PatientName, "
                       "p2.DietID AS DietID, p2.DietRemarks AS REMARKS, COALESCE(ef.Remarks, d.Remark) AS Remark, "
                       "ef.Calories AS Calories, ef.Volume AS Volume, ef.GoodUntil AS GoodUntil "
                       "FROM PATIENT_DATA..tbpatient2 p2 "
                       "JOIN BUILD_FILE..tbcoDiet d ON d.DietID = p2.DietID "
                       "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = p2.IDNum "
                       "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                       "LEFT JOIN STATION..tbDietEnteralFeeding ef ON ef.IDNum = p2.IDNum AND ef.DietID = p2.DietID "
                       "WHERE p2.IDNum = ? AND d.Classification = 'EF'"),
        {idNum.trimmed()});
}

// An employee of the Dietary department (code "12") whose access code
// matches. The department row keeps only a salted hash of the scrambled
// access code, so the table never holds anything that unscrambles to it.
RecordSet sp_Check_User_Department_Access_Dietary(Connection& c, const QString& userCodeGiven, const QString& scrambledCode)
{
    const QString userCode = userCodeGiven.trimmed();
    const QString scrambled = scrambledCode.trimmed();
    const auto rs = c.query(QStringLiteral("SELECT m.LastName, m.FirstName, m.MiddleName, d.AccessCode "
                                           "FROM PASSWORD..tbpasswordmaster m "
                                           "JOIN PASSWORD..tbpassworddepartment d ON d.EmployeeID = m.EmployeeID "
                                           "WHERE m.EmployeeID = ? AND d.DeptCode = ?"),
                            {userCode, QStringLiteral("12")});
    QVector<QVariantList> rows;
    const QString stored = userCode.isEmpty() || rs.isEmpty() ? QString() : rs.text(QStringLiteral("AccessCode"));
    // Without a code to compare with, the check runs against another
    // one, so a refusal takes as long for an unknown employee.
    bool matches = false;
    if (stored.isEmpty()) {
        const auto standIn = c.query(QStringLiteral("SELECT AccessCode FROM PASSWORD..tbpassworddepartment "
                                                    "WHERE AccessCode IS NOT NULL AND AccessCode <> '' LIMIT 1"));
        matches = suite::db::refuseEvenly(standIn.isEmpty() ? QString() : standIn.text(QStringLiteral("AccessCode")), scrambled);
    } else {
        matches = suite::db::verifyPassword(stored, scrambled);
    }
    if (matches)
        rows << QVariantList{rs.value(QStringLiteral("LastName")), rs.value(QStringLiteral("FirstName")),
                             rs.value(QStringLiteral("MiddleName"))};
    return RecordSet({QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName")}, rows);
}

} // namespace station
