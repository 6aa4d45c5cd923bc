#pragma once
// The database side of cash assessments and of the walk-in register: named
// calls of their procedures, each returning what its form reads.
#include "assessment/AssessmentRules.h"
#include "assessment/StatusList.h"
#include "core/Audit.h"
#include "suite/db/Connection.h"

#include <QDate>
#include <optional>

namespace charges::assessment {

struct Doctor {
    QString id;
    QString name;
};
// The requesting doctor of an admission (Station..sp_Diet_LoadDoctor).
std::optional<Doctor> loadDoctor(suite::db::Connection& c, const QString& idNum);

// Status lines: every line, or those of a last name or of a reference.
StatusList loadStatus(suite::db::Connection& c);
StatusList searchStatusByLastName(suite::db::Connection& c, const QString& text);
StatusList searchStatusByRefnum(suite::db::Connection& c, const QString& text);
// The status a line has now ("" when it no longer exists).
QString currentStatus(suite::db::Connection& c, const QString& key);

// What a save or a revoke hands to its audit line.
using Audit = dietary::Audit;

// Saves the assessment in one transaction: the next "DT" number, every line
// with a department, and the audit line. Returns the number, or a refusal
// (checkAssessment's, or a counter without its row) with nothing written and
// no number taken. The save's identity is written with it; one that landed
// before throws dietary::AlreadySaved. A database failure throws DbError and
// leaves nothing written and the number unused.
struct SaveOutcome {
    QString number;
    std::optional<Refusal> refusal;
};
SaveOutcome save(suite::db::Connection& c, const Assessment& a, const Audit& audit);

// Revokes one open line and writes its audit line, in one transaction.
// False when the line was no longer open (nothing written); throws
// dietary::NoRight for an employee without the assessment-status right.
struct RevokeEntry {
    QString key;
    QString hospNum;
    QString idNum;
    QString patientName;
    QString itemText; // description + " (" + reference + ")"
};
bool revoke(suite::db::Connection& c, const RevokeEntry& entry, const Audit& audit);

} // namespace charges::assessment

namespace charges::walkin {

// Register rows: every walk-in, or those whose last name begins with the text.
dietary::TypedRows loadRegister(suite::db::Connection& c);
dietary::TypedRows searchRegister(suite::db::Connection& c, const QString& text);

// A walk-in patient as the registration form shows and saves it.
struct CashPatient {
    QString hospNum;
    QString lastName;
    QString firstName;
    QString middleName;
    QDate birthDate;
    QString age;
    QString houseStreet;
    QString barangay;
    QString zipCode;       // the town code (new) or the town box text (edit)
    QString civilStatus;   // the code (new) or the box text (edit)
    QString sex;           // "M"/"F" (new) or "Male"/"Female" (edit)
};
std::optional<CashPatient> readCashPatient(suite::db::Connection& c, const QString& hospNum);
// Registers a new walk-in; returns the hospital number the database gave it.
QString addCashPatient(suite::db::Connection& c, const CashPatient& p, const QString& birthDateText);
// Corrects a walk-in; false when no walk-in has that hospital number.
bool updateCashPatient(suite::db::Connection& c, const CashPatient& p, const QString& birthDateText);

} // namespace charges::walkin
