// Stand-ins of the suite's stored procedures that the nutrition-care forms call.
#include "nutrition/procedures/NutritionProcedures.h"
#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"
#include "suite/db/DbError.h"

using suite::db::Connection;
using suite::db::beginsWith;
using suite::db::RecordSet;
using suite::db::withColumns;

// Lists the laboratory log of one admission. The admission number must match the trimmed input,
// while exam and section names come by left joins, so a log row with an unknown code is kept with
// a null name.
RecordSet patient_data::sp_AOPD_ViewLabExams(Connection& c, const QString& hospNumGiven, const QString& idNumGiven)
{
    // Names for the selected columns in their order, so both lists must change together.
    static const QStringList columns{QStringLiteral("ID Number"), QStringLiteral("RequestNum"), QStringLiteral("Resultdate"),
                                     QStringLiteral("LabExamID"), QStringLiteral("LabExam"),    QStringLiteral("SectionName"),
                                     QStringLiteral("RefNum")};
    const QString hospNum = hospNumGiven.trimmed();
    const QString idNum = idNumGiven.trimmed();
    // The hospital number is bound twice: blank makes the first test true and drops the filter,
    // while "123" keeps only rows with that HospNum. EntryID settles the order of rows with equal
    // date and request.
    return withColumns(c.query(QStringLiteral(
                             "SELECT l.IdNum, l.RequestNum, l.ResultDate, l.LabExamId, e.LabExam, s.SectionName, l.RefNum "
                             "FROM LABORATORY..tbLabLogbook l "
                             "LEFT JOIN BUILD_FILE..tbCoLabExam e ON e.LabExamID = l.LabExamId "
                             "LEFT JOIN BUILD_FILE..tbCoLabSection s ON s.LabSectionID = l.LabSectionId "
                             "WHERE l.IdNum = ? AND (? = '' OR l.HospNum = ?) "
                             "ORDER BY l.ResultDate, l.RequestNum, l.EntryID"),
                         {idNum, hospNum, hospNum}),
                 columns);
}

// Covers feedings with Status '1' whose patient name matches the given beginning, in upper or
// lower case.
dietary::TypedRows station::spDiet_OsterizedCensus(Connection& c, const QString& patientName)
{
    using Kind = dietary::TypedRows::Kind;
    // One kind for each selected column, by position: the last two read TransDate as a date and
    // EFNum as a whole number.
    static const QList<Kind> kinds{Kind::Text, Kind::Text, Kind::Text, Kind::Text,
                                   Kind::Text, Kind::Text, Kind::Date, Kind::Whole};
    return dietary::TypedRows::read(c,
                                    QStringLiteral("SELECT idnum, RoomID, PatientName, TotalCalories, Milk, AmountPerFeeding, "
                                                   "TransDate, EFNum FROM STATION..tbDiet_EnteralFeeding "
                                                   "WHERE Status = '1' AND UPPER(PatientName) LIKE UPPER(?) ESCAPE '\\' "
                                                   "ORDER BY PatientName, EFNum"),
                                    {beginsWith(patientName.trimmed())}, kinds);
}

// Takes admissions whose DcrDate is null and whose diet is classed 'EF'. The inner joins leave out
// an admission with no diet; a missing master or religion row only leaves its values empty.
RecordSet station::spDietary_InPatientEnteral(Connection& c, const QString& lastName)
{
    static const QStringList columns{QStringLiteral("IDNum"),         QStringLiteral("HospNum"),  QStringLiteral("PatientName"),
                                     QStringLiteral("AdmissionDate"), QStringLiteral("Religion"), QStringLiteral("Diet"),
                                     QStringLiteral("DietCode"),      QStringLiteral("RoomID")};
    // Without COALESCE one null part would make the whole name null: with no middle name the
    // result is last name, comma, first name and a trailing space. The same guard in the filter
    // lets a null last name be compared as empty text.
    return withColumns(c.query(QStringLiteral(
                             "SELECT p.IDNum, p.HospNum, "
                             "COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || COALESCE(m.MiddleName, ''), "
                             "fmt_mdy(p.AdmDate), rl.Religion, d.Diet, d.DietID, p.RoomID "
                             "FROM PATIENT_DATA..tbPatient p "
                             "JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum "
                             "JOIN BUILD_FILE..tbcoDiet d ON d.DietID = p2.DietID "
                             "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                             "LEFT JOIN BUILD_FILE..tbCoReligion rl ON rl.ReligionID = m.ReligionID "
                             "WHERE p.DcrDate IS NULL AND d.Classification = 'EF' "
                             "AND UPPER(COALESCE(m.LastName, '')) LIKE UPPER(?) ESCAPE '\\' "
                             "ORDER BY m.LastName, m.FirstName, p.IDNum"),
                         {beginsWith(lastName.trimmed())}),
                 columns);
}

// Adds a feeding or changes one. TransDate is set only on insert, from srv_now(), so an update
// keeps the first time.
void station::spDiet_SaveEnteralFeeding(Connection& c, const SaveEnteralFeedingArgs& a)
{
    const QString idNum = a.idNum.trimmed();
    if (a.isNew) {
        c.execute(QStringLiteral("INSERT INTO STATION..tbDiet_EnteralFeeding (idnum, RoomID, TotalCalories, AmountPerFeeding, "
                                 "Milk, PatientName, Status, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, srv_now())"),
                  {idNum, a.roomId, a.totalCalories, a.amountPerFeeding, a.milk, a.patientName, a.status});
        return;
    }
    bool ok = false;
    // Parsed before the update runs: " 42 " gives 42, while empty text or "4x" throws and changes
    // nothing.
    const qint64 efNum = a.efNum.trimmed().toLongLong(&ok);
    if (!ok)
        throw suite::db::DbError(QStringLiteral("The enteral-feeding number \"%1\" is not a number.").arg(a.efNum));
    // Both numbers must match, so a feeding number belonging to another admission changes no row.
    c.execute(QStringLiteral("UPDATE STATION..tbDiet_EnteralFeeding SET RoomID = ?, TotalCalories = ?, AmountPerFeeding = ?, "
                             "Milk = ?, PatientName = ?, Status = ? WHERE EFNum = ? AND idnum = ?"),
              {a.roomId, a.totalCalories, a.amountPerFeeding, a.milk, a.patientName, a.status, efNum, idNum});
}

