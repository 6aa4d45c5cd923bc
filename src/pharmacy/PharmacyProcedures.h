#pragma once
// The nursing logbook procedures the pharmacy request form calls.
#include <QString>

namespace suite::db {
class Connection;
}

namespace station {

// One request of the nursing logbook. Amount, quantity and time are the
// text typed; an empty one is stored as Null.
struct NurseLogBookEntry {
    QString hospNum;
    QString idNum;
    QString patientType;
    QString itemId;
    QString amount;      // a number
    QString quantity;    // a number, or a/b, above zero
    QString dosageId;
    QString frequency;
    QString requestTime; // "MM/DD/YYYY HH:MM:SS AM/PM"
    QString revenueId;
    QString doctorId;
    QString route;
    QString userId;
    QString remarks;
    QString description;
    QString stationId;
    QString chargeable;
    QString hidden;
};
// Adds one request to the logbook as pending, in the caller's transaction,
// and returns its request number. Throws suite::db::DbError, saying what it
// refuses, without an admission or for an amount, quantity or time it
// cannot read.
qint64 Nurse_AppendNurseLogBook(suite::db::Connection& c, const NurseLogBookEntry& entry);

// Cancels a request while it is still pending: status "R" with who and
// when. Returns how many requests it cancelled (0 when it was processed or
// cancelled meanwhile).
int sp_Nurse_Revoke_Request(suite::db::Connection& c, const QString& requestNum, const QString& employee);

} // namespace station
