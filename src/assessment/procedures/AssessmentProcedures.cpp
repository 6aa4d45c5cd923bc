#include "assessment/AssessmentProcedures.h"
#include "assessment/WalkInRules.h"

#include "suite/db/Connection.h"
#include "suite/db/DbError.h"
#include "suite/db/ProcedureRegistry.h"

#include <QRegularExpression>

// The procedures behind cash assessments and the walk-in register.
//
// Assessment lines live in STATION..tbDietCashAssessment, one row per line,
// all lines of one save under one reference "DT<n>". A line is open until the
// cashier writes its OR number into Status ("OR...") or it is revoked
// ("REVOKED"). The status list returns its columns by position: the form reads
// column 1 admission number, 2 patient name, 4 item description, 5 reference,
// 9 status, 11 hospital number and 12 the line's key.
//
// Walk-in patients live in PATIENT_DATA..tbCashPatient; the database gives a
// new one the hospital number "W" and its six-digit entry number.

using suite::db::arg;
using suite::db::Connection;
using suite::db::DbError;
using suite::db::ProcedureRegistry;
using suite::db::RecordSet;

namespace charges {

namespace {

QString prefixPattern(const QString& text) { return Connection::escapeLike(text) + QLatin1Char('%'); }

// ---------------------------------------------------------------------------
// Assessment status

const QString kStatusSelect = QStringLiteral(
    "SELECT a.IdNum AS IdNum, a.PatientName AS PatientName, a.RevenueID AS Dept, "
    "COALESCE(o.OtherRevenue, im.ItemName, "
    "  CASE WHEN d.DoctorID IS NOT NULL THEN '(PF) DR. ' || COALESCE(d.LastName, '') || ', ' || COALESCE(d.FirstName, '') END, "
    "  a.ItemID) AS Description, "
    "a.RefNum AS RefNum, a.Quantity AS Qty, a.Amount AS Amount, a.TransDate AS TransDate, a.Status AS Status, "
    "a.UserID AS UserID, a.HospNum AS HospNum, a.EntryID AS EntryID "
    "FROM STATION..tbDietCashAssessment a "
    "LEFT JOIN BUILD_FILE..tbCoOtherRevenue o ON a.RevenueID <> 'MD' AND o.ItemID = a.ItemID "
    "LEFT JOIN INVENTORY..tbInvMaster im ON a.RevenueID <> 'MD' AND o.ItemID IS NULL AND im.ItemID = a.ItemID "
    "LEFT JOIN BUILD_FILE..tbCoDoctor d ON a.RevenueID = 'MD' AND d.DoctorID = a.ItemID ");
const QString kStatusOrder = QStringLiteral(" ORDER BY a.EntryID DESC");

// Amounts as the grid shows money ("0.00"), quantities as plain numbers.
RecordSet statusRows(Connection& c, const QString& where, const QVariantList& params)
{
    RecordSet rs = c.query(kStatusSelect + where + kStatusOrder, params);
    QStringList columns = rs.columnNames();
    QVector<QVariantList> rows = rs.takeRows(); // a hundred thousand lines: rewritten in place, not copied
    for (QVariantList& row : rows) {
        if (!row[6].isNull())
            row[6] = QString::number(row[6].toDouble(), 'f', 2);
    }
    return RecordSet(std::move(columns), std::move(rows));
}

RecordSet loadAssessmentStatus(Connection& c, const QVariantList&) { return statusRows(c, QString(), {}); }

} // namespace

QString assessmentStatusListQuery() { return kStatusSelect + kStatusOrder; }

namespace {

RecordSet searchAssessmentByLastName(Connection& c, const QVariantList& a)
{
    return statusRows(c, QStringLiteral("WHERE UPPER(COALESCE(a.PatientName, '')) LIKE UPPER(?) ESCAPE '\\'"),
                      {prefixPattern(arg(a, 0))});
}

RecordSet searchAssessmentByRefnum(Connection& c, const QVariantList& a)
{
    return statusRows(c, QStringLiteral("WHERE a.RefNum = ?"), {arg(a, 0).trimmed().toUpper()});
}

// Revokes one open line (neither paid nor revoked) in the same statement that
// tests it, so a line paid meanwhile stays paid. Returns one row: Revoked 1
// when the line changed, 0 when it was not open (or does not exist).
RecordSet revoke(Connection& c, const QVariantList& a)
{
    bool ok = false;
    const qint64 key = arg(a, 0).trimmed().toLongLong(&ok);
    int changed = 0;
    if (ok) {
        changed = c.execute(QStringLiteral("UPDATE STATION..tbDietCashAssessment "
                                           "SET Status = 'REVOKED', RevokedDate = srv_now(), RevokedBy = ? "
                                           "WHERE EntryID = ? AND TRIM(COALESCE(Status, '')) <> '' "
                                           "AND UPPER(Status) <> 'REVOKED' AND UPPER(Status) NOT LIKE 'OR%'"),
                            {arg(a, 1).isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(arg(a, 1)), key});
    }
    return RecordSet({QStringLiteral("Revoked")}, {{changed > 0 ? 1 : 0}});
}

// Assessment lines, twelve values each: number, patient, item, department,
// quantity, amount, department, employee, admission, hospital number, doctor,
// doctor's name. Quantity and amount arrive as text; the amount must be plain
// money ("15.00"), the quantity a plain number or empty (a doctor's fee).
// Several lines go in in one statement, in their order.
RecordSet saveCashAssess(Connection& c, const QVariantList& a)
{
    static const QRegularExpression money(QStringLiteral("^\\d{1,10}(\\.\\d{1,2})?$"));
    static const QRegularExpression number(QStringLiteral("^\\d{1,10}(\\.\\d{1,6})?$"));
    constexpr int kValues = 12;
    QVector<QVariantList> rows;
    for (int first = 0; first == 0 || first < a.size(); first += kValues) {
        auto at = [&](int k) { return arg(a, first + k); };
        const QString refNum = at(0).trimmed();
        if (refNum.isEmpty())
            throw DbError(QStringLiteral("An assessment line needs its assessment number."));
        const QString quantityText = at(4).trimmed();
        if (!quantityText.isEmpty() && !number.match(quantityText).hasMatch())
            throw DbError(QStringLiteral("Invalid quantity \"%1\".").arg(quantityText));
        const QString amountText = at(5).trimmed();
        if (!money.match(amountText).hasMatch())
            throw DbError(QStringLiteral("Invalid amount \"%1\".").arg(amountText));
        const auto textOrNull = [&](int k) {
            const QString t = at(k);
            return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
        };
        rows.push_back({refNum, at(1), at(2), at(3),
                        quantityText.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(quantityText.toDouble()),
                        amountText, at(6), at(7), at(8), at(9), textOrNull(10), textOrNull(11)});
    }
    c.insertRows(QStringLiteral("INSERT INTO STATION..tbDietCashAssessment "
                                "(RefNum, PatientName, ItemID, RevenueID, Quantity, Amount, DepartmentID, UserID, IdNum, HospNum, "
                                "DoctorID, DoctorName, TransDate, Status) VALUES"),
                 QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, srv_now(), 'OPEN')"), rows);
    return {};
}

// The requesting doctor of an admission or an out-patient visit: its
// attending doctor.
RecordSet loadDoctor(Connection& c, const QVariantList& a)
{
    const QString idNum = arg(a, 0).trimmed();
    return c.query(QStringLiteral("SELECT x.DoctorID AS DoctorID, "
                                  "CASE WHEN d.DoctorID IS NULL THEN NULL "
                                  "ELSE COALESCE(d.LastName, '') || ', ' || COALESCE(d.FirstName, '') END AS doctorname "
                                  "FROM (SELECT AttendingDrID AS DoctorID FROM PATIENT_DATA..tbPatient WHERE IdNum = ? "
                                  "      UNION ALL "
                                  "      SELECT AttendingDrID FROM PATIENT_DATA..tboutpatient WHERE IdNum = ?) x "
                                  "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = x.DoctorID "
                                  "WHERE TRIM(COALESCE(x.DoctorID, '')) <> ''"),
                   {idNum, idNum});
}

// ---------------------------------------------------------------------------
// Walk-in register

const QString kRegisterSelect = QStringLiteral(
    "SELECT HospNum, LastName, FirstName, MiddleName, Sex, RegisterDate, BirthDate, Age, "
    "TRIM(COALESCE(HouseStreet, '') || ' ' || COALESCE(Barangay, '')) AS Address "
    "FROM PATIENT_DATA..tbCashPatient ");
const QString kRegisterOrder = QStringLiteral(" ORDER BY LastName, FirstName, HospNum");

RecordSet registerRows(Connection& c, const QString& where, const QVariantList& params)
{
    static const QStringList names{QStringLiteral("HospNum"),    QStringLiteral("LastName"),     QStringLiteral("FirstName"),
                                   QStringLiteral("MiddleName"), QStringLiteral("Sex"),          QStringLiteral("RegisterDate"),
                                   QStringLiteral("BirthDate"),  QStringLiteral("Age"),          QStringLiteral("Address")};
    return RecordSet(names, c.query(kRegisterSelect + where + kRegisterOrder, params).rows());
}

RecordSet loadCashPatientRegister(Connection& c, const QVariantList&) { return registerRows(c, QString(), {}); }

RecordSet searchCashPatientRegister(Connection& c, const QVariantList& a)
{
    return registerRows(c, QStringLiteral("WHERE UPPER(COALESCE(LastName, '')) LIKE UPPER(?) ESCAPE '\\'"),
                        {prefixPattern(arg(a, 0))});
}

QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }

QVariant birthDateValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::QDateTime));
    const QDate d = walkin::parseBirthDate(t);
    if (!d.isValid())
        throw DbError(QStringLiteral("Invalid birth date \"%1\".").arg(t));
    return QDateTime(d, QTime(0, 0));
}

