#include "charges/ChargesQueries.h"

#include "core/AdmissionNumbers.h"
#include "core/AppErrors.h"
#include "core/Program.h"

namespace charges {

using suite::db::Connection;
using suite::db::RecordSet;

PatientHeader LoadPatientInfo(Connection& c, const QString& idNum)
{
    PatientHeader h;
    const QString id = idNum.trimmed();
    h.outPatient = dietary::isOutPatientNumber(id);
    if (id.isEmpty())
        return h;
    const RecordSet rs = c.call(h.outPatient ? QStringLiteral("STATION..spGlobal_RegisteredOPD")
                                             : QStringLiteral("STATION..spDiet_ConfinedPatients"),
                                {QStringLiteral("0"), QStringLiteral("1"), id});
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

bool isHmoAdmission(Connection& c, const QString& idNum)
{
    const RecordSet rs = c.call(QStringLiteral("Station..sp_Diet_CheckIfHMO"), {idNum.trimmed()});
    return !rs.isEmpty() && rs.text(QStringLiteral("Class")).trimmed() == QLatin1String("H");
}

std::optional<QString> postedTodayAt(Connection& c, const QString& idNum, const QString& item, const QString& location)
{
    const RecordSet rs = c.call(QStringLiteral("STATION..Nurse_CheckExam_Posted"),
                                {idNum.trimmed(), item.trimmed(), location.trimmed()});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(QStringLiteral("ProcessDate")).trimmed();
}

bool allowZeroOnhand(Connection& c)
{
    const RecordSet rs = c.query(QStringLiteral("SELECT AllowZeroOnhand FROM patient_data..tbhospitalinfo"));
    return !rs.isEmpty() && rs.flag(QStringLiteral("AllowZeroOnhand"));
}

bool inventorySwitch89(Connection& c)
{
    const RecordSet rs = c.query(
        QStringLiteral("SELECT COALESCE(KeyValue, 0) AS KeyValue FROM INVENTORY..tbInvSwitch WHERE IDKey = '89'"));
    return !rs.isEmpty() && rs.value(QStringLiteral("KeyValue")).toInt() != 0;
}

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
    a.cashBasis = !p2.isEmpty() && !p2.isNull(QStringLiteral("OkeyDiet")) && !p2.flag(QStringLiteral("OkeyDiet"));
    return a;
}

bool labCleared(Connection& c, const QString& idNum)
{
    return !c.call(QStringLiteral("LABORATORY..Lab_CheckClearance"), {idNum.trimmed(), QStringLiteral("DT")}).isEmpty();
}

bool canCancelCharges(Connection& c, const QString& employeeCode)
{
    const RecordSet rs = c.query(QStringLiteral("SELECT isCancelCharges FROM Station..tbDietUserSettings WHERE EmpID = ?"),
                                 {employeeCode});
    return !rs.isEmpty() && rs.flag(QStringLiteral("isCancelCharges"));
}

RecordSet postedCharges(Connection& c, const QString& hospNum, const QString& idNum)
{
    return c.call(QStringLiteral("Station..sp_Diet_LoadPostedCharges"), {hospNum, idNum, QStringLiteral("DT")});
}

QString slipTotal(Connection& c, const QString& hospNum, const QString& idNum, const QString& slip)
{
    const RecordSet rs = c.call(QStringLiteral("Station..sp_Diet_LoadPostedCharges_TotalPerChargeslip"),
                                {hospNum, idNum, QStringLiteral("DT"), slip});
    return rs.isEmpty() ? QString() : rs.text(QStringLiteral("Amount"));
}

void prepareReprint(Connection& c, const QString& slip, const QString& employeeCode)
{
    c.call(QStringLiteral("STATION..spDiet_ChargeSlipReprinting"), {slip.trimmed()});
    c.call(QStringLiteral("STATION..spDiet_ChargesbySlip"), {slip, employeeCode});
}

QString hospNumOfAdmission(Connection& c, const QString& idNum)
{
    const QString id = idNum.trimmed();
    RecordSet rs = c.query(QStringLiteral("SELECT HospNum FROM Patient_Data..tbPatient WHERE IDNum = ?"), {id});
    if (rs.isEmpty())
        rs = c.query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tboutpatient WHERE IdNum = ?"), {id});
    return rs.isEmpty() ? QString() : rs.text(QStringLiteral("HospNum"));
}

} // namespace charges
