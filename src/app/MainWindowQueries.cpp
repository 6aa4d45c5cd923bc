/*
 * Runs the main window's SQL and station procedures on the connection the caller passes in and
 * hands back plain values. Nothing is cached, so each call goes to the database again. A DbError
 * is not caught here and reaches the caller.
 */
#include "app/MainWindowQueries.h"
#include "core/procedures/CoreProcedures.h"

using suite::db::DbError;

namespace app::queries {

HospitalIdentity hospitalIdentity(suite::db::Connection& c)
{
    const auto rs = c.query(QStringLiteral("SELECT Company, Address1, MTSServerName, ClientName FROM PATIENT_DATA..tbHospitalInfo"));
    if (rs.isEmpty())
        throw DbError(QStringLiteral("The hospital information (PATIENT_DATA..tbHospitalInfo) has no row."));
    // The values fill HospitalIdentity by position, and all four members are QString, so a swapped
    // pair would still compile.
    return {rs.text(QStringLiteral("Company")), rs.text(QStringLiteral("Address1")), rs.text(QStringLiteral("MTSServerName")),
            rs.text(QStringLiteral("ClientName"))};
}

bool hasBirthdayCelebrants(suite::db::Connection& c)
{
    // A patient without a tbMaster row has a NULL birth date here and drops out of the comparison.
    const auto rs = c.query(
        QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbPatient p LEFT JOIN PATIENT_DATA..tbMaster m ON p.Hospnum = m.Hospnum "
                       "WHERE p.BillingDate IS NULL AND p.DcrDate IS NULL "
                       "AND SUBSTR(fmt_mdy(m.Birthdate), 1, 5) = SUBSTR(fmt_mdy(srv_now()), 1, 5)"));
    return rs.recordCount() > 0;
}

bool isOnEnteralFeeding(suite::db::Connection& c, const QString& idNum)
{
    return !station::spDiet_ViewTF(c, idNum).isEmpty();
}

void clearRequestFile(suite::db::Connection& c) { c.execute(QStringLiteral("DELETE FROM STATION..tbDietCommunication")); }

QString employeeWithAccessCode(suite::db::Connection& c, const QString& userCode, const QString& scrambledCode)
{
    const auto rs = station::sp_Check_User_Department_Access_Dietary(c, userCode, scrambledCode);
    // No row means the codes do not match; a match contains at least the comma, so an empty result
    // cannot be mistaken for a name.
    if (rs.isEmpty())
        return QString();
    return rs.text(QStringLiteral("LastName")) + QStringLiteral(", ") + rs.text(QStringLiteral("FirstName")) + QLatin1Char(' ')
           + rs.text(QStringLiteral("MiddleName"));
}

} // namespace app::queries