QVariant civilStatusValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::Int));
    const int code = walkin::civilStatusCode(t);
    if (code < 0)
        throw DbError(QStringLiteral("Unknown civil status \"%1\".").arg(t));
    return code;
}

QString sexValue(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("M") || t == QLatin1String("MALE"))
        return QStringLiteral("M");
    if (t == QLatin1String("F") || t == QLatin1String("FEMALE"))
        return QStringLiteral("F");
    throw DbError(QStringLiteral("Unknown sex \"%1\".").arg(text.trimmed()));
}

// A new walk-in: the row and its hospital number in one transaction, the
// number made from the row's own entry number. Returns the hospital number.
RecordSet addCashPatient(Connection& c, const QVariantList& a)
{
    const QVariant birth = birthDateValue(arg(a, 6));
    const QString sex = sexValue(arg(a, 8));
    const QVariant civil = civilStatusValue(arg(a, 9));
    const QString zip = arg(a, 5).trimmed();
    suite::db::Transaction t(c);
    const RecordSet id = c.query(QStringLiteral("INSERT INTO PATIENT_DATA..tbCashPatient "
                                                "(LastName, FirstName, MiddleName, HouseStreet, Barangay, ZipCode, BirthDate, Age, "
                                                "Sex, CivilStatusID, RegisterDate) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, srv_now()) RETURNING EntryID"),
                                 {arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), zip.isEmpty() ? nullText() : QVariant(zip),
                                  birth, arg(a, 7).trimmed(), sex, civil});
    if (id.isEmpty())
        throw DbError(QStringLiteral("The walk-in patient was not added."));
    const QString hospNum = QStringLiteral("W%1").arg(id.valueAt(0, 0).toLongLong(), 6, 10, QLatin1Char('0'));
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET HospNum = ? WHERE EntryID = ?"), {hospNum, id.valueAt(0, 0)});
    t.commit();
    return RecordSet({QStringLiteral("HospNum")}, {{hospNum}});
}

