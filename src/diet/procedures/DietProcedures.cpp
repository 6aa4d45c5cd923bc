// Stored procedures of diet orders: the diet update and its history, the
// wards' change-of-diet requests, doctors' meals and discharge clearance.
#include "diet/procedures/DietProcedures.h"
#include "core/procedures/PendingPredicates.h"

#include "suite/db/Connection.h"
#include "suite/db/StorableText.h"

namespace station {

using dietary::procedures::nonChargeableRequest;
using dietary::procedures::noticeOfUndischarged;
using dietary::procedures::pendingMeal;
using dietary::procedures::pendingRequest;

namespace {

// Remark columns hold 255 characters; longer text is cut here so both
// backends store the same thing (PostgreSQL would refuse it, SQLite keep it).
constexpr int kRemarkLength = 255;

QString patientName(const QString& alias)
{
    return QStringLiteral("COALESCE(%1.LastName, '') || ', ' || COALESCE(%1.FirstName, '') || ' ' || COALESCE(%1.MiddleName, '')")
        .arg(alias);
}

// The employee's name as the login shows it ("Last, First").
QString employeeName(Connection& c, const QString& code)
{
    const RecordSet rs = c.query(QStringLiteral("SELECT LastName, FirstName FROM PASSWORD..tbpasswordmaster WHERE EmployeeID = ?"),
                                 {code});
    if (rs.isEmpty())
        return code;
    const QString last = rs.text(QStringLiteral("LastName"));
    const QString first = rs.text(QStringLiteral("FirstName"));
    return first.isEmpty() ? last : last + QStringLiteral(", ") + first;
}

// The joins that give a listed row `alias` its patient: the admission only
// when the row has no hospital number of its own, then that patient's master
// record. Each is a keyed look-up made after the listed rows are picked, so
// the long request and notice files are never joined with the patient tables
// whole. The admission's key is Null for a row with its own hospital number,
// so no look-up is made for it (a condition beside the key was checked only
// after the look-up).
QString patientJoins(const QString& alias)
{
    return QStringLiteral("LEFT JOIN PATIENT_DATA..tbPatient np ON np.IDNum = CASE WHEN COALESCE(%1.HospNum, '') = '' THEN %1.IdNum END "
                          "LEFT JOIN PATIENT_DATA..tbMaster nm ON nm.HospNum = "
                          "CASE WHEN COALESCE(%1.HospNum, '') = '' THEN np.HospNum ELSE %1.HospNum END ")
        .arg(alias);
}

// The row's hospital number, else its admission's.
QString joinedHospNum(const QString& alias)
{
    return QStringLiteral("CASE WHEN COALESCE(%1.HospNum, '') = '' AND np.IDNum IS NOT NULL THEN np.HospNum ELSE %1.HospNum END")
        .arg(alias);
}

// The patient's name, Null when no master record has the hospital number.
QString joinedPatientName()
{
    return QStringLiteral("CASE WHEN COALESCE(nm.HospNum, '') = '' THEN NULL ELSE %1 END").arg(patientName(QStringLiteral("nm")));
}

// The requests that `condition` (on alias x) picks, with the columns the inbox
// and the audit lines read. The picked rows are taken first, by their own
// index: ordering the whole file by date would walk every processed request.
QString requestsWhere(const QString& condition)
{
    return QStringLiteral("WITH picked AS MATERIALIZED (SELECT * FROM STATION..tbDietCommunication x WHERE %1) "
                                  "SELECT c.TransDate AS TransDate, c.RoomID AS RoomID, %2 AS Patient, "
                                  "COALESCE(d.Diet, c.Request, c.DietID) AS Diet, c.Specification AS Specification, "
                                  "c.Doctor AS Doctor, c.Diagnosis AS Diagnosis, c.EntryID AS EntryID, c.IdNum AS IdNum, "
                                  "%3 AS HospNum, c.DietID AS DietID, c.Yes2 AS Yes2 "
                                  "FROM picked c LEFT JOIN BUILD_FILE..tbcoDiet d ON d.DietID = c.DietID %4"
                                  "ORDER BY c.TransDate, c.EntryID")
        .arg(condition, joinedPatientName(), joinedHospNum(QStringLiteral("c")), patientJoins(QStringLiteral("c")));
}

} // namespace

// --- the diet update and its history

RecordSet spDiet_LoadMasterAllergies(Connection& c, const QString& hospNum)
{
    return c.query(QStringLiteral("SELECT Allergy1, Allergy2, Allergy3, Allergy4, Allergy5 "
                                  "FROM PATIENT_DATA..tbMasterAllergies WHERE HospNum = ?"),
                   {hospNum.trimmed()});
}

RecordSet sp_Diet_AdmInfo(Connection& c, const QString& idNum)
{
    return c.query(QStringLiteral("SELECT d.Diet AS Diet, d.Remark AS Description, p2.DietRemarks AS REMARKS, "
                                  "p.Diagnosis AS Diagnosis, p.Complaint AS Complaint "
                                  "FROM PATIENT_DATA..tbPatient p "
                                  "LEFT JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum "
                                  "LEFT JOIN BUILD_FILE..tbcoDiet d ON d.DietID = p2.DietID "
                                  "WHERE p.IDNum = ?"),
                   {idNum.trimmed()});
}

void sp_Diet_PatientDietUpdate(Connection& c, const PatientDietUpdateArgs& args)
{
    const QString idNum = args.idNum.trimmed();
    const QString dietId = args.dietId.trimmed();
    const QString remark = suite::db::cutToLength(args.remark, kRemarkLength);
    const QString user = args.employeeCode.trimmed();
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbpatient2 (IDNum) SELECT ? "
                             "WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbpatient2 WHERE IDNum = ?)"),
              {idNum, idNum});
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbpatient2 SET DietID = ?, DietRemarks = ? WHERE IDNum = ?"),
              {dietId, remark, idNum});
    c.execute(QStringLiteral("INSERT INTO STATION..tbDietHistory (IdNum, HospNum, DietID, DietRemarks, RoomID, TransDate, UserID) "
                             "SELECT ?, p.HospNum, ?, ?, p.RoomID, srv_now(), ? FROM (SELECT 1 AS one) x "
                             "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = ?"),
              {idNum, dietId, remark, user, idNum});
}

