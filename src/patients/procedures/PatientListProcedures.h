#pragma once
// The stored procedures behind the patient list and its panels, each called
// under its own name. The lists take the three search boxes; a box with text
// narrows the list (last name: its beginning, ignoring case, with "%" and "_"
// taken literally; hospital and admission number: exactly).
#include "suite/db/RecordSet.h"

#include <QString>
#include <QVariantList>

namespace suite::db {
class Connection;
}

namespace station {

using suite::db::Connection;
using suite::db::RecordSet;

struct PatientListSearch {
    QString lastName;
    QString hospNum;
    QString admNum;
};

// The list columns: "Hospital #", "Admission #", "Room", "Patient Name",
// "Diet", "Admission Date" and, for confined and open out-patients, "Age",
// "Religion", "Nationality", "Height", "Weight" (in-patients also "Watcher"
// and "DIDate").

// Confined in-patients in station order, then room and name.
RecordSet spDietary_InPatient(Connection& c, const PatientListSearch& search);
// The same, of one station ("" for all).
RecordSet spDietary_InPatient_By_Station(Connection& c, const PatientListSearch& search, const QString& stationId);
// The confined in-patients of one station.
RecordSet spDietary_bystation(Connection& c, const QString& stationId);
// Out-patient visits still open.
RecordSet spDietary_OutPatient(Connection& c, const PatientListSearch& search);
// Out-patient visits already closed.
RecordSet spDietary_PreviousOutPatient(Connection& c, const PatientListSearch& search);
// Previously confined: in-patient admissions already discharged.
RecordSet spDietary_CurrentlyConfinedPatient(Connection& c, const PatientListSearch& search);
// Walk-in cash patients: their hospital number is also their visit number.
RecordSet spDietary_WalkInPatient(Connection& c, const PatientListSearch& search);

// Billed accounts still in the house or discharged within the last 30 days:
// the patients whose further meals are charged as receivables.
RecordSet spDiet_LoadPatientReceivable(Connection& c);
RecordSet spDiet_LoadPatientReceivable_byLastNAme(Connection& c, const QString& lastName);
RecordSet spDiet_LoadPatientReceivable_byIdnum(Connection& c, const QString& idNum);

// Admissions of the server's day that are still confined: the grid of the
// new-admission panel (nine columns read by position), their count
// (TotalAdmission) and the pop-up list of newly admitted patients.
RecordSet spDiet_LoadNewAdmission(Connection& c);
RecordSet spDiet_LoadNewAdmission_Count(Connection& c);
RecordSet spListNewAdmission(Connection& c);

} // namespace station

namespace dietary::procedures {

// The queries behind the list procedures, for a reader of the rows as read
// (the patient list) and for the benchmark that runs them directly through
// the database's own client.
struct BoundQuery {
    QString sql; // with DATABASE..object names and "?" marks
    QVariantList params;
};
// Confined in-patients (of one station, or "" for all).
BoundQuery inPatientListQuery(const station::PatientListSearch& search, const QString& stationId);
// Out-patient visits still open (`open`) or already closed.
BoundQuery outPatientListQuery(const station::PatientListSearch& search, bool open);
// In-patient admissions already discharged.
BoundQuery dischargedPatientListQuery(const station::PatientListSearch& search);
BoundQuery walkInPatientListQuery(const station::PatientListSearch& search);
// Receivable accounts; the last-name and admission-number boxes narrow them.
BoundQuery receivableListQuery(suite::db::Connection& c, const station::PatientListSearch& search);

} // namespace dietary::procedures
