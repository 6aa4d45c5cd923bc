// Stand-ins of the suite's stored procedures that the nutrition-care forms
// call: the laboratory examinations of a patient, the out-patient header under
// its RADIOLOGY name, and the enteral-feeding census with its picker and save.
#include "nutrition/NutritionArea.h"
#include "suite/db/Connection.h"
#include "suite/db/DbError.h"
#include "suite/db/ProcedureRegistry.h"

namespace dietary::procedures {

using suite::db::arg;
using suite::db::Connection;
using suite::db::ProcedureRegistry;
using suite::db::RecordSet;

namespace {

RecordSet named(const RecordSet& rs, const QStringList& columns) { return RecordSet(columns, rs.rows()); }

QString prefixPattern(const QString& text) { return Connection::escapeLike(text) + QLatin1Char('%'); }

// One row per examination of the admission, oldest result first.
RecordSet viewLabExams(Connection& c, const QVariantList& a)
{
    static const QStringList columns{QStringLiteral("ID Number"), QStringLiteral("RequestNum"), QStringLiteral("Resultdate"),
                                     QStringLiteral("LabExamID"), QStringLiteral("LabExam"),    QStringLiteral("SectionName"),
                                     QStringLiteral("RefNum")};
    const QString hospNum = arg(a, 0).trimmed();
    const QString idNum = arg(a, 1).trimmed();
    return named(c.query(QStringLiteral(
                             "SELECT l.IdNum, l.RequestNum, l.ResultDate, l.LabExamId, e.LabExam, s.SectionName, l.RefNum "
                             "FROM LABORATORY..tbLabLogbook l "
                             "LEFT JOIN BUILD_FILE..tbCoLabExam e ON e.LabExamID = l.LabExamId "
                             "LEFT JOIN BUILD_FILE..tbCoLabSection s ON s.LabSectionID = l.LabSectionId "
                             "WHERE l.IdNum = ? AND (? = '' OR l.HospNum = ?) "
                             "ORDER BY l.ResultDate, l.RequestNum, l.EntryID"),
                         {idNum, hospNum, hospNum}),
                 columns);
}

// Active census entries whose patient name starts with the text typed.
RecordSet osterizedCensus(Connection& c, const QVariantList& a)
{
    static const QStringList columns{QStringLiteral("IDNum"),        QStringLiteral("RoomID"),
                                     QStringLiteral("PatientName"),  QStringLiteral("TotalCalories"),
                                     QStringLiteral("Milk"),         QStringLiteral("AmountPerFeeding"),
                                     QStringLiteral("TransDate"),    QStringLiteral("EFNum")};
    return named(c.query(QStringLiteral("SELECT idnum, RoomID, PatientName, TotalCalories, Milk, AmountPerFeeding, "
                                        "TransDate, EFNum FROM STATION..tbDiet_EnteralFeeding "
                                        "WHERE Status = '1' AND UPPER(PatientName) LIKE UPPER(?) ESCAPE '\\' "
                                        "ORDER BY PatientName, EFNum"),
                         {prefixPattern(arg(a, 0).trimmed())}),
                 columns);
}

// Confined in-patients on an enteral-feeding diet (class "EF").
RecordSet inPatientEnteral(Connection& c, const QVariantList& a)
{
    static const QStringList columns{QStringLiteral("IDNum"),         QStringLiteral("HospNum"),  QStringLiteral("PatientName"),
                                     QStringLiteral("AdmissionDate"), QStringLiteral("Religion"), QStringLiteral("Diet"),
                                     QStringLiteral("DietCode"),      QStringLiteral("RoomID")};
    return named(c.query(QStringLiteral(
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
                         {prefixPattern(arg(a, 0).trimmed())}),
                 columns);
}

// Inserts a census entry (flag "1"; the database numbers it) or updates the
// entry of that number and admission (flag "0").
RecordSet saveEnteralFeeding(Connection& c, const QVariantList& a)
{
    const QString idNum = arg(a, 0).trimmed();
    if (arg(a, 8).trimmed() == QLatin1String("1")) {
        c.execute(QStringLiteral("INSERT INTO STATION..tbDiet_EnteralFeeding (idnum, RoomID, TotalCalories, AmountPerFeeding, "
                                 "Milk, PatientName, Status, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, srv_now())"),
                  {idNum, arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5), arg(a, 6)});
        return {};
    }
    bool ok = false;
    const qint64 efNum = arg(a, 7).trimmed().toLongLong(&ok);
    if (!ok)
        throw suite::db::DbError(QStringLiteral("The enteral-feeding number \"%1\" is not a number.").arg(arg(a, 7)));
    c.execute(QStringLiteral("UPDATE STATION..tbDiet_EnteralFeeding SET RoomID = ?, TotalCalories = ?, AmountPerFeeding = ?, "
                             "Milk = ?, PatientName = ?, Status = ? WHERE EFNum = ? AND idnum = ?"),
              {arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5), arg(a, 6), efNum, idNum});
    return {};
}

} // namespace

void registerNutritionProcedures()
{
    ProcedureRegistry::add(QStringLiteral("PATIENT_DATA..sp_AOPD_ViewLabExams"), viewLabExams);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_OsterizedCensus"), osterizedCensus);
    ProcedureRegistry::add(QStringLiteral("STATION..spDietary_InPatientEnteral"), inPatientEnteral);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_SaveEnteralFeeding"), saveEnteralFeeding);
}

} // namespace dietary::procedures