RecordSet sp_Diet_LoadHistory(Connection& c, const QString& idNum)
{
    return c.query(QStringLiteral("SELECT h.TransDate AS \"Date/Time\", "
                                  "COALESCE(h.DietID, '') || ' ' || COALESCE(d.Diet, '') AS Diet, "
                                  "h.DietRemarks AS Remarks, COALESCE(e.LastName || ', ' || e.FirstName, h.UserID) AS \"Entered By\" "
                                  "FROM STATION..tbDietHistory h "
                                  "LEFT JOIN BUILD_FILE..tbcoDiet d ON d.DietID = h.DietID "
                                  "LEFT JOIN PASSWORD..tbpasswordmaster e ON e.EmployeeID = h.UserID "
                                  "WHERE h.IdNum = ? ORDER BY h.TransDate, h.EntryID"),
                   {idNum.trimmed()});
}

RecordSet spDiet_PatientDietHistory(Connection& c, const QString& hospNum)
{
    return c.query(QStringLiteral("SELECT h.IdNum AS IdNum, h.DietID AS DietID, d.Diet AS Diet, d.Remark AS Remarks, "
                                  "h.DietRemarks AS DietRemarks, h.RoomID AS RoomID, h.TransDate AS TransDate "
                                  "FROM STATION..tbDietHistory h "
                                  "LEFT JOIN BUILD_FILE..tbcoDiet d ON d.DietID = h.DietID "
                                  "WHERE h.HospNum = ? ORDER BY h.TransDate, h.EntryID"),
                   {hospNum.trimmed()});
}

// --- the wards' change-of-diet requests

// Read at every opening and refresh of the inbox: kept prepared.
RecordSet spDiet_LoadPending(Connection& c) { return c.queryKept(requestsWhere(pendingRequest(QStringLiteral("x")))); }

