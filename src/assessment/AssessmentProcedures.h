#pragma once
// The procedures behind cash assessments and the walk-in register.
#include "assessment/StatusList.h"
#include "suite/db/RecordSet.h"

#include <QString>
#include <QVector>

namespace suite::db {
class Connection;
}

namespace charges {
// The statements of the status list (every line, newest first), of its
// searches and of the walk-in register, for the benchmark that runs them
// directly through the database's own client. A last-name search binds
// suite::db::beginsWith(text), the reference search the reference.
QString assessmentStatusListQuery();
QString assessmentStatusByLastNameQuery();
QString assessmentStatusByRefnumQuery();
QString walkInRegisterQuery();
QString walkInRegisterByLastNameQuery();
} // namespace charges

namespace station {

// The requesting doctor of an admission or an out-patient visit, its
// attending doctor (DoctorID, doctorname); no row without one.
suite::db::RecordSet sp_Diet_LoadDoctor(suite::db::Connection& c, const QString& idNum);

// One line of an assessment. Quantity and amount are the text typed: the
// amount must be plain money ("15.00"), the quantity a plain number or
// empty (a doctor's fee).
struct CashAssessLine {
    QString refNum;
    QString patientName;
    QString itemId;
    QString revenueId;
    QString quantity;
    QString amount;
    QString departmentId;
    QString userId;
    QString idNum;
    QString hospNum;
    QString doctorId;   // "" stored as Null
    QString doctorName; // "" stored as Null
};
// Stores the lines as open, in one statement, in their order. Throws
// suite::db::DbError for a line without its number or with an amount or
// quantity that is not a number.
void sp_Diet_SaveCashAssess(suite::db::Connection& c, const QVector<CashAssessLine>& lines);

// Status rows, newest first: every line, those whose patient name begins
// with the text, or those of one reference. The form reads column 1
// admission number, 2 patient name, 4 item description, 5 reference,
// 9 status, 11 hospital number and 12 the line's key.
charges::StatusList spDiet_Load_AssessmentStatus(suite::db::Connection& c);
charges::StatusList spDiet_Search_AssessmentStatus_Lastname(suite::db::Connection& c, const QString& text);
charges::StatusList spDiet_Search_AssessmentStatus_Refnum(suite::db::Connection& c, const QString& refNum);

// Revokes one open line (neither paid nor revoked) in the statement that
// tests it, so a line paid meanwhile stays paid. False when the line was
// not open or does not exist.
bool spDiet_Revoke(suite::db::Connection& c, const QString& key, const QString& employee);

// Register rows: every walk-in, or those whose last name begins with the text.
dietary::TypedRows spDiet_LoadCashPatientRegister(suite::db::Connection& c);
dietary::TypedRows spDiet_SeachCashPatientRegister(suite::db::Connection& c, const QString& text);

// A walk-in patient as its form gives it. Birth date "mm/dd/yyyy" (or
// empty); sex "M"/"F" or "Male"/"Female"; civil status its code or its
// name; town a town code or the "Town, Province" text of one.
struct CashPatientValues {
    QString hospNum; // the walk-in to correct; none for a new one
    QString lastName;
    QString firstName;
    QString middleName;
    QString houseStreet;
    QString barangay;
    QString town;
    QString birthDate;
    QString age;
    QString sex;
    QString civilStatus;
};
// A new walk-in: the row and its hospital number ("W" and the row's
// six-digit entry number) in one transaction. Returns the hospital number.
QString sp_Add_DietCashPatient(suite::db::Connection& c, const CashPatientValues& patient);
// Corrects a walk-in; returns the rows changed.
int spDiet_UpdatePatientData(suite::db::Connection& c, const CashPatientValues& patient);

} // namespace station
