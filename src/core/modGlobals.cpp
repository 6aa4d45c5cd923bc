/*
 * Small shared helpers over the current connection and the session. Marking an admission's
 * requests takes two steps: sp_UpdateCommunication captures the arguments and the signed-in user,
 * and the caller then runs the returned PreparedCall on a connection it chooses. A failed build is
 * shown to the user at once and yields an empty call.
 */
#include "core/modGlobals.h"
#include "core/AppErrors.h"
#include "core/Program.h"

namespace modGlobals {

suite::db::RecordSet PreparedCall::run(suite::db::Connection& connection) const
{
    if (isEmpty())
        throw suite::db::DbError(QStringLiteral("The command text was not set for the command object."));
    return station::sp_Diet_Update_CommPatient(connection, args);
}

PreparedCall sp_UpdateCommunication(const QString& Status, const QString& IdNum)
{
    try {
        // Thrown inside the try, so a missing user takes the same path as other DbErrors: a
        // message, then an empty call.
        if (!dietary::session().objCurrentUser)
            throw suite::db::DbError(QStringLiteral("Object variable or With block variable not set"));
        return PreparedCall{{.status = Status, .idNum = IdNum, .employeeCode = dietary::session().objCurrentUser->EmployeeCode()}, true};
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("modGlobals.sp_UpdateCommunication"), 10);
        return PreparedCall{};
    }
}

QString Load_ClientInfo()
{
    const auto rs = dietary::currentConnection().query(
        QStringLiteral("SELECT ClientName, PediaAgeLimit FROM Patient_Data..tbHospitalInfo LIMIT 1"));
    // LIMIT 1 leaves a count of 0 or 1, so this only separates a missing row from a present one.
    return rs.recordCount() == 1 ? rs.text(QStringLiteral("ClientName")) : QString();
}

bool IsClearedByDepartment(const QString& IdNum, const QString& DeptCode)
{
    const auto rs = station::sp_Nurse_Check_ClearedDepartment(dietary::currentConnection(), IdNum, DeptCode);
    // A clearance row alone is not enough; its ClearDate must be filled in too.
    return !rs.isEmpty() && !rs.text(QStringLiteral("ClearDate")).isEmpty();
}

bool IsPatientsMed(const QString& IdNum)
{
    const auto rs = dietary::currentConnection().query(
        QStringLiteral("SELECT COALESCE(PatientsMed, 0) AS PatientsMed FROM Patient_data..tbPatient2 WHERE IDNum = ?"),
        {IdNum.trimmed()});
    // An unknown admission and a Null flag both count as false.
    return !rs.isEmpty() && rs.flag(QStringLiteral("PatientsMed"));
}

QDateTime GetServerDateTime()
{
    dietary::session().dtServerDateTime = dietary::serverNow();
    return dietary::session().dtServerDateTime;
}

} // namespace modGlobals

namespace modGlobals {

// The argument is left untouched and a changed copy returned: "O'Brien" becomes "O`Brien".
QString ReplaceQuotes(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1Char('`'));
    return out;
}

} // namespace modGlobals
