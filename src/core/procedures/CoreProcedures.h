#pragma once
// The core's stored procedures, each called under its own name: the audit
// line, room classes, department clearances, the several diets of a patient,
// the dietary instruction, the walk-in record, the marking of one admission's
// requests, and what the main window's monitors and command gates read.
#include "suite/db/RecordSet.h"

#include <QString>
#include <QVector>

namespace suite::db {
class Connection;
struct Statement;
}

namespace patient_data {

struct UpdateLogfileArgs {
    QString hospNum;
    QString idNum;
    QString employeeCode;
    QString remarks;
    QString module;
    QString version;
};
// The audit line, stamped with the server's clock.
void sp_Adm_UpdateLogfile(suite::db::Connection& c, const UpdateLogfileArgs& args);

// A value that the statement an INSERT is part of takes itself (a number it
// takes): `column` of its WITH query `query`, written where a text holds
// `mark`.
struct TakenValue {
    QString query;
    QString column;
    QString mark;
};
// sp_Adm_UpdateLogfile's INSERT as a part of such a statement: one line, its
// remarks holding the taken value in place of the mark.
suite::db::Statement updateLogfileStatement(const UpdateLogfileArgs& args, const TakenValue& taken);

} // namespace patient_data

namespace station {

using suite::db::Connection;
using suite::db::RecordSet;

// RoomClassID of a room, given an admission number (its room is used) or a
// room code.
RecordSet sp_Diet_GetRoomClassification(Connection& c, const QString& idNumOrRoom);

// The ClearDate of the admission's clearance by a department.
RecordSet sp_Nurse_Check_ClearedDepartment(Connection& c, const QString& idNum, const QString& deptCode);

struct AppendDietArgs {
    QString idNum;
    QString hospNum;
    QString dietId;
    QString employeeCode;
    QString controlNum;
    QString roomId;
    QString remarks;
};
// Adds the several diets of a patient in one statement.
void spDiet_AppendDiet(Connection& c, const QVector<AppendDietArgs>& diets);

// The several diets of an admission: DietID, Remark (the diet's name), REMARKS.
RecordSet spDiet_LoadPatientDiet(Connection& c, const QString& idNum);

struct UpdateDietArgs {
    QString idNum;
    QString hospNum;
    QString dietId;
    QString remarks;
    QString userName;
};
// Records the diet on the admission like a diet update. Nothing calls it.
void spDiet_UpdateDiet(Connection& c, const UpdateDietArgs& args);

struct GetDIPatientArgs {
    QString transDate; // "mm/dd/yyyy" (with or without a time) or ISO; Null when unreadable
    QString idNum;
    QString dietId;
    QString patientType;
    QString employeeCode;
    QString roomId;
    QString dietRemarks;
    QString visited; // the four flags: "1"/"0" (any number), empty is Null
    QString diPatient;
    QString verbal;
    QString vho;
};
// Stores the dietary instruction of an admission for its day: one per
// admission and day, so the instruction list of an earlier day keeps it.
void spDiet_GetDIPatient(Connection& c, const GetDIPatientArgs& args);

// The walk-in patient's record ("adm #" is the hospital number).
RecordSet spDiet_LoadWalkInPatient(Connection& c, const QString& hospNum);

struct UpdateCommPatientArgs {
    QString status; // "Y" accepted, "R" revoked
    QString idNum;
    QString employeeCode;
};
// Marks the pending requests of one admission; returns the entry numbers it
// marked (none when another workstation processed them first).
RecordSet sp_Diet_Update_CommPatient(Connection& c, const UpdateCommPatientArgs& args);

// --- the main window's monitors and command gates

// RecCount of the pending change-of-diet requests.
RecordSet spDiet_CountPendingDiet(Connection& c);

// Room transfers of the server's today, for the transfer summary.
RecordSet spDiet_GetRoomTransfer(Connection& c);

// RecCount of the discharge notices the department has not cleared yet, of
// patients not yet discharged (the notices the discharge-notice window lists).
RecordSet spDiet_LoadDischargeNoticeCount(Connection& c);

// The tube-feeding record of an admission whose current diet is of the
// enteral-feeding class "EF" (a row even before a prescription exists).
RecordSet spDiet_ViewTF(Connection& c, const QString& idNum);

// The name (LastName, FirstName, MiddleName) of an employee of the Dietary
// department whose scrambled access code matches; no row otherwise.
RecordSet sp_Check_User_Department_Access_Dietary(Connection& c, const QString& userCode, const QString& scrambledCode);

} // namespace station
