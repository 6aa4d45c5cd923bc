/*
 * Looks up one admission by its number and copies the row into public members that callers read
 * directly. Both classes work alike: openadmission stores the trimmed number and calls Refresh,
 * which empties the old result before it queries, so an unknown number leaves nothing of the
 * previous patient behind. The connection must be set first: without one a non-empty number throws
 * DbError, while an empty number simply reads as not found.
 */
#include "suite/components/PatientAdmission.h"

namespace Pindrosa {

namespace {
suite::db::Connection& require(const suite::db::ConnectionPtr& connection)
{
    if (!connection)
        throw suite::db::DbError(QStringLiteral("The patient search has no database connection."));
    return *connection;
}
} // namespace

// Leaves m_idNum alone, because Refresh calls this just before it queries by that number.
void clsAdmission::clear()
{
    BillingDate = QVariant();
    OkeyPH = QVariant();
    AttendingDoctor1 = {};
    Patient = {};
    HospNum.clear();
    Age.clear();
    Room.clear();
    Account = {};
}

bool clsAdmission::openadmission(const QString& idNum)
{
    m_idNum = idNum.trimmed();
    Refresh();
    // HospNum doubles as the found flag, so a row with an empty HospNum also gives false.
    return !HospNum.isEmpty();
}

void clsAdmission::Refresh()
{
    clear();
    if (m_idNum.isEmpty())
        return;
    // The LEFT JOIN keeps an admission that has no tbMaster row; just its three name columns are
    // then Null.
    const auto rs = require(m_connection).query(
        QStringLiteral("SELECT p.HospNum, p.BillingDate, p.OkeyPH, p.AttendingDrID, p.Age, p.RoomID, p.AccountNum, "
                       "p.Company, m.LastName, m.FirstName, m.MiddleName "
                       "FROM PATIENT_DATA..tbPatient p LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                       "WHERE p.IDNum = ?"),
        {m_idNum});
    if (rs.isEmpty())
        return;
    HospNum = rs.text(QStringLiteral("HospNum"));
    BillingDate = rs.value(QStringLiteral("BillingDate"));
    OkeyPH = rs.value(QStringLiteral("OkeyPH"));
    AttendingDoctor1.CODE = rs.text(QStringLiteral("AttendingDrID"));
    Patient = {rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")),
               rs.text(QStringLiteral("MiddleName"))};
    Age = rs.text(QStringLiteral("Age"));
    Room = rs.text(QStringLiteral("RoomID"));
    Account = {rs.text(QStringLiteral("AccountNum")), rs.text(QStringLiteral("Company"))};
}

bool clsOutPatientVisit::openadmission(const QString& idNum)
{
    m_idNum = idNum.trimmed();
    Refresh();
    return m_found;
}

void clsOutPatientVisit::Refresh()
{
    BillingDate = QVariant();
    m_found = false;
    if (m_idNum.isEmpty())
        return;
    const auto rs = require(m_connection).query(
        QStringLiteral("SELECT BillingDate FROM PATIENT_DATA..tboutpatient WHERE IdNum = ?"), {m_idNum});
    // A visit that exists can still have a Null BillingDate, so existence needs its own flag.
    m_found = !rs.isEmpty();
    if (m_found)
        BillingDate = rs.value(QStringLiteral("BillingDate"));
}

} // namespace Pindrosa
