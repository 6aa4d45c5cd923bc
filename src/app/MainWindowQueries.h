#pragma once
#include "suite/db/Connection.h"

#include <QString>

// The main window's own reads and writes, so the window holds no SQL.
namespace app::queries {

struct HospitalIdentity {
    QString company, address, serverName, clientCode;
};
// The one row of PATIENT_DATA..tbHospitalInfo; throws DbError when it is missing.
HospitalIdentity hospitalIdentity(suite::db::Connection& c);

// Whether an admitted patient has a birthday today (server clock).
bool hasBirthdayCelebrants(suite::db::Connection& c);

// Whether the admission is tagged with an enteral-feeding diet.
bool isOnEnteralFeeding(suite::db::Connection& c, const QString& idNum);

// Deletes every change-of-diet request on file.
void clearRequestFile(suite::db::Connection& c);

// The name of the employee whose code and scrambled access code open the
// department, "" when they do not.
QString employeeWithAccessCode(suite::db::Connection& c, const QString& userCode, const QString& scrambledCode);

} // namespace app::queries
