/*
 * Each procedure here is one SQL statement on the connection the caller passes in, with values
 * bound to the question marks by position, so a column list and its argument list must be changed
 * together. The exception is updateLogfileStatement, which only builds a statement for the caller
 * to place inside a larger one. The helpers at the top turn the instruction's text fields into
 * typed values or Null before they are bound.
 */
#include "core/procedures/CoreProcedures.h"
#include "core/procedures/PendingPredicates.h"
#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"

#include <QDate>

// Procedures of the program's core: the audit line, room classes,
// department clearances, the several diets of a patient, the dietary
// instruction, the walk-in record and the marking of one admission's requests.
namespace {

// "1"/"0" (or any number) as a 0/1 flag; empty text is Null.
QVariant flagValue(const QString& text)
{
    const QString s = text.trimmed();
    // Blank text means "not recorded" and is kept apart from 0 by a typed Null.
    if (s.isEmpty())
        return QVariant(QMetaType(QMetaType::Int));
    // Any nonzero number counts as set: "2" gives 1 and "0.00" gives 0. Text that is not a number
    // converts to 0.0 and so gives 0.
    return QVariant(s.toDouble() != 0.0 ? 1 : 0);
}

// A date passed as text in the workstation's form ("mm/dd/yyyy", with or
// without a time, or ISO); Null when it can't be read.
QVariant dateValue(const QString& text)
{
    const QDate d = suite::db::dateOfText(text);
    // Only the day survives, so a morning and an afternoon time on the same date give the same
    // value; the one-per-day rule of spDiet_GetDIPatient depends on this.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDateTime));
}

} // namespace

namespace patient_data {

using suite::db::Connection;

namespace {
// The text stops before the values because one user adds VALUES and the other a SELECT; both must
// supply the seven columns in this order.
const QString kLogfileInsert = QStringLiteral("INSERT INTO PATIENT_DATA..tbAdmUpdateLog (HospNum, IdNum, UserID, Remarks, Module, "
                                              "Version, TransDate) ");
}

void sp_Adm_UpdateLogfile(Connection& c, const UpdateLogfileArgs& args)
{
    c.execute(kLogfileInsert + QStringLiteral("VALUES (?, ?, ?, ?, ?, ?, srv_now())"),
              {args.hospNum, args.idNum, args.employeeCode, args.remarks, args.module, args.version});
}

suite::db::Statement updateLogfileStatement(const UpdateLogfileArgs& args, const TakenValue& taken)
{
    // The query and column names are spliced in because identifiers can't be bound, so they must
    // come from the program and not from input. With query "t", column "n" and mark "#", the
    // remarks "Slip #" are stored as "Slip 57" when t.n is 57. Selecting from the query writes one
    // line per row it returns, and none if it returns none.
    return {kLogfileInsert + QStringLiteral("SELECT ?, ?, ?, replace(?, ?, %1.%2), ?, ?, srv_now() FROM %1").arg(taken.query, taken.column),
            {args.hospNum, args.idNum, args.employeeCode, args.remarks, taken.mark, args.module, args.version}};
}

} // namespace patient_data