RecordSet sp_Diet_UpdateCommunication(Connection& c, const UpdateCommunicationArgs& args)
{
    const RecordSet marked = c.query(QStringLiteral("UPDATE STATION..tbDietCommunication SET Status = ?, ProcessedBy = ?, "
                                                    "ProcessedDate = srv_now() WHERE ")
                                         + pendingRequest(QString()) + QStringLiteral(" AND ")
                                         + nonChargeableRequest(QString()) + QStringLiteral(" RETURNING EntryID"),
                                     {args.status.trimmed(), args.employeeCode.trimmed()});
    if (marked.isEmpty())
        return c.query(requestsWhere(QStringLiteral("1 = 0")));
    QVariantList ids;
    for (const QVariantList& row : marked.rows())
        ids << row.value(0);
    return c.query(requestsWhere(QStringLiteral("x.EntryID IN ") + Connection::inList(ids.size())), ids);
}

RecordSet sp_Diet_Load_Request(Connection& c, const QString& idNum)
{
    return c.query(QStringLiteral("SELECT c.TransDate AS RequestDate, %1 AS Patient, "
                                  "COALESCE(c.Request, d.Diet, c.DietID) AS Request, c.Remarks AS Remarks, c.Nurse AS Nurse, "
                                  "c.IdNum AS IDNum, CASE WHEN EXISTS (SELECT 1 FROM STATION..tbDietCommunication x "
                                  "WHERE x.IdNum = c.IdNum AND %2 AND NOT (%3)) THEN 'Y' ELSE 'N' END AS ExtraMeal "
                                  "FROM STATION..tbDietCommunication c "
                                  "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = c.IdNum "
                                  "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = COALESCE(c.HospNum, p.HospNum) "
                                  "LEFT JOIN BUILD_FILE..tbcoDiet d ON d.DietID = c.DietID "
                                  "WHERE c.IdNum = ? AND %4 ORDER BY c.TransDate, c.EntryID LIMIT 1")
                       .arg(patientName(QStringLiteral("m")), pendingRequest(QStringLiteral("x")),
                            nonChargeableRequest(QStringLiteral("x")), pendingRequest(QStringLiteral("c"))),
                   {idNum.trimmed()});
}

RecordSet spDiet_LoadPatientsDiet(Connection& c, const QString& idNum)
{
    return c.query(QStringLiteral("SELECT c.IdNum AS IdNum, c.DietID AS DietID, COALESCE(d.Diet, c.Request, c.DietID) AS Diet, "
                                  "COALESCE(c.Specification, d.Remark) AS Remark "
                                  "FROM STATION..tbDietCommunication c "
                                  "LEFT JOIN BUILD_FILE..tbcoDiet d ON d.DietID = c.DietID "
                                  "WHERE c.IdNum = ? AND ")
                       + pendingRequest(QStringLiteral("c")) + QStringLiteral(" ORDER BY c.TransDate, c.EntryID"),
                   {idNum.trimmed()});
}

// --- doctors' meals and discharge notices

RecordSet spDiet_PendingDoctorsMeal(Connection& c, const QString& idNumOrAll)
{
    const QString key = idNumOrAll.trimmed();
    QString sql = QStringLiteral("SELECT %1 AS PatientName, dm.AttendingPhysician AS AttendingPhysician, "
                                 "dm.OperationDateTime AS OperationDateTime, dm.RequestingNurse AS RequestingNurse, "
                                 "dm.IDNum AS IdNum, dm.recCount AS RecCount, dm.ProcedureName AS ProcedureName, "
                                 "dm.Snacks AS Snacks, dm.Meal AS Meal, dm.Department AS Department "
                                 "FROM STATION..tbDoctorMeal dm "
                                 "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = dm.IDNum "
                                 "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE ")
                      .arg(patientName(QStringLiteral("m")))
                  + pendingMeal(QStringLiteral("dm"));
    QVariantList params;
    if (key != QStringLiteral("0")) {
        sql += QStringLiteral(" AND dm.IDNum = ?");
        params << key;
    }
    sql += QStringLiteral(" ORDER BY dm.OperationDateTime, dm.IDNum, dm.SequenceNum");
    // The whole list is read at every opening and refresh of its window: kept prepared.
    return params.isEmpty() ? c.queryKept(sql) : c.query(sql, params);
}

