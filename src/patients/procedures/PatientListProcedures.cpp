// The census list loaders of the patient list, its new-admission panel and
// the new-admission list. An empty search box matches everyone; the two
// numbers match exactly (surrounding blanks ignored). Every value is bound.
#include "suite/db/Connection.h"
#include "patients/procedures/PatientListProcedures.h"

#include <QDateTime>

namespace dietary::procedures {
using namespace suite::db;

namespace {

// "LAST, FIRST MIDDLE" of the person row `alias`.
QString patientName(const QString& alias)
{
    // COALESCE is needed because joining NULL with || would make the whole name NULL. TRIM strips
    // only the outer blanks, so the comma stays: a row with only the last name REYES gives
    // "REYES,", and a row with no name parts gives ",".
    return QStringLiteral("TRIM(COALESCE(%1.LastName, '') || ', ' || COALESCE(%1.FirstName, '') || ' ' || "
                          "COALESCE(%1.MiddleName, ''))").arg(alias);
}
// Has to stay above the constants that use it: within one source file such objects are initialised
// in order of definition, and kInPatientColumns reads this one while it is being built.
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
// Needs kStationJoin in the same query, since that join supplies st. A patient whose room has no
// station, or whose station has no ReportOrder, gets 999999 and so sorts behind stations with
// lower numbers. IDNum comes last to keep the order of namesakes in one room stable.
const QString kByStationOrder =
    QStringLiteral(" ORDER BY COALESCE(st.ReportOrder, 999999), p.RoomID, m.LastName, m.FirstName, p.IDNum");
// Uses only m and p, so it also fits a query without the station join.
const QString kByNameOrder = QStringLiteral(" ORDER BY m.LastName, m.FirstName, p.IDNum");

// The filters of the three search boxes, added only for the boxes that hold
// text. `lastName`, `hospNum` and `idNum` are the columns they test.
struct Filter {
    // Every condition starts with " AND ", so the SQL before it must already hold a WHERE clause.
    QString where;
    QVariantList params;

    // The condition must hold exactly one "?". Text and value are appended together, which keeps
    // the marks and params in the same order.
    void add(const QString& condition, const QVariant& value)
    {
        where += QStringLiteral(" AND ") + condition;
        params << value;
    }
    // UPPER(column) LIKE 'TEXT%': the expression a server's name-search
    // index holds, so the search starts from the index.
    void lastNamePrefix(const QString& column, const QString& text)
    {
        const QString t = text.trimmed();
        // The closing "%" is added after escaping, so it still works as a wildcard: "reyes" is
        // bound as "reyes%" and finds both REYES and REYES-CRUZ. A NULL last name matches no
        // search text.
        if (!t.isEmpty())
            add(QStringLiteral("UPPER(%1) LIKE UPPER(?) ESCAPE '\\'").arg(column), Connection::escapeLike(t) + QLatin1Char('%'));
    }
    void exact(const QString& column, const QString& text)
    {
        const QString t = text.trimmed();
        // A box that is empty or holds only blanks adds no condition, so it leaves the list as it
        // is instead of looking for an empty number.
        if (!t.isEmpty())
            add(column + QStringLiteral(" = ?"), t);
    }
    // The conditions are joined by AND, so a row must satisfy every filled box. The column names
    // go straight into the SQL and must come from code; only the search texts are bound.
    void boxes(const station::PatientListSearch& search, const QString& lastName, const QString& hospNum, const QString& idNum)
    {
        lastNamePrefix(lastName, search.lastName);
        exact(hospNum, search.hospNum);
        exact(idNum, search.admNum);
    }
};

RecordSet run(Connection& c, const BoundQuery& q) { return c.query(q.sql, q.params); }

// The six columns of a row of the previous, walk-in and out-patient lists.
const QString kOutPatientColumns = QStringLiteral(
    "SELECT o.HospNum AS \"Hospital #\", o.IdNum AS \"Admission #\", '' AS \"Room\", %1 AS \"Patient Name\", "
    "p2.DietID AS \"Diet\", o.AdmDate AS \"Admission Date\"%2 "
    "FROM PATIENT_DATA..tboutpatient o "
    "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
    "LEFT JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = o.IdNum ");

} // namespace

BoundQuery outPatientListQuery(const station::PatientListSearch& search, bool open)
{
    Filter f;
    f.boxes(search, QStringLiteral("m.LastName"), QStringLiteral("o.HospNum"), QStringLiteral("o.IdNum"));
    QString sql;
    // The longer column list and the three extra joins belong together: rl, na and h exist only
    // through the joins added here.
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
        // The empty second argument removes %2, which leaves the six base columns.
        sql = kOutPatientColumns.arg(kPatientName, QString()) + QStringLiteral("WHERE o.DcrDate IS NOT NULL");
    }
    // Visits under the same name are listed newest first.
    return {sql + f.where + QStringLiteral(" ORDER BY m.LastName, m.FirstName, o.AdmDate DESC, o.IdNum"), f.params};
}