namespace station {

RecordSet sp_Diet_GetRoomClassification(Connection& c, const QString& idNumOrRoom)
{
    const QString key = idNumOrRoom.trimmed();
    // The key is bound twice: first as an admission number, then as the fallback room code. If
    // admission "1001" lies in room "305", the class of 305 is read; if "305" itself is given and
    // no admission has that number, the subquery is Null and COALESCE uses "305" as the room. A
    // room without a class gives no row.
    return c.query(QStringLiteral("SELECT r.RoomClassID FROM BUILD_FILE..tbCoRoom r "
                                  "WHERE r.RoomClassID IS NOT NULL AND r.RoomID = COALESCE("
                                  "(SELECT p.RoomID FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = ?), ?)"),
                   {key, key});
}

RecordSet sp_Nurse_Check_ClearedDepartment(Connection& c, const QString& idNum, const QString& deptCode)
{
    return c.query(QStringLiteral("SELECT ClearDate FROM STATION..tbDepartmentClearance WHERE IdNum = ? AND DeptCode = ?"),
                   {idNum.trimmed(), deptCode.trimmed()});
}

void spDiet_AppendDiet(Connection& c, const QVector<AppendDietArgs>& diets)
{
    // With no diets there are no value groups to send, so nothing is run.
    if (diets.isEmpty())
        return;
    QVector<QVariantList> rows;
    // The seven values follow the column list below; the eighth column, TransDate, is filled by
    // srv_now() in the row pattern.
    for (const AppendDietArgs& d : diets)
        rows << QVariantList{d.idNum, d.hospNum, d.dietId, d.employeeCode, d.controlNum, d.roomId, d.remarks};
    c.insertRows(QStringLiteral("INSERT INTO STATION..tbPatientDiets (IdNum, HospNum, DietID, UserID, ControlNum, RoomID, "
                                "Remarks, TransDate) VALUES"),
                 QStringLiteral("(?, ?, ?, ?, ?, ?, ?, srv_now())"), rows);
}

RecordSet spDiet_LoadPatientDiet(Connection& c, const QString& idNum)
{
    // Remark is the diet's name and REMARKS the text saved with the entry, two columns one letter
    // apart. The left join keeps entries whose diet code is unknown.
    return c.query(QStringLiteral("SELECT pd.DietID, d.Diet AS Remark, pd.Remarks AS REMARKS "
                                  "FROM STATION..tbPatientDiets pd LEFT JOIN BUILD_FILE..tbcoDiet d ON d.DietID = pd.DietID "
                                  "WHERE pd.IdNum = ? ORDER BY pd.EntryID"),
                   {idNum});
}

void spDiet_UpdateDiet(Connection& c, const UpdateDietArgs& args)
{
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbpatient2 SET DietID = ?, DietRemarks = ? WHERE IDNum = ?"),
              {args.dietId, args.remarks, args.idNum});
}

void spDiet_GetDIPatient(Connection& c, const GetDIPatientArgs& a)
{
    // When the admission already has an instruction for that date, the conflict branch overwrites
    // every other column with the new values. Nothing is merged: a flag saved as 1 becomes Null if
    // the new text is empty.
    c.execute(QStringLiteral("INSERT INTO STATION..tbdietdipatient (TransDate, idnum, DietID, PatientType, UserID, RoomID, "
                             "dietremarks, Visited, DIPatient, Verbal, VHO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                             "ON CONFLICT (idnum, TransDate) DO UPDATE SET DietID = excluded.DietID, "
                             "PatientType = excluded.PatientType, UserID = excluded.UserID, RoomID = excluded.RoomID, "
                             "dietremarks = excluded.dietremarks, Visited = excluded.Visited, "
                             "DIPatient = excluded.DIPatient, Verbal = excluded.Verbal, VHO = excluded.VHO"),
              {dateValue(a.transDate), a.idNum, a.dietId, a.patientType, a.employeeCode, a.roomId, a.dietRemarks,
               flagValue(a.visited), flagValue(a.diPatient), flagValue(a.verbal), flagValue(a.vho)});
}

RecordSet spDiet_LoadWalkInPatient(Connection& c, const QString& hospNum)
{
    return c.query(QStringLiteral("SELECT HospNum AS \"adm #\", HospNum, LastName, FirstName, MiddleName, HouseStreet, Barangay, "
                                  "Sex, fmt_mdy(BirthDate) AS BirthDate, CivilStatusID, Age "
                                  "FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?"),
                   {hospNum});
}

RecordSet sp_Diet_Update_CommPatient(Connection& c, const UpdateCommPatientArgs& args)
{
    // The pending test sits in the UPDATE itself, so checking and marking are one step and a
    // request already processed is not stamped again. It is run as a query because RETURNING hands
    // back the marked rows. The empty argument suits a table used without an alias.
    return c.query(QStringLiteral("UPDATE STATION..tbDietCommunication SET Status = ?, ProcessedBy = ?, "
                                  "ProcessedDate = srv_now() WHERE IdNum = ? AND ")
                       + dietary::procedures::pendingRequest(QString()) + QStringLiteral(" RETURNING EntryID"),
                   {args.status.trimmed(), args.employeeCode.trimmed(), args.idNum.trimmed()});
}

} // namespace station
