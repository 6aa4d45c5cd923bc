// The nursing logbook procedures the pharmacy request form calls.
#include "pharmacy/PharmacyArea.h"
#include "pharmacy/PharmacyRules.h"
#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"

namespace dietary::procedures {
using namespace suite::db;

namespace {

// Adds one request to the logbook as pending. Arguments: hospital number,
// admission number, patient type, item code, amount, quantity (a number or
// a/b), dosage, frequency, request time ("MM/DD/YYYY HH:MM:SS AM/PM"),
// department, doctor, route, employee, remarks, description, station,
// chargeable flag, hidden flag. Runs in the caller's transaction. One row:
// REQUESTNUM, the new request's number.
RecordSet appendNurseLogBook(Connection& c, const QVariantList& args)
{
    const QString procedure = QStringLiteral("Nurse_AppendNurseLogBook");
    const QString idNum = arg(args, 1).trimmed();
    if (idNum.isEmpty())
        throw DbError(procedure + QStringLiteral(": the admission number is empty."));
    const QString amountText = arg(args, 4).trimmed();
    bool amountOk = true;
    const double amount = amountText.toDouble(&amountOk);
    if (!amountText.isEmpty() && !amountOk)
        throw DbError(procedure + QStringLiteral(": the amount \"%1\" is not a number.").arg(amountText));
    const QString quantityText = arg(args, 5).trimmed();
    const auto quantity = pharmacy::parseQuantity(quantityText);
    if (!quantityText.isEmpty() && !quantity)
        throw DbError(procedure + QStringLiteral(": the quantity \"%1\" is not a number above zero.").arg(quantityText));
    const QString timeText = arg(args, 8).trimmed();
    const auto requested = pharmacy::parseRequestTime(timeText);
    if (!timeText.isEmpty() && !requested)
        throw DbError(procedure + QStringLiteral(": the request time \"%1\" is not a date and time.").arg(timeText));
    const auto orNull = [](bool has, const QVariant& v) { return has ? v : QVariant(); };

    return c.query(QStringLiteral("INSERT INTO STATION..TBNURSELOGBOOK (HOSPNUM, IDNUM, PATIENTTYPE, ITEMID, AMOUNT, QUANTITY, "
                                  "DOSAGEID, FREQUENCY, REQUESTDATE, REVENUEID, DOCTORID, ROUTE, USERID, REMARKS, DESCRIPTION, "
                                  "StationID, ISCHARGEABLE, HIDDEN, RECORDSTATUS) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL) RETURNING REQUESTNUM"),
              {arg(args, 0), idNum, arg(args, 2), arg(args, 3), orNull(!amountText.isEmpty(), amount),
               orNull(quantity.has_value(), quantity.value_or(0)), arg(args, 6), arg(args, 7),
               orNull(requested.has_value(), requested.value_or(QDateTime())), arg(args, 9), arg(args, 10),
               arg(args, 11), arg(args, 12), arg(args, 13), arg(args, 14), arg(args, 15), arg(args, 16),
               arg(args, 17)});
}

// Cancels a request (request number, employee): status "R" with who and
// when, only while it is still pending. One row: Revoked, the number of
// requests cancelled (0 when it was processed or cancelled meanwhile).
RecordSet revokeRequest(Connection& c, const QVariantList& args)
{
    bool ok = false;
    const qlonglong requestNum = arg(args, 0).trimmed().toLongLong(&ok);
    int revoked = 0;
    if (ok)
        revoked = c.execute(QStringLiteral("UPDATE STATION..TBNURSELOGBOOK SET RECORDSTATUS = 'R', CHANGEBY = ?, "
                                           "CHANGEDATE = srv_now() "
                                           "WHERE REQUESTNUM = ? AND COALESCE(TRIM(RECORDSTATUS), '') = ''"),
                            {arg(args, 1), requestNum});
    return RecordSet({QStringLiteral("Revoked")}, {{revoked}});
}

} // namespace

void registerPharmacyProcedures()
{
    ProcedureRegistry::add(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), appendNurseLogBook);
    ProcedureRegistry::add(QStringLiteral("STATION..sp_Nurse_Revoke_Request"), revokeRequest);
}

} // namespace dietary::procedures
