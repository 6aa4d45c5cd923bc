/*
 * Holds the SQL of the assessment status list and the walk-in register, and runs it on the
 * connection it is given. Each select is put together from shared fragments, so the functions that
 * return the statement text and those that execute it use the same wording. The assessment save
 * and both walk-in writes convert their input first and throw DbError on a value they cannot read,
 * before a row is changed. Revoking and updating report through their result whether a row was
 * hit.
 */
#include "assessment/AssessmentProcedures.h"
#include "assessment/WalkInRules.h"

#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"
#include "suite/db/DbError.h"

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

using suite::db::Connection;
using suite::db::DbError;
using charges::StatusList;
using dietary::TypedRows;
using suite::db::beginsWith;
using suite::db::RecordSet;
using suite::db::withColumns;

namespace {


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
// Puts the line with the highest key first.
const QString kStatusOrder = QStringLiteral(" ORDER BY a.EntryID DESC");

// The lines as the statement gives them, typed: a hundred thousand of them
// are read without a value object per cell.
StatusList statusRows(Connection& c, const QString& where, const QVariantList& params)
{
    // The where text goes between the select and the order, so it is either empty or a whole WHERE
    // clause, with params filling its question marks in order.
    return StatusList::read(c, kStatusSelect + where + kStatusOrder, params);
}

// Both sides are upper-cased, so case does not matter. Within the pattern a backslash marks a
// literal % or _. A line without a patient name counts as an empty one.
const QString kStatusByLastName = QStringLiteral("WHERE UPPER(COALESCE(a.PatientName, '')) LIKE UPPER(?) ESCAPE '\\'");
const QString kStatusByRefnum = QStringLiteral("WHERE a.RefNum = ?");

} // namespace

QString charges::assessmentStatusListQuery() { return kStatusSelect + kStatusOrder; }
QString charges::assessmentStatusByLastNameQuery() { return kStatusSelect + kStatusByLastName + kStatusOrder; }
QString charges::assessmentStatusByRefnumQuery() { return kStatusSelect + kStatusByRefnum + kStatusOrder; }

namespace station {

// Brings lines of every status. The lookups are left joins, so a line whose item is in none of the
// tables still appears, with its bare ItemID as the description. RevenueID 'MD' makes the item a
// doctor; otherwise other revenue is tried before inventory.
StatusList spDiet_Load_AssessmentStatus(Connection& c) { return statusRows(c, QString(), {}); }

StatusList spDiet_Search_AssessmentStatus_Lastname(Connection& c, const QString& text)
{
    return statusRows(c, kStatusByLastName, {beginsWith(text)});
}

StatusList spDiet_Search_AssessmentStatus_Refnum(Connection& c, const QString& refNum)
{
    // The reference is compared whole, so the input is put into its stored form first: " dt12 "
    // looks for "DT12".
    return statusRows(c, kStatusByRefnum, {refNum.trimmed().toUpper()});
}

bool spDiet_Revoke(Connection& c, const QString& key, const QString& employee)
{
    bool ok = false;
    // A key that is empty or not a number leaves ok false; no statement runs and the result is
    // false.
    const qint64 entryId = key.trimmed().toLongLong(&ok);
    int changed = 0;
    if (ok) {
        // The status is tested within the update itself, so a line that got its OR number after
        // the list was read is not revoked. 'OPEN' qualifies; a blank status, 'REVOKED' and
        // anything beginning with "OR" do not. An empty employee is stored as null.
        changed = c.execute(QStringLiteral("UPDATE STATION..tbDietCashAssessment "
                                           "SET Status = 'REVOKED', RevokedDate = srv_now(), RevokedBy = ? "
                                           "WHERE EntryID = ? AND TRIM(COALESCE(Status, '')) <> '' "
                                           "AND UPPER(Status) <> 'REVOKED' AND UPPER(Status) NOT LIKE 'OR%'"),
                            {employee.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(employee), entryId});
    }
    return changed > 0;
}

// Goes through all lines before inserting: one bad line throws, and none of them reaches the
// database.
void sp_Diet_SaveCashAssess(Connection& c, const QVector<CashAssessLine>& lines)
{
    // Up to ten digits and at most two decimals, with no sign or thousands separator: "1250.5"
    // passes, "-5", "1,250.00" and "1.234" do not. Quantities follow the same pattern with up to
    // six decimals.
    static const QRegularExpression money(QStringLiteral("^\\d{1,10}(\\.\\d{1,2})?$"));
    static const QRegularExpression number(QStringLiteral("^\\d{1,10}(\\.\\d{1,6})?$"));
    const auto textOrNull = [](const QString& t) { return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t); };
    QVector<QVariantList> rows;
    for (const CashAssessLine& line : lines) {
        const QString refNum = line.refNum.trimmed();
        if (refNum.isEmpty())
            throw DbError(QStringLiteral("An assessment line needs its assessment number."));
        // A blank quantity is allowed and stored as null, whereas a blank amount fails the pattern
        // below.
        const QString quantityText = line.quantity.trimmed();
        if (!quantityText.isEmpty() && !number.match(quantityText).hasMatch())
            throw DbError(QStringLiteral("Invalid quantity \"%1\".").arg(quantityText));
        const QString amountText = line.amount.trimmed();
        if (!money.match(amountText).hasMatch())
            throw DbError(QStringLiteral("Invalid amount \"%1\".").arg(amountText));
        // The twelve values must stay in the order of the insert's column list. The amount is
        // passed as its checked text, so it does not go through a double as the quantity does.
        rows.push_back({refNum, line.patientName, line.itemId, line.revenueId,
                        quantityText.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(quantityText.toDouble()),
                        amountText, line.departmentId, line.userId, line.idNum, line.hospNum, textOrNull(line.doctorId),
                        textOrNull(line.doctorName)});
    }
    // 'OPEN' is a status spDiet_Revoke accepts, so a newly saved line can be revoked until its
    // status changes.
    c.insertRows(QStringLiteral("INSERT INTO STATION..tbDietCashAssessment "
                                "(RefNum, PatientName, ItemID, RevenueID, Quantity, Amount, DepartmentID, UserID, IdNum, HospNum, "
                                "DoctorID, DoctorName, TransDate, Status) VALUES"),
                 QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, srv_now(), 'OPEN')"), rows);
}