// The master row is joined with LEFT JOIN, so an admission without one is still listed while the
// last-name box is empty, and drops out once that box holds text.
BoundQuery dischargedPatientListQuery(const station::PatientListSearch& search)
{
    Filter f;
    f.boxes(search, QStringLiteral("m.LastName"), QStringLiteral("p.HospNum"), QStringLiteral("p.IDNum"));
    return {QStringLiteral("SELECT p.HospNum AS \"Hospital #\", p.IDNum AS \"Admission #\", p.RoomID AS \"Room\", "
                           "%1 AS \"Patient Name\", p2.DietID AS \"Diet\", p.AdmDate AS \"Admission Date\" "
                           "FROM PATIENT_DATA..tbPatient p "
                           "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                           "LEFT JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum "
                           "WHERE p.DcrDate IS NOT NULL")
                    .arg(kPatientName) +
                f.where + QStringLiteral(" ORDER BY m.LastName, m.FirstName, p.AdmDate DESC, p.IDNum"),
            f.params};
}

// The register has one number, which fills both number columns and answers both number boxes; two
// different numbers in those boxes therefore find nothing. The name comes from the register row
// itself, so tbMaster is not joined.
BoundQuery walkInPatientListQuery(const station::PatientListSearch& search)
{
    Filter f;
    // The name as the walk-in register's index holds it (a blank name never
    // matches a search, which always has text).
    f.boxes(search, QStringLiteral("COALESCE(w.LastName, '')"), QStringLiteral("w.HospNum"), QStringLiteral("w.HospNum"));
    // "WHERE 1 = 1" is there only so that the filter's leading " AND " has a clause to follow.
    return {QStringLiteral("SELECT w.HospNum AS \"Hospital #\", w.HospNum AS \"Admission #\", '' AS \"Room\", "
                           "%1 AS \"Patient Name\", '' AS \"Diet\", w.RegisterDate AS \"Admission Date\" "
                           "FROM PATIENT_DATA..tbCashPatient w WHERE 1 = 1")
                    .arg(patientName(QStringLiteral("w"))) +
                f.where + QStringLiteral(" ORDER BY w.LastName, w.FirstName, w.HospNum"),
            f.params};
}

// Only search.lastName and search.admNum are read here; search.hospNum has no effect.
BoundQuery receivableListQuery(Connection& c, const station::PatientListSearch& search)
{
    Filter f;
    f.lastNamePrefix(QStringLiteral("m.LastName"), search.lastName);
    f.exact(QStringLiteral("p.IDNum"), search.admNum);
    // Midnight at the start of the day 30 days back, by the server's date. On 31 March the cutoff
    // is 1 March 00:00, so a discharge at any time on 1 March is still included and one on 28
    // February is not.
    const QDateTime cutoff(c.serverNow().date().addDays(-30), QTime(0, 0));
    // The cutoff goes first because its "?" stands before those of the filter in the SQL.
    QVariantList params{cutoff};
    params += f.params;
    return {kInPatientColumns + QStringLiteral("WHERE p.BillingDate IS NOT NULL AND (p.DcrDate IS NULL OR p.DcrDate >= ?)") +
                f.where + kByNameOrder,
            params};
}

namespace {

// Admissions of the server's day that are still confined.
struct NewAdmissions {
    // The upper bound is exclusive: for 5 May, an admission at 23:59:59 counts and one at 00:00 on
    // 6 May does not. The two marks take the two values in the constructor's order.
    QString where = QStringLiteral(" WHERE p.AdmDate >= ? AND p.AdmDate < ? AND p.DcrDate IS NULL");
    QVariantList params;
    explicit NewAdmissions(Connection& c)
    {
        // The date is read once, so both bounds belong to the same day even if midnight passes
        // meanwhile. Taking it from the server keeps a wrong workstation clock from shifting the
        // day.
        const QDate today = c.serverNow().date();
        params << QDateTime(today, QTime(0, 0)) << QDateTime(today.addDays(1), QTime(0, 0));
    }
};

// Shared by both new-admission lists: the panel's takes di.TransDate from it, the pop-up's
// p2.DietRemarks. The LEFT JOINs keep admissions that have no diet instruction yet; their columns
// are NULL.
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
    // kNewAdmissionFrom ends without a blank, so the separating one is the first character of
    // n.where.
    return c.query(QStringLiteral("SELECT ") + columns.arg(kPatientName) + QLatin1Char(' ') + kNewAdmissionFrom + n.where +
                       QStringLiteral(" ORDER BY p.AdmDate, p.IDNum"),
                   n.params);
}

} // namespace

