// The census list loaders of the patient list, its new-admission panel and
// the may-go-home and new-admission lists.
//
// The list loaders take the three search boxes in this order: last name,
// hospital number, admission number. An empty box matches everyone; the last
// name matches by its beginning, case-insensitive; the two numbers match
// exactly (surrounding blanks ignored). Every value is bound.
#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"
#include "patients/procedures/PatientListProcedures.h"
#include "patients/PatientsArea.h"

#include <QDateTime>

namespace dietary::procedures {
using namespace suite::db;

namespace {

// "LAST, FIRST MIDDLE" of the person row `alias`.
QString patientName(const QString& alias)
{
    return QStringLiteral("TRIM(COALESCE(%1.LastName, '') || ', ' || COALESCE(%1.FirstName, '') || ' ' || "
                          "COALESCE(%1.MiddleName, ''))").arg(alias);
}
const QString kPatientName = patientName(QStringLiteral("m"));

// The thirteen columns of an in-patient row, read by name.
const QString kInPatientColumns = QStringLiteral(
    "SELECT p.HospNum AS \"Hospital #\", p.IDNum AS \"Admission #\", p.RoomID AS \"Room\", %1 AS \"Patient Name\", "
    "p2.DietID AS \"Diet\", p.AdmDate AS \"Admission Date\", p.Age AS \"Age\", rl.Religion AS \"Religion\", "
    "na.Nationality AS \"Nationality\", h.Height AS \"Height\", h.Weight AS \"Weight\", p.Watcher AS \"Watcher\", "
    "di.TransDate AS \"DIDate\" "
    "FROM PATIENT_DATA..tbPatient p "
    "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
    "LEFT JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum "
    "LEFT JOIN BUILD_FILE..tbCoReligion rl ON rl.ReligionID = m.ReligionID "
    "LEFT JOIN BUILD_FILE..tbCoNationality na ON na.NationalityID = m.NationalityID "
    "LEFT JOIN PATIENT_DATA..tbpatientHistory h ON h.IDNum = p.IDNum "
    // The latest instruction of each admission.
    "LEFT JOIN STATION..tbdietdipatient di ON di.idnum = p.IDNum "
    "AND di.TransDate = (SELECT MAX(x.TransDate) FROM STATION..tbdietdipatient x WHERE x.idnum = p.IDNum) ").arg(kPatientName);

// Confined in-patients in station order, then room and name.
const QString kStationJoin = QStringLiteral(
    "LEFT JOIN BUILD_FILE..tbCoRoom rm ON rm.RoomID = p.RoomID "
    "LEFT JOIN BUILD_FILE..tbCoStation st ON st.StationID = rm.StationID ");
const QString kByStationOrder =
    QStringLiteral(" ORDER BY COALESCE(st.ReportOrder, 999999), p.RoomID, m.LastName, m.FirstName, p.IDNum");
const QString kByNameOrder = QStringLiteral(" ORDER BY m.LastName, m.FirstName, p.IDNum");

// The filters of the three search boxes, added only for the boxes that hold
// text. `lastName`, `hospNum` and `idNum` are the columns they test.
struct Filter {
    QString where;
    QVariantList params;