RecordSet spDiet_LoadDischargeNotice(Connection& c)
{
    // Open notices, or notices of confined patients (both indexed), then
    // the shared predicate. PostgreSQL's planner would join the confined
    // admissions by hashing every notice; handed them as one array it
    // looks each up in the admission index.
    const QString confined = QStringLiteral("(SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL)");
    const QString ofConfined = c.isPostgres() ? QStringLiteral("n.IdNum = ANY(ARRAY") + confined + QLatin1Char(')')
                                              : QStringLiteral("n.IdNum IN ") + confined;
    // Read at every opening and refresh of its window: kept prepared.
    return c.queryKept(QStringLiteral("WITH picked AS MATERIALIZED (SELECT * FROM STATION..tbDischargeNotice n "
                                      "WHERE (n.ClearDate IS NULL OR ")
                       + ofConfined + QStringLiteral(") AND ") + noticeOfUndischarged(QStringLiteral("n"))
                       + QStringLiteral(") SELECT %1 AS PatientName, n.RoomID AS RoomID, n.IdNum AS IdNum, "
                                        "n.DischargeNurse AS DischargeNurse, n.NoticeDate AS NoticeDate, "
                                        "n.DTStaffCleared AS DTStaffCleared, n.ClearDate AS ClearDate, %2 AS HospNum "
                                        "FROM picked n %3ORDER BY n.NoticeDate, n.NoticeID")
                             .arg(joinedPatientName(), joinedHospNum(QStringLiteral("n")), patientJoins(QStringLiteral("n"))));
}

RecordSet spDiet_LoadDischargeNoticePatient(Connection& c, const QString& idNum)
{
    return c.query(QStringLiteral("SELECT m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName, "
                                  "COALESCE(n.HospNum, p.HospNum) AS HospNum, n.IdNum AS IdNum, p.AdmDate AS AdmDate, "
                                  "n.Doctor AS Doctor, n.RoomID AS RoomID, n.NoticeDate AS NoticeDate, "
                                  "n.OrderedDate AS OrderedDate, n.DischargeNurse AS DischargeNurse, n.Remarks AS REMARKS, "
                                  "n.UserID AS UserID, n.ClearDate AS ClearDate, n.ClearRemarks AS ClearRemarks, "
                                  "n.DTStaffCleared AS DTStaffCleared "
                                  "FROM STATION..tbDischargeNotice n "
                                  "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = n.IdNum "
                                  "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = COALESCE(n.HospNum, p.HospNum) "
                                  "WHERE n.IdNum = ? "
                                  "ORDER BY CASE WHEN n.ClearDate IS NULL THEN 0 ELSE 1 END, n.NoticeDate DESC, n.NoticeID DESC "
                                  "LIMIT 1"),
                   {idNum.trimmed()});
}

RecordSet spDiet_ClearPatientForDischarge(Connection& c, const ClearPatientForDischargeArgs& args)
{
    const QString idNum = args.idNum.trimmed();
    const QString user = args.employeeCode.trimmed();
    const RecordSet cleared = c.query(QStringLiteral("UPDATE STATION..tbDischargeNotice SET ClearDate = srv_now(), UserID = ?, "
                                                     "DTStaffCleared = ?, ClearRemarks = ? "
                                                     "WHERE IdNum = ? AND ClearDate IS NULL RETURNING NoticeID"),
                                      {user, employeeName(c, user), args.remarks, idNum});
    if (!cleared.isEmpty())
        c.execute(QStringLiteral("INSERT INTO STATION..tbDepartmentClearance (IdNum, DeptCode, ClearDate, UserID, Remarks) "
                                 "SELECT ?, 'DT', srv_now(), ?, ? WHERE NOT EXISTS "
                                 "(SELECT 1 FROM STATION..tbDepartmentClearance WHERE IdNum = ? AND DeptCode = 'DT')"),
                  {idNum, user, suite::db::cutToLength(args.remarks, kRemarkLength), idNum});
    return cleared;
}

} // namespace station