BoundQuery inPatientListQuery(const station::PatientListSearch& search, const QString& stationId)
{
    Filter f;
    f.boxes(search, QStringLiteral("m.LastName"), QStringLiteral("p.HospNum"), QStringLiteral("p.IDNum"));
    // Tests rm, which kStationJoin supplies. With a station given, patients whose room is missing
    // from tbCoRoom drop out; with a blank one they stay in the list.
    f.exact(QStringLiteral("rm.StationID"), stationId);
    return {kInPatientColumns + kStationJoin + QStringLiteral("WHERE p.DcrDate IS NULL") + f.where + kByStationOrder,
            f.params};
}

} // namespace dietary::procedures

namespace station {

using namespace dietary::procedures;

RecordSet spDietary_InPatient(Connection& c, const PatientListSearch& search)
{
    return run(c, inPatientListQuery(search, QString()));
}

RecordSet spDietary_InPatient_By_Station(Connection& c, const PatientListSearch& search, const QString& stationId)
{
    return run(c, inPatientListQuery(search, stationId));
}

RecordSet spDietary_bystation(Connection& c, const QString& stationId)
{
    // A blank stationId adds no filter, so this call then returns the confined patients of all
    // stations.
    return run(c, inPatientListQuery({}, stationId));
}

RecordSet spDietary_OutPatient(Connection& c, const PatientListSearch& search)
{
    return run(c, outPatientListQuery(search, true));
}

RecordSet spDietary_PreviousOutPatient(Connection& c, const PatientListSearch& search)
{
    return run(c, outPatientListQuery(search, false));
}

// Go by the query and not the name: the rows are admissions that have a discharge date.
RecordSet spDietary_CurrentlyConfinedPatient(Connection& c, const PatientListSearch& search)
{
    return run(c, dischargedPatientListQuery(search));
}

RecordSet spDietary_WalkInPatient(Connection& c, const PatientListSearch& search)
{
    return run(c, walkInPatientListQuery(search));
}

// The empty search drops only the box filters; the billing and 30-day conditions still apply.
RecordSet spDiet_LoadPatientReceivable(Connection& c) { return run(c, receivableListQuery(c, {})); }

RecordSet spDiet_LoadPatientReceivable_byLastNAme(Connection& c, const QString& lastName)
{
    // The members not named here stay empty and add no condition, so a blank last name gives the
    // full receivable list.
    return run(c, receivableListQuery(c, {.lastName = lastName}));
}

RecordSet spDiet_LoadPatientReceivable_byIdnum(Connection& c, const QString& idNum)
{
    return run(c, receivableListQuery(c, {.admNum = idNum}));
}

RecordSet spDiet_LoadNewAdmission(Connection& c)
{
    // Keep the order of these columns, since the panel's grid takes them by position; a new one
    // belongs at the end.
    return dietary::procedures::newAdmissions(c, QStringLiteral("p.HospNum AS HospNum, p.IDNum AS IdNum, %1 AS PatientName, "
                                                                "p.AdmDate AS AdmDate, p.RoomID AS RoomID, di.TransDate AS DIDate, "
                                                                "p.Age AS Age, rl.Religion AS Religion, na.Nationality AS Nationality"));
}

RecordSet spDiet_LoadNewAdmission_Count(Connection& c)
{
    const dietary::procedures::NewAdmissions n(c);
    // Counts tbPatient rows without the list's joins. As an aggregate without GROUP BY it returns
    // one row, holding 0 on a day with no admissions.
    return c.query(QStringLiteral("SELECT COUNT(*) AS TotalAdmission FROM PATIENT_DATA..tbPatient p") + n.where, n.params);
}

RecordSet spListNewAdmission(Connection& c)
{
    // These aliases are the ones named in the column design of frmListNewAdmitted, so the two must
    // change together.
    return dietary::procedures::newAdmissions(c, QStringLiteral("p.AdmDate AS AdmDate, p.HospNum AS HospNum, p.IDNum AS IdNum, "
                                                                "%1 AS Patient, p.Age AS Age, p.RoomID AS RoomID, "
                                                                "p2.DietRemarks AS dietremarks, rl.Religion AS Religion, "
                                                                "na.Nationality AS Nationality"));
}

} // namespace station