    void add(const QString& condition, const QVariant& value)
    {
        where += QStringLiteral(" AND ") + condition;
        params << value;
    }
    void lastNamePrefix(const QString& column, const QString& text)
    {
        const QString t = text.trimmed();
        if (!t.isEmpty())
            add(QStringLiteral("UPPER(%1) LIKE UPPER(?) ESCAPE '\\'").arg(column), Connection::escapeLike(t) + QLatin1Char('%'));
    }
    void exact(const QString& column, const QString& text)
    {
        const QString t = text.trimmed();
        if (!t.isEmpty())
            add(column + QStringLiteral(" = ?"), t);
    }
    void boxes(const QVariantList& args, const QString& lastName, const QString& hospNum, const QString& idNum)
    {
        lastNamePrefix(lastName, arg(args, 0));
        exact(hospNum, arg(args, 1));
        exact(idNum, arg(args, 2));
    }
};

RecordSet inPatients(Connection& c, const QVariantList& args, const QString& stationId)
{
    const BoundQuery q = inPatientListQuery(args, stationId);
    return c.query(q.sql, q.params);
}

// Billed accounts still in the house or discharged within the last 30 days:
// the patients whose further meals are charged as receivables.
RecordSet receivables(Connection& c, const Filter& f)
{
    const QDateTime cutoff(c.serverNow().date().addDays(-30), QTime(0, 0));
    QVariantList params{cutoff};
    params += f.params;
    return c.query(kInPatientColumns +
                       QStringLiteral("WHERE p.BillingDate IS NOT NULL AND (p.DcrDate IS NULL OR p.DcrDate >= ?)") +
                       f.where + kByNameOrder,
                   params);
}

// The six columns of a row of the previous, walk-in and out-patient lists.
const QString kOutPatientColumns = QStringLiteral(
    "SELECT o.HospNum AS \"Hospital #\", o.IdNum AS \"Admission #\", '' AS \"Room\", %1 AS \"Patient Name\", "
    "p2.DietID AS \"Diet\", o.AdmDate AS \"Admission Date\"%2 "
    "FROM PATIENT_DATA..tboutpatient o "
    "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
    "LEFT JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = o.IdNum ");

RecordSet outPatients(Connection& c, const QVariantList& args, bool open)
{
    Filter f;
    f.boxes(args, QStringLiteral("m.LastName"), QStringLiteral("o.HospNum"), QStringLiteral("o.IdNum"));
    QString sql;
    if (open) {
        sql = kOutPatientColumns.arg(kPatientName,
                                     QStringLiteral(", o.Age AS \"Age\", rl.Religion AS \"Religion\", "
                                                    "na.Nationality AS \"Nationality\", h.Height AS \"Height\", "
                                                    "h.Weight AS \"Weight\"")) +
              QStringLiteral("LEFT JOIN BUILD_FILE..tbCoReligion rl ON rl.ReligionID = m.ReligionID "
                             "LEFT JOIN BUILD_FILE..tbCoNationality na ON na.NationalityID = m.NationalityID "
                             "LEFT JOIN PATIENT_DATA..tbpatientHistory h ON h.IDNum = o.IdNum "
                             "WHERE o.DcrDate IS NULL");
    } else {
        sql = kOutPatientColumns.arg(kPatientName, QString()) + QStringLiteral("WHERE o.DcrDate IS NOT NULL");
    }
    return c.query(sql + f.where + QStringLiteral(" ORDER BY m.LastName, m.FirstName, o.AdmDate DESC, o.IdNum"),
                   f.params);
}

// Admissions of the server's day that are still confined.
struct NewAdmissions {
    QString where = QStringLiteral(" WHERE p.AdmDate >= ? AND p.AdmDate < ? AND p.DcrDate IS NULL");
    QVariantList params;
    explicit NewAdmissions(Connection& c)
    {
        const QDate today = c.serverNow().date();
        params << QDateTime(today, QTime(0, 0)) << QDateTime(today.addDays(1), QTime(0, 0));
    }
};

const QString kNewAdmissionFrom = QStringLiteral(
    "FROM PATIENT_DATA..tbPatient p "
    "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
    "LEFT JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum "
    "LEFT JOIN BUILD_FILE..tbCoReligion rl ON rl.ReligionID = m.ReligionID "
    "LEFT JOIN BUILD_FILE..tbCoNationality na ON na.NationalityID = m.NationalityID "
    // The latest instruction of each admission.
    "LEFT JOIN STATION..tbdietdipatient di ON di.idnum = p.IDNum "
    "AND di.TransDate = (SELECT MAX(x.TransDate) FROM STATION..tbdietdipatient x WHERE x.idnum = p.IDNum)");

// Today's admissions with `columns` (%1 stands for the patient's name).
RecordSet newAdmissions(Connection& c, const QString& columns)
{
    const NewAdmissions n(c);
    return c.query(QStringLiteral("SELECT ") + columns.arg(kPatientName) + QLatin1Char(' ') + kNewAdmissionFrom + n.where +
                       QStringLiteral(" ORDER BY p.AdmDate, p.IDNum"),
                   n.params);
}

} // namespace

BoundQuery inPatientListQuery(const QVariantList& boxes, const QString& stationId)
{
    Filter f;
    f.boxes(boxes, QStringLiteral("m.LastName"), QStringLiteral("p.HospNum"), QStringLiteral("p.IDNum"));
    f.exact(QStringLiteral("rm.StationID"), stationId);
    return {kInPatientColumns + kStationJoin + QStringLiteral("WHERE p.DcrDate IS NULL") + f.where + kByStationOrder,
            f.params};
}

void registerPatientListProcedures()
{
    ProcedureRegistry::add(QStringLiteral("STATION..spDietary_InPatient"),
                           [](Connection& c, const QVariantList& a) { return inPatients(c, a, QString()); });

    ProcedureRegistry::add(QStringLiteral("STATION..spDietary_InPatient_By_Station"),
                           [](Connection& c, const QVariantList& a) { return inPatients(c, a, arg(a, 3)); });

    ProcedureRegistry::add(QStringLiteral("STATION..spDietary_bystation"),
                           [](Connection& c, const QVariantList& a) { return inPatients(c, {}, arg(a, 0)); });

    ProcedureRegistry::add(QStringLiteral("STATION..spDietary_OutPatient"),
                           [](Connection& c, const QVariantList& a) { return outPatients(c, a, true); });

    ProcedureRegistry::add(QStringLiteral("STATION..spDietary_PreviousOutPatient"),
                           [](Connection& c, const QVariantList& a) { return outPatients(c, a, false); });

    // Previously confined: in-patient admissions already discharged.
    ProcedureRegistry::add(QStringLiteral("STATION..spDietary_CurrentlyConfinedPatient"), [](Connection& c, const QVariantList& a) {
        Filter f;
        f.boxes(a, QStringLiteral("m.LastName"), QStringLiteral("p.HospNum"), QStringLiteral("p.IDNum"));
        return c.query(QStringLiteral("SELECT p.HospNum AS \"Hospital #\", p.IDNum AS \"Admission #\", p.RoomID AS \"Room\", "
                                      "%1 AS \"Patient Name\", p2.DietID AS \"Diet\", p.AdmDate AS \"Admission Date\" "
                                      "FROM PATIENT_DATA..tbPatient p "
                                      "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                                      "LEFT JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum "
                                      "WHERE p.DcrDate IS NOT NULL")
                               .arg(kPatientName) +
                           f.where + QStringLiteral(" ORDER BY m.LastName, m.FirstName, p.AdmDate DESC, p.IDNum"),
                       f.params);
    });

    // Walk-in cash patients: their hospital number is also their visit number.
    ProcedureRegistry::add(QStringLiteral("STATION..spDietary_WalkInPatient"), [](Connection& c, const QVariantList& a) {
        Filter f;
        f.boxes(a, QStringLiteral("w.LastName"), QStringLiteral("w.HospNum"), QStringLiteral("w.HospNum"));
        return c.query(QStringLiteral("SELECT w.HospNum AS \"Hospital #\", w.HospNum AS \"Admission #\", '' AS \"Room\", "
                                      "%1 AS \"Patient Name\", '' AS \"Diet\", w.RegisterDate AS \"Admission Date\" "
                                      "FROM PATIENT_DATA..tbCashPatient w WHERE 1 = 1")
                               .arg(patientName(QStringLiteral("w"))) +
                           f.where + QStringLiteral(" ORDER BY w.LastName, w.FirstName, w.HospNum"),
                       f.params);
    });

    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_LoadPatientReceivable"),
                           [](Connection& c, const QVariantList&) { return receivables(c, Filter{}); });

    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_LoadPatientReceivable_byLastNAme"), [](Connection& c, const QVariantList& a) {
        Filter f;
        f.lastNamePrefix(QStringLiteral("m.LastName"), arg(a, 0));
        return receivables(c, f);
    });

    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_LoadPatientReceivable_byIdnum"), [](Connection& c, const QVariantList& a) {
        Filter f;
        f.exact(QStringLiteral("p.IDNum"), arg(a, 0));
        return receivables(c, f);
    });

    // Grid of the new-admission panel: nine columns read by position.
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_LoadNewAdmission"), [](Connection& c, const QVariantList&) {
        return newAdmissions(c, QStringLiteral("p.HospNum AS HospNum, p.IDNum AS IdNum, %1 AS PatientName, "
                                               "p.AdmDate AS AdmDate, p.RoomID AS RoomID, di.TransDate AS DIDate, "
                                               "p.Age AS Age, rl.Religion AS Religion, na.Nationality AS Nationality"));
    });

    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_LoadNewAdmission_Count"), [](Connection& c, const QVariantList&) {
        const NewAdmissions n(c);
        return c.query(QStringLiteral("SELECT COUNT(*) AS TotalAdmission FROM PATIENT_DATA..tbPatient p") + n.where,
                       n.params);
    });

    // The pop-up list of newly admitted patients.
    ProcedureRegistry::add(QStringLiteral("STATION..spListNewAdmission"), [](Connection& c, const QVariantList&) {
        return newAdmissions(c, QStringLiteral("p.AdmDate AS AdmDate, p.HospNum AS HospNum, p.IDNum AS IdNum, "
                                               "%1 AS Patient, p.Age AS Age, p.RoomID AS RoomID, "
                                               "p2.DietRemarks AS dietremarks, rl.Religion AS Religion, "
                                               "na.Nationality AS Nationality"));
    });
}

} // namespace dietary::procedures