RecordSet sp_Diet_LoadDoctor(Connection& c, const QString& admission)
{
    const QString idNum = admission.trimmed();
    // The admission is looked up in both patient tables, which is why it is bound twice, and each
    // may give a row. Blank doctor codes are left out; a code missing from tbCoDoctor still comes
    // back, with a null name.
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

} // namespace station

// ---------------------------------------------------------------------------
// Walk-in register

namespace {

// Trimming the joined address removes the stray blank left when either part is missing.
const QString kRegisterSelect = QStringLiteral(
    "SELECT HospNum, LastName, FirstName, MiddleName, Sex, RegisterDate, BirthDate, Age, "
    "TRIM(COALESCE(HouseStreet, '') || ' ' || COALESCE(Barangay, '')) AS Address "
    "FROM PATIENT_DATA..tbCashPatient ");
const QString kRegisterOrder = QStringLiteral(" ORDER BY LastName, FirstName, HospNum");
const QString kRegisterByLastName = QStringLiteral("WHERE UPPER(COALESCE(LastName, '')) LIKE UPPER(?) ESCAPE '\\'");

// Twenty thousand walk-ins are read without a value object per cell.
TypedRows registerRows(Connection& c, const QString& where, const QVariantList& params)
{
    using K = TypedRows::Kind;
    // One kind for each selected column, by position: the two dates are RegisterDate and
    // BirthDate. A column added to kRegisterSelect needs its kind here.
    static const QList<K> kinds{K::Text, K::Text, K::Text, K::Text, K::Text, K::Date, K::Date, K::Text, K::Text};
    return TypedRows::read(c, kRegisterSelect + where + kRegisterOrder, params, kinds);
}

QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }

QVariant birthDateValue(const QString& text)
{
    const QString t = text.trimmed();
    // No date is stored as null; a date that was given but cannot be read is an error.
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::QDateTime));
    const QDate d = charges::walkin::parseBirthDate(t);
    if (!d.isValid())
        throw DbError(QStringLiteral("Invalid birth date \"%1\".").arg(t));
    return QDateTime(d, QTime(0, 0));
}

QVariant civilStatusValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::Int));
    // A negative code means the text was not recognised; blank text has already become null above.
    const int code = charges::walkin::civilStatusCode(t);
    if (code < 0)
        throw DbError(QStringLiteral("Unknown civil status \"%1\".").arg(t));
    return code;
}

