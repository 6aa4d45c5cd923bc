#pragma once
// The reads of the charge windows, as named functions returning typed rows.
// Each runs on the connection it is given (the windows pass the login
// connection, the patient header the lookups' one); database errors propagate
// to the window.
#include "core/ChargeDepartments.h"
#include "suite/db/Connection.h"
#include "suite/db/RecordSet.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace charges {

// The header of one admission (all digits) or out-patient visit (ending
// in "B"), as the charge windows show it.
struct PatientHeader {
    bool found = false;
    bool outPatient = false;
    QString idNum, hospNum, lastName, firstName, middleName;
    QString accountNum, company, admDate, civilStatus, sex, birthDate, age, address, religion;
    QString room, diet, height, weight;
};

// LoadPatientInfo: STATION..spGlobal_RegisteredOPD for a number ending in
// "B", STATION..spDiet_ConfinedPatients otherwise; the windows read it on the
// lookups' connection.
PatientHeader LoadPatientInfo(suite::db::Connection& c, const QString& idNum);

bool isHmoAdmission(suite::db::Connection& c, const QString& idNum); // Station..sp_Diet_CheckIfHMO gives Class "H"
std::optional<QString> postedTodayAt(suite::db::Connection& c, const QString& idNum, const QString& item, const QString& location);
bool allowZeroOnhand(suite::db::Connection& c); // PATIENT_DATA..tbHospitalInfo
bool inventorySwitch89(suite::db::Connection& c); // INVENTORY..tbInvSwitch key 89

// The account of an admission as the save tests it.
struct AccountState {
    bool closed = false;       // BillingDate set
    bool lateCharges = false;  // charges still taken after billing
    bool cashBasis = false;    // tbpatient2.OkeyDiet explicitly false
};
AccountState accountState(suite::db::Connection& c, const QString& idNum);

bool labCleared(suite::db::Connection& c, const QString& idNum); // LABORATORY..Lab_CheckClearance with "DT"
bool canCancelCharges(suite::db::Connection& c, const QString& employeeCode); // tbDietUserSettings.isCancelCharges

suite::db::RecordSet postedCharges(suite::db::Connection& c, const QString& hospNum, const QString& idNum);
// The total of one slip, "" when the slip has no line.
QString slipTotal(suite::db::Connection& c, const QString& hospNum, const QString& idNum, const QString& slip);

// Prepares the lines of one slip for the reprint report, for the employee
// who prints it.
void prepareReprint(suite::db::Connection& c, const QString& slip, const QString& employeeCode);

// The lines of an admission for the reprint list (RefNum, TransDate,
// ItemID, Description, Quantity, Amount, UserID).
suite::db::RecordSet slipLinesOfAdmission(suite::db::Connection& c, const QString& idNum);
// A registered out-patient visit (IdNum, HospNum, LastName, FirstName,
// MiddleName); no row when the number is none.
suite::db::RecordSet registeredVisit(suite::db::Connection& c, const QString& idNum);
// Dietary charges of every confinement of a patient.
suite::db::RecordSet previousConfinementCharges(suite::db::Connection& c, const QString& hospNum);

// What the hospital-bill summary reads: the billing rows of the admission
// (all digits) or visit, the amounts of the patient's CDF transactions and
// the CDF the patient has used.
struct CdfReads {
    suite::db::RecordSet billingRows;
    suite::db::RecordSet cdfTransactions;
    suite::db::RecordSet utilized;
};
CdfReads readCdf(suite::db::Connection& c, const QString& idNum, const QString& hospNum);

// The hospital number of an admission, or of an out-patient visit; "" when
// neither holds the number.
QString hospNumOfAdmission(suite::db::Connection& c, const QString& idNum);

} // namespace charges
