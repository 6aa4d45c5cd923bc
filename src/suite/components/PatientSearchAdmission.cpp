/*
 * Opens an in-patient admission on the connection that m_owner holds at the time of the call and
 * fills the members from the row found. A missing connection, a blank number and an unknown number
 * all return false before any member is assigned, so the values of the last admission found stay
 * in place.
 */
#include "suite/components/SuiteComponents.h"

namespace Pindrosa {

bool clsAdmission::openadmission(const QString& idNum)
{
    const auto connection = m_owner.connection();
    const QString id = idNum.trimmed();
    if (!connection || id.isEmpty())
        return false;
    const auto rs = connection->query(
        QStringLiteral("SELECT p.IDNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName, p.Age, p.RoomID, "
                       "p.AccountNum, p.Company "
                       "FROM PATIENT_DATA..tbPatient p "
                       "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                       "WHERE p.IDNum = ?"),
        {id});
    if (rs.isEmpty())
        return false;
    // Taken from the row, so it holds the number as stored, not as typed.
    IdNum = rs.text(QStringLiteral("IDNum"));
    HospNum = rs.text(QStringLiteral("HospNum"));
    Patient = {rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")), rs.text(QStringLiteral("MiddleName"))};
    Age = rs.text(QStringLiteral("Age"));
    Room = rs.text(QStringLiteral("RoomID"));
    Account = {rs.text(QStringLiteral("AccountNum")), rs.text(QStringLiteral("Company"))};
    return true;
}

} // namespace Pindrosa
