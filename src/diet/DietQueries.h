#pragma once
// The diet windows' database work: named functions over the area's stored
// procedures and tables. Each save that writes several rows runs in one
// transaction together with its audit lines.
#include "core/Audit.h"
#include "diet/DietRules.h"
#include "suite/db/Connection.h"

#include <QStringList>
#include <QVector>
#include <optional>

namespace diet::queries {

using suite::db::Connection;
using suite::db::RecordSet;

// --- diet update and history ------------------------------------------------

// Allergy1..Allergy5 of the patient (five texts, empty when none).
QStringList allergies(Connection& c, const QString& hospNum);

struct AdmissionInfo {
    QString diet, description, remarks, diagnosis, complaint;
};
std::optional<AdmissionInfo> admissionInfo(Connection& c, const QString& idNum);

// The admission's tbpatient2 row as the change test and the counseling
// options read it.
StoredDiet storedDiet(Connection& c, const QString& idNum);

struct DietUpdate {
    QString idNum;
    QString hospNum;
    NewDiet diet;
    bool isDietCounseling = false;
    bool isDoneCounseling = false;
};
// Stores the diet, the counseling flags and the audit line in one
// transaction; returns the audit text written. Throws dietary::NoRight for an
// employee who may not update diets (nothing written).
QString saveDietUpdate(Connection& c, const DietUpdate& update, const dietary::Audit& audit);

RecordSet dietHistory(Connection& c, const QString& idNum);
RecordSet patientDietHistory(Connection& c, const QString& hospNum);

// --- several diets ------------------------------------------------------------

struct PickedDiet {
    QString dietId;
    QString remarks;
};
// Accepts the admission's pending requests, takes one control number and
// appends the picked diets under it, all in one transaction; returns the
// control number (empty when the counter has no row). Needs the diet-update
// right, as saveDietUpdate.
QString saveSeveralDiets(Connection& c, const QString& idNum, const QString& hospNum, const QString& room,
                         const QVector<PickedDiet>& picked, const dietary::Audit& audit);

struct StoredPatientDiet {
    QString dietId;
    QString diet; // the diet's name
    QString remarks;
};
// The several diets stored for the admission, in the order they were added.
QVector<StoredPatientDiet> patientDiets(Connection& c, const QString& idNum);

// --- change-of-diet requests ---------------------------------------------------

RecordSet pendingRequests(Connection& c);
// Accepts every pending request without an extra meal and writes one audit
// line per request it marked, in one transaction; returns those requests.
RecordSet acceptAllRequests(Connection& c, const dietary::Audit& audit);

struct Request {
    QDateTime requestDate;
    QString patient, request, remarks, nurse, idNum;
    bool extraMeal = false;
};
std::optional<Request> loadRequest(Connection& c, const QString& idNum);
// The diets the admission's pending requests ask for (IdNum, DietID, Diet, Remark).
RecordSet requestedDiets(Connection& c, const QString& idNum);

// Accepts the admission's pending requests with one audit line per diet
// named (the requested diet when none is); returns how many requests were
// marked, 0 when another workstation processed them first (nothing written).
int acceptRequest(Connection& c, const QString& idNum, const QString& hospNum, const QString& patient,
                  const QStringList& diets, const dietary::Audit& audit);
// Revokes them; returns how many were marked.
int revokeRequest(Connection& c, const QString& idNum, const QString& employeeCode);

// The admission's account is open (tbPatient row without a billing date).
bool accountOpen(Connection& c, const QString& idNum);

// The admission's row of the confined-patients lookup (any admission, by its
// number), as the charge window reads it.
RecordSet confinedPatient(Connection& c, const QString& idNum);

// --- doctors' meals --------------------------------------------------------------

RecordSet pendingDoctorsMeals(Connection& c, const QString& idNumOrAll);
// The physicians of all the admission's meal rows (column Physician).
RecordSet mealPhysicians(Connection& c, const QString& idNum);
// Marks one pending meal "V" or "C"; false when it is no longer pending.
bool markDoctorsMeal(Connection& c, const QString& idNum, int sequenceNum, const QString& status, const QString& userName);

// --- discharge notices and clearance ---------------------------------------------

RecordSet dischargeNotices(Connection& c);
RecordSet mayGoHomePatients(Connection& c);
RecordSet noticePatient(Connection& c, const QString& idNum);

// Clears the admission's open notices and writes the audit line in one
// transaction; false (nothing written) when no notice was open any more.
bool clearPatient(Connection& c, const QString& idNum, const QString& hospNum, const dietary::Audit& audit,
                  const QString& remarks, const QString& auditText);

} // namespace diet::queries
