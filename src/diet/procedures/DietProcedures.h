#pragma once
// The stored procedures of diet orders, change-of-diet requests, doctors'
// meals and discharge clearance, each called under its own name. Texts are
// taken as typed; the procedures trim the keys they look up.
#include "suite/db/RecordSet.h"

#include <QString>

namespace suite::db {
class Connection;
}

namespace station {

using suite::db::Connection;
using suite::db::RecordSet;

// --- the diet update and its history

// Allergy1..Allergy5 of the patient.
RecordSet spDiet_LoadMasterAllergies(Connection& c, const QString& hospNum);

// The admission's current diet (Diet, Description, REMARKS) and its
// admitting Diagnosis and Complaint.
RecordSet sp_Diet_AdmInfo(Connection& c, const QString& idNum);

struct PatientDietUpdateArgs {
    QString idNum;
    QString dietId;
    QString remark; // cut to the column's 255 characters
    QString employeeCode;
};
// Sets the admission's diet and remark, creating its tbpatient2 row when it
// has none yet, and adds the order to the diet history.
void sp_Diet_PatientDietUpdate(Connection& c, const PatientDietUpdateArgs& args);

// The admission's diet orders, oldest first.
RecordSet sp_Diet_LoadHistory(Connection& c, const QString& idNum);

// The patient's diet orders over all admissions.
RecordSet spDiet_PatientDietHistory(Connection& c, const QString& hospNum);

// --- the wards' change-of-diet requests

// Every pending request with its patient, oldest first.
RecordSet spDiet_LoadPending(Connection& c);

struct UpdateCommunicationArgs {
    QString status; // "Y" accepted
    QString employeeCode;
};
// Accepts every pending request without an extra meal; returns the requests
// it marked (as spDiet_LoadPending lists them), so that only those are audited.
RecordSet sp_Diet_UpdateCommunication(Connection& c, const UpdateCommunicationArgs& args);

// The admission's oldest pending request. ExtraMeal is "Y" when any of its
// pending requests asks for an extra meal, since accepting marks them all.
RecordSet sp_Diet_Load_Request(Connection& c, const QString& idNum);

// The diets the admission's pending requests ask for.
RecordSet spDiet_LoadPatientsDiet(Connection& c, const QString& idNum);

// --- doctors' meals and discharge notices

// idNumOrAll "0": every pending doctors' meal; an admission number: its
// pending meals.
RecordSet spDiet_PendingDoctorsMeal(Connection& c, const QString& idNumOrAll);

// Notices of admissions not yet discharged, cleared or not.
RecordSet spDiet_LoadDischargeNotice(Connection& c);

// The admission's notice with its patient: the open one, else the last.
RecordSet spDiet_LoadDischargeNoticePatient(Connection& c, const QString& idNum);

struct ClearPatientForDischargeArgs {
    QString idNum;
    QString employeeCode;
    QString remarks;
};
// Clears the admission's open notices and records the department's clearance
// "DT"; returns the notices it cleared (none when they were cleared meanwhile).
RecordSet spDiet_ClearPatientForDischarge(Connection& c, const ClearPatientForDischargeArgs& args);

} // namespace station
