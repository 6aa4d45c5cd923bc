/*
 * Answers the questions the charge windows ask before they show, save, cancel or reprint charges,
 * through stored procedures and short SELECTs on the caller's connection. Nothing is cached, so
 * each call reads the database again. The functions that reduce a result to a flag, a text or a
 * struct turn a missing row into a plain default instead of an error, and the others hand back the
 * record set as read.
 */
#include "charges/ChargesQueries.h"

#include "charges/ChargesProcedures.h"
#include "lookups/procedures/LookupProcedures.h"

#include "core/AdmissionNumbers.h"
#include "core/AppErrors.h"
#include "core/Program.h"

namespace charges {

using suite::db::Connection;
using suite::db::RecordSet;

// The number's form picks the source and is settled before the read, so outPatient is set even
// when found stays false. A blank number returns without touching the database. Test found before
// using the other fields.
PatientHeader LoadPatientInfo(Connection& c, const QString& idNum)
{
    PatientHeader h;
    const QString id = idNum.trimmed();
    h.outPatient = dietary::isOutPatientNumber(id);
    if (id.isEmpty())
        return h;
    // Here currentOnly is "0", while registeredVisit passes "1", so the two need not agree on the
    // same visit number.
    const station::PatientSearchArgs byNumber{.currentOnly = QStringLiteral("0"), .searchType = QStringLiteral("1"), .number = id};
    const RecordSet rs = h.outPatient ? station::spGlobal_RegisteredOPD(c, byNumber) : station::spDiet_ConfinedPatients(c, byNumber);
    if (rs.isEmpty())
        return h;
    h.found = true;
    h.idNum = rs.text(QStringLiteral("IdNum"));
    h.hospNum = rs.text(QStringLiteral("HospNum"));
    h.lastName = rs.text(QStringLiteral("LastName"));
    h.firstName = rs.text(QStringLiteral("FirstName"));
    h.middleName = rs.text(QStringLiteral("MiddleName"));
    h.accountNum = rs.text(QStringLiteral("AccountNum"));
    // An empty account number (not a missing one) is the patient's own.
    if (!rs.isNull(QStringLiteral("AccountNum")) && h.accountNum.isEmpty())
        h.accountNum = h.hospNum;
    h.company = rs.text(QStringLiteral("Company"));
    // The time is shown on a twelve-hour clock, so 14:05 ends the text as 02:05PM. A null or
    // unreadable date leaves it empty.
    const QDateTime adm = rs.value(QStringLiteral("AdmDate")).toDateTime();
    h.admDate = adm.isValid() ? adm.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char(' ') + adm.toString(QStringLiteral("hh:mmAP"))
                              : QString();
    h.civilStatus = rs.text(QStringLiteral("CivilStatus"));
    h.sex = rs.text(QStringLiteral("Sex")) == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female");
    h.birthDate = RecordSet::displayText(rs.value(QStringLiteral("BirthDate")));
    h.age = rs.text(QStringLiteral("Age"));
    QString address = rs.text(QStringLiteral("HouseStreet"));
    if (!rs.isNull(QStringLiteral("Barangay")))
        address += QLatin1Char(' ') + rs.text(QStringLiteral("Barangay"));
    h.address = address + rs.text(QStringLiteral("Town"));
    h.religion = rs.text(QStringLiteral("Religion"));
    // A visit has no room of its own: it shows the fixed text "OPD", and diet, height and weight
    // stay empty.
    if (h.outPatient) {
        h.room = QStringLiteral("OPD");
    } else {
        h.room = rs.text(QStringLiteral("RoomID"));
        h.diet = rs.text(QStringLiteral("Diet"));
        h.height = rs.text(QStringLiteral("Height"));
        h.weight = rs.text(QStringLiteral("Weight"));
    }
    return h;
}

// The class is trimmed before comparing, so a padded "H " still counts. No row means not HMO.
bool isHmoAdmission(Connection& c, const QString& idNum)
{
    const RecordSet rs = station::sp_Diet_CheckIfHMO(c, idNum);
    return !rs.isEmpty() && rs.text(QStringLiteral("Class")).trimmed() == QLatin1String("H");
}

// A row with a blank time still yields a value, so callers must test whether the optional is set,
// not whether its text is empty.
std::optional<QString> postedTodayAt(Connection& c, const QString& idNum, const QString& item, const QString& location)
{
    const RecordSet rs = station::Nurse_CheckExam_Posted(c, {.idNum = idNum, .itemId = item, .locationId = location});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(QStringLiteral("ProcessDate")).trimmed();
}

// A missing settings row reads as not allowed, the stricter answer.
bool allowZeroOnhand(Connection& c)
{
    const RecordSet rs = c.query(QStringLiteral("SELECT AllowZeroOnhand FROM patient_data..tbhospitalinfo"));
    return !rs.isEmpty() && rs.flag(QStringLiteral("AllowZeroOnhand"));
}

// A null or zero KeyValue and a missing row all read as off; any other number is on.
bool inventorySwitch89(Connection& c)
{
    const RecordSet rs = c.query(
        QStringLiteral("SELECT COALESCE(KeyValue, 0) AS KeyValue FROM INVENTORY..tbInvSwitch WHERE IDKey = '89'"));
    return !rs.isEmpty() && rs.value(QStringLiteral("KeyValue")).toInt() != 0;
}

// The three flags are read independently and left for the caller to combine: closed can be true
// together with lateCharges. An unknown number leaves all three false, the same as an open
// account.
AccountState accountState(Connection& c, const QString& idNum)
{
    AccountState a;
    const RecordSet p = c.query(QStringLiteral("SELECT BillingDate, LateCharges FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
                                {idNum.trimmed()});
    if (!p.isEmpty()) {
        a.closed = !p.isNull(QStringLiteral("BillingDate"));
        a.lateCharges = p.flag(QStringLiteral("LateCharges"));
    }
    const RecordSet p2 = c.query(QStringLiteral("SELECT OkeyDiet FROM Patient_Data..tbpatient2 WHERE IDNum = ?"), {idNum});
    // OkeyDiet has three states: 0 gives cash basis, while 1, null or no row does not. The null
    // test keeps an unanswered value from passing as an explicit no.
    a.cashBasis = !p2.isEmpty() && !p2.isNull(QStringLiteral("OkeyDiet")) && !p2.flag(QStringLiteral("OkeyDiet"));
    return a;
}

// The presence of a row is the clearance; its contents are not looked at.
bool labCleared(Connection& c, const QString& idNum)
{
    return !laboratory::Lab_CheckClearance(c, idNum, QStringLiteral("DT")).isEmpty();
}

// An employee without a settings row has no right to cancel.
bool canCancelCharges(Connection& c, const QString& employeeCode)
{
    const RecordSet rs = c.query(QStringLiteral("SELECT isCancelCharges FROM Station..tbDietUserSettings WHERE EmpID = ?"),
                                 {employeeCode});
    return !rs.isEmpty() && rs.flag(QStringLiteral("isCancelCharges"));
}

RecordSet postedCharges(Connection& c, const QString& hospNum, const QString& idNum)
{
    return station::sp_Diet_LoadPostedCharges(c, {.hospNum = hospNum, .idNum = idNum, .department = QStringLiteral("DT")});
}

// Uses the same "DT" department as postedCharges, so the total covers the lines that list shows.
// Empty text differs from a zero total: a slip with lines of 150.00 and -150.00 still has a row,
// and its amount is zero.
QString slipTotal(Connection& c, const QString& hospNum, const QString& idNum, const QString& slip)
{
    const RecordSet rs = station::sp_Diet_LoadPostedCharges_TotalPerChargeslip(
        c, {.hospNum = hospNum, .idNum = idNum, .department = QStringLiteral("DT")}, slip);
    return rs.isEmpty() ? QString() : rs.text(QStringLiteral("Amount"));
}

// The order matters: the reprinting call comes before the lines are prepared, and if it throws,
// the slip's earlier report rows are not replaced.
void prepareReprint(Connection& c, const QString& slip, const QString& employeeCode)
{
    station::spDiet_ChargeSlipReprinting(c, slip);
    station::spDiet_ChargesbySlip(c, slip, employeeCode);
}

RecordSet slipLinesOfAdmission(Connection& c, const QString& idNum) { return station::spDiet_ChargesbyPatient(c, idNum); }

RecordSet registeredVisit(Connection& c, const QString& idNum)
{
    return radiology::spGlobal_RegisteredOPD(
        c, {.currentOnly = QStringLiteral("1"), .searchType = QStringLiteral("1"), .number = idNum.trimmed()});
}

RecordSet previousConfinementCharges(Connection& c, const QString& hospNum)
{
    return station::spDiet_PreviousConfinementCharges(c, hospNum);
}

// An all-digit number such as 1234 takes the first billing procedure; anything else, such as
// 1234B, takes the consolidated one. The other two reads go by hospital number, so they are not
// limited to this admission.
CdfReads readCdf(Connection& c, const QString& idNum, const QString& hospNum)
{
    CdfReads r;
    r.billingRows = dietary::isInPatientNumber(idNum) ? billing::sp_billing_search_for_patient_transactions_Kidney(c, idNum)
                                                      : billing::sp_billing_search_for_patient_transactions_Kidney_Consolidated(c, idNum);
    r.cdfTransactions = c.query(QStringLiteral("SELECT Amount FROM Billing..tbParsCDFTransaction WHERE hospnum = ?"), {hospNum});
    r.utilized = billing::sp_Pars_Get_UtilizedCDF(c, hospNum);
    return r;
}

// Admissions are searched first and visits only when that finds nothing, whatever the number's
// form, so an admission wins if both tables hold it.
QString hospNumOfAdmission(Connection& c, const QString& idNum)
{
    const QString id = idNum.trimmed();
    RecordSet rs = c.query(QStringLiteral("SELECT HospNum FROM Patient_Data..tbPatient WHERE IDNum = ?"), {id});
    if (rs.isEmpty())
        rs = c.query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tboutpatient WHERE IdNum = ?"), {id});
    return rs.isEmpty() ? QString() : rs.text(QStringLiteral("HospNum"));
}

} // namespace charges
