#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"
#include "core/procedures/CoreProcedures.h"

#include <QDate>

// Procedures of the program's core: the audit line, room classes,
// department clearances, the several diets of a patient, the dietary
// instruction and the walk-in record.
namespace dietary::procedures {
using namespace suite::db;

namespace {

RecordSet none() { return RecordSet(); }

// "1"/"0" (or any number) as a 0/1 flag; empty text is Null.
QVariant flagArg(const QVariantList& a, int i)
{
    const QString s = arg(a, i).trimmed();
    if (s.isEmpty())
        return QVariant(QMetaType(QMetaType::Int));
    return QVariant(s.toDouble() != 0.0 ? 1 : 0);
}

// A date passed as text in the workstation's form ("mm/dd/yyyy", with or
// without a time, or ISO); Null when it can't be read.
QVariant dateArg(const QVariantList& a, int i)
{
    const QString s = arg(a, i).trimmed();
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(s.left(10).trimmed(), QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    if (i < a.size() && a[i].typeId() == QMetaType::QDateTime)
        return a[i];
    return QVariant(QMetaType(QMetaType::QDateTime));
}

} // namespace

void registerCoreProcedures()
{
    // The audit line: hospital number, admission number, employee, remark,
    // module, version; stamped with the server's clock.
    ProcedureRegistry::add(QStringLiteral("PATIENT_DATA..sp_Adm_UpdateLogfile"), [](Connection& c, const QVariantList& a) {
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbAdmUpdateLog (HospNum, IdNum, UserID, Remarks, Module, Version, TransDate) "
                                 "VALUES (?, ?, ?, ?, ?, ?, srv_now())"),
                  {arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5)});
        return none();
    });

    // Accepts an admission number (its room is used) or a room code.
    ProcedureRegistry::add(QStringLiteral("STATION..sp_Diet_GetRoomClassification"), [](Connection& c, const QVariantList& a) {
        const QString key = arg(a, 0).trimmed();
        return c.query(QStringLiteral("SELECT r.RoomClassID FROM BUILD_FILE..tbCoRoom r "
                                      "WHERE r.RoomClassID IS NOT NULL AND r.RoomID = COALESCE("
                                      "(SELECT p.RoomID FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = ?), ?)"),
                       {key, key});
    });

    ProcedureRegistry::add(QStringLiteral("STATION..sp_Nurse_Check_ClearedDepartment"), [](Connection& c, const QVariantList& a) {
        return c.query(QStringLiteral("SELECT ClearDate FROM STATION..tbDepartmentClearance WHERE IdNum = ? AND DeptCode = ?"),
                       {arg(a, 0).trimmed(), arg(a, 1).trimmed()});
    });

    // One diet of an admission: admission, hospital number, diet, employee,
    // control number, room, remarks; several diets' values one after another
    // are stored in one statement.
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_AppendDiet"), [](Connection& c, const QVariantList& a) {
        constexpr int kValues = 7;
        QVector<QVariantList> rows;
        for (int first = 0; first == 0 || first < a.size(); first += kValues) {
            QVariantList row;
            for (int i = first; i < first + kValues; ++i)
                row << arg(a, i);
            rows << row;
        }
        c.insertRows(QStringLiteral("INSERT INTO STATION..tbPatientDiets (IdNum, HospNum, DietID, UserID, ControlNum, RoomID, "
                                    "Remarks, TransDate) VALUES"),
                     QStringLiteral("(?, ?, ?, ?, ?, ?, ?, srv_now())"), rows);
        return none();
    });

    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_LoadPatientDiet"), [](Connection& c, const QVariantList& a) {
        return c.query(QStringLiteral("SELECT pd.DietID, d.Diet AS Remark, pd.Remarks AS REMARKS "
                                      "FROM STATION..tbPatientDiets pd LEFT JOIN BUILD_FILE..tbcoDiet d ON d.DietID = pd.DietID "
                                      "WHERE pd.IdNum = ? ORDER BY pd.EntryID"),
                       {arg(a, 0)});
    });

    // Nothing calls it; it records the diet on the admission like a diet update.
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_UpdateDiet"), [](Connection& c, const QVariantList& a) {
        c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbpatient2 SET DietID = ?, DietRemarks = ? WHERE IDNum = ?"),
                  {arg(a, 2), arg(a, 3), arg(a, 0)});
        return none();
    });

    // Stores the dietary instruction of an admission for its day: one per
    // admission and day, so the instruction list of an earlier day keeps it.
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_GetDIPatient"), [](Connection& c, const QVariantList& a) {
        c.execute(QStringLiteral("INSERT INTO STATION..tbdietdipatient (TransDate, idnum, DietID, PatientType, UserID, RoomID, "
                                 "dietremarks, Visited, DIPatient, Verbal, VHO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                 "ON CONFLICT (idnum, TransDate) DO UPDATE SET DietID = excluded.DietID, "
                                 "PatientType = excluded.PatientType, UserID = excluded.UserID, RoomID = excluded.RoomID, "
                                 "dietremarks = excluded.dietremarks, Visited = excluded.Visited, "
                                 "DIPatient = excluded.DIPatient, Verbal = excluded.Verbal, VHO = excluded.VHO"),
                  {dateArg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5), arg(a, 6), flagArg(a, 7),
                   flagArg(a, 8), flagArg(a, 9), flagArg(a, 10)});
        return none();
    });

    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_LoadWalkInPatient"), [](Connection& c, const QVariantList& a) {
        return c.query(QStringLiteral("SELECT HospNum AS \"adm #\", HospNum, LastName, FirstName, MiddleName, HouseStreet, Barangay, "
                                      "Sex, fmt_mdy(BirthDate) AS BirthDate, CivilStatusID, Age "
                                      "FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?"),
                       {arg(a, 0)});
    });

    // Nothing calls it.
    ProcedureRegistry::add(QStringLiteral("PATIENT_DATA..SP_Adm_List_Maintained_Rooms"), [](Connection& c, const QVariantList&) {
        return c.query(QStringLiteral("SELECT RoomID, RoomDescription, StationID, RoomClassID FROM BUILD_FILE..tbCoRoom ORDER BY RoomID"));
    });
}

} // namespace dietary::procedures