// Takes the letter or the whole word in any case, since edit mode sends "Male" where a new
// registration sends "M". Blank text throws as well, so both writes need a sex.
QString sexValue(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("M") || t == QLatin1String("MALE"))
        return QStringLiteral("M");
    if (t == QLatin1String("F") || t == QLatin1String("FEMALE"))
        return QStringLiteral("F");
    throw DbError(QStringLiteral("Unknown sex \"%1\".").arg(text.trimmed()));
}

// The town as stored: a town code as given, the "Town, Province" text of a
// town as its code, anything else as given.
QVariant townValue(Connection& c, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return nullText();
    // The text may match one town's code and another's name; the CASE sorts the code match first
    // and LIMIT 1 keeps it.
    const RecordSet rs = c.query(QStringLiteral("SELECT ZipCode FROM BUILD_FILE..tbCoTown "
                                                "WHERE ZipCode = ? "
                                                "OR UPPER(TRIM(COALESCE(Town, '')) || ', ' || TRIM(COALESCE(Province, ''))) = UPPER(?) "
                                                "ORDER BY CASE WHEN ZipCode = ? THEN 0 ELSE 1 END LIMIT 1"),
                                 {t, t, t});
    return rs.isEmpty() ? QVariant(t) : rs.valueAt(0, 0);
}

} // namespace

QString charges::walkInRegisterQuery() { return kRegisterSelect + kRegisterOrder; }
QString charges::walkInRegisterByLastNameQuery() { return kRegisterSelect + kRegisterByLastName + kRegisterOrder; }

namespace station {

TypedRows spDiet_LoadCashPatientRegister(Connection& c) { return registerRows(c, QString(), {}); }

TypedRows spDiet_SeachCashPatientRegister(Connection& c, const QString& text)
{
    return registerRows(c, kRegisterByLastName, {beginsWith(text)});
}

QString sp_Add_DietCashPatient(Connection& c, const CashPatientValues& p)
{
    // Converted ahead of the transaction, so bad input throws before one is opened.
    const QVariant birth = birthDateValue(p.birthDate);
    const QString sex = sexValue(p.sex);
    const QVariant civil = civilStatusValue(p.civilStatus);
    // Stored as given, without the lookup of townValue that an update makes: a new registration
    // sends the code itself.
    const QString zip = p.town.trimmed();
    suite::db::Transaction t(c);
    // The hospital number is built from the key the database assigns, so the row goes in without
    // one and the key is read back. Both statements share a transaction, so no patient is
    // committed without a number.
    const RecordSet id = c.query(QStringLiteral("INSERT INTO PATIENT_DATA..tbCashPatient "
                                                "(LastName, FirstName, MiddleName, HouseStreet, Barangay, ZipCode, BirthDate, Age, "
                                                "Sex, CivilStatusID, RegisterDate) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, srv_now()) RETURNING EntryID"),
                                 {p.lastName, p.firstName, p.middleName, p.houseStreet, p.barangay,
                                  zip.isEmpty() ? nullText() : QVariant(zip), birth, p.age.trimmed(), sex, civil});
    if (id.isEmpty())
        throw DbError(QStringLiteral("The walk-in patient was not added."));
    // Six digits is the least width, not a limit: 42 gives "W000042" and 1234567 gives "W1234567".
    const QString hospNum = QStringLiteral("W%1").arg(id.valueAt(0, 0).toLongLong(), 6, 10, QLatin1Char('0'));
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET HospNum = ? WHERE EntryID = ?"), {hospNum, id.valueAt(0, 0)});
    t.commit();
    return hospNum;
}

int spDiet_UpdatePatientData(Connection& c, const CashPatientValues& p)
{
    const QString sex = sexValue(p.sex);
    const QVariant birth = birthDateValue(p.birthDate);
    const QVariant civil = civilStatusValue(p.civilStatus);
    // Edit mode sends the contents of the Town box, which may be a code or "Town, Province"; the
    // lookup turns either into the code.
    const QVariant town = townValue(c, p.town);
    // Writes all ten fields, so a blank one replaces what was stored. Sex comes before the birth
    // date here, the reverse of the insert, and the values follow that order. The result is 0 when
    // no patient has the number.
    return c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET LastName = ?, FirstName = ?, MiddleName = ?, "
                                                 "HouseStreet = ?, Barangay = ?, ZipCode = ?, Sex = ?, BirthDate = ?, "
                                                 "CivilStatusID = ?, Age = ? WHERE HospNum = ?"),
                     {p.lastName, p.firstName, p.middleName, p.houseStreet, p.barangay, town, sex, birth, civil, p.age.trimmed(),
                      p.hospNum.trimmed()});
}

} // namespace station
