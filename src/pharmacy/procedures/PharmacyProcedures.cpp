/*
 * Adds requests to the nursing logbook table and revokes them, each with one statement on the
 * caller's connection. The insert checks its text fields first and throws before touching the
 * database, so bad input leaves no row. The two meet in RECORDSTATUS: a row starts with NULL
 * there, and a revoke takes only rows where it is still blank.
 */
#include "pharmacy/PharmacyProcedures.h"

#include "pharmacy/PharmacyRules.h"
#include "suite/db/Connection.h"

namespace station {

using suite::db::Connection;
using suite::db::DbError;

qint64 Nurse_AppendNurseLogBook(Connection& c, const NurseLogBookEntry& e)
{
    const QString procedure = QStringLiteral("Nurse_AppendNurseLogBook");
    const QString idNum = e.idNum.trimmed();
    if (idNum.isEmpty())
        throw DbError(procedure + QStringLiteral(": the admission number is empty."));
    const QString amountText = e.amount.trimmed();
    bool amountOk = true;
    const double amount = amountText.toDouble(&amountOk);
    if (!amountText.isEmpty() && !amountOk)
        throw DbError(procedure + QStringLiteral(": the amount \"%1\" is not a number.").arg(amountText));
    const QString quantityText = e.quantity.trimmed();
    const auto quantity = pharmacy::parseQuantity(quantityText);
    if (!quantityText.isEmpty() && !quantity)
        throw DbError(procedure + QStringLiteral(": the quantity \"%1\" is not a number above zero.").arg(quantityText));
    const QString timeText = e.requestTime.trimmed();
    const auto requested = pharmacy::parseRequestTime(timeText);
    if (!timeText.isEmpty() && !requested)
        throw DbError(procedure + QStringLiteral(": the request time \"%1\" is not a date and time.").arg(timeText));
    // Both arguments are evaluated before the call, so the optionals below are passed through
    // value_or: value() would throw on an empty one even though NULL is chosen.
    const auto orNull = [](bool has, const QVariant& v) { return has ? v : QVariant(); };

    const auto rs = c.query(
        QStringLiteral("INSERT INTO STATION..TBNURSELOGBOOK (HOSPNUM, IDNUM, PATIENTTYPE, ITEMID, AMOUNT, QUANTITY, "
                       "DOSAGEID, FREQUENCY, REQUESTDATE, REVENUEID, DOCTORID, ROUTE, USERID, REMARKS, DESCRIPTION, "
                       "StationID, ISCHARGEABLE, HIDDEN, RECORDSTATUS) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL) RETURNING REQUESTNUM"),
        {e.hospNum, idNum, e.patientType, e.itemId, orNull(!amountText.isEmpty(), amount),
         orNull(quantity.has_value(), quantity.value_or(0)), e.dosageId, e.frequency,
         orNull(requested.has_value(), requested.value_or(QDateTime())), e.revenueId, e.doctorId, e.route, e.userId,
         e.remarks, e.description, e.stationId, e.chargeable, e.hidden});
    // 0 means the insert handed back no request number.
    return rs.isEmpty() ? 0 : rs.valueAt(0, 0).toLongLong();
}

int sp_Nurse_Revoke_Request(Connection& c, const QString& requestNum, const QString& employee)
{
    bool ok = false;
    const qlonglong number = requestNum.trimmed().toLongLong(&ok);
    // Text such as "12a" runs no statement and gives 0.
    if (!ok)
        return 0;
    // The status test makes a repeated revoke match nothing, so the first CHANGEBY and CHANGEDATE
    // stay.
    return c.execute(QStringLiteral("UPDATE STATION..TBNURSELOGBOOK SET RECORDSTATUS = 'R', CHANGEBY = ?, "
                                    "CHANGEDATE = srv_now() "
                                    "WHERE REQUESTNUM = ? AND COALESCE(TRIM(RECORDSTATUS), '') = ''"),
                     {employee, number});
}

} // namespace station