// The town as stored: a town code as given, the "Town, Province" text of a
// town as its code, anything else as given.
QVariant townValue(Connection& c, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return nullText();
    const RecordSet rs = c.query(QStringLiteral("SELECT ZipCode FROM BUILD_FILE..tbCoTown "
                                                "WHERE ZipCode = ? "
                                                "OR UPPER(TRIM(COALESCE(Town, '')) || ', ' || TRIM(COALESCE(Province, ''))) = UPPER(?) "
                                                "ORDER BY CASE WHEN ZipCode = ? THEN 0 ELSE 1 END LIMIT 1"),
                                 {t, t, t});
    return rs.isEmpty() ? QVariant(t) : rs.valueAt(0, 0);
}

// Corrects a walk-in from the texts its form shows: "Male"/"Female" (or
// "M"/"F"), the civil-status name (or its code), the town text. Returns one
// row: Updated, the rows changed.
RecordSet updatePatientData(Connection& c, const QVariantList& a)
{
    const QString sex = sexValue(arg(a, 7));
    const QVariant birth = birthDateValue(arg(a, 8));
    const QVariant civil = civilStatusValue(arg(a, 9));
    const QVariant town = townValue(c, arg(a, 6));
    const int changed = c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET LastName = ?, FirstName = ?, MiddleName = ?, "
                                                 "HouseStreet = ?, Barangay = ?, ZipCode = ?, Sex = ?, BirthDate = ?, "
                                                 "CivilStatusID = ?, Age = ? WHERE HospNum = ?"),
                                  {arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5), town, sex, birth, civil,
                                   arg(a, 10).trimmed(), arg(a, 0).trimmed()});
    return RecordSet({QStringLiteral("Updated")}, {{changed}});
}

} // namespace

void registerAssessmentProcedures()
{
    ProcedureRegistry::add(QStringLiteral("STATION..sp_Diet_LoadDoctor"), loadDoctor);
    ProcedureRegistry::add(QStringLiteral("STATION..sp_Diet_SaveCashAssess"), saveCashAssess);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_Load_AssessmentStatus"), loadAssessmentStatus);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_Search_AssessmentStatus_Lastname"), searchAssessmentByLastName);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_Search_AssessmentStatus_Refnum"), searchAssessmentByRefnum);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_Revoke"), revoke);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_LoadCashPatientRegister"), loadCashPatientRegister);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_SeachCashPatientRegister"), searchCashPatientRegister);
    ProcedureRegistry::add(QStringLiteral("STATION..sp_Add_DietCashPatient"), addCashPatient);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_UpdatePatientData"), updatePatientData);
}

} // namespace charges
