/*
 * Helpers around the signed-in employee and the server's data, mostly reading through the
 * session's connections and writing results back into the session. SignInAs ties them together: it
 * replaces the current user, looks up the name for the footer, then applies the rights. The other
 * functions can be called on their own once a connection exists.
 */
#include "core/Module1.h"
#include "core/AppErrors.h"
#include "core/EmployeeRights.h"
#include "core/Program.h"
#include "core/procedures/CoreProcedures.h"
#include "core/Shell.h"

namespace Module1 {

void Refresh_ServerDate()
{
    // Read through the hospital row: without one the date is kept.
    const auto rs = dietary::currentConnection().query(
        QStringLiteral("SELECT srv_now() AS ServerDate FROM Patient_Data..tbHospitalInfo"));
    if (!rs.isEmpty())
        dietary::session().dtServerDate = rs.value(QStringLiteral("ServerDate")).toDateTime();
}

QString GetRoomClassification(const QString& RoomID)
{
    const auto rs = station::sp_Diet_GetRoomClassification(dietary::currentConnection(), RoomID);
    return rs.isEmpty() ? QStringLiteral("A") : rs.value(QStringLiteral("RoomClassID")).toString();
}

// Also stores the name in the session, so a call for some other employee replaces the session's
// name as well.
QString GetEmployeeName(const QString& EmployeeID)
{
    const auto rs = dietary::currentConnection().query(
        QStringLiteral("SELECT COALESCE(LastName, '') || ' , ' || COALESCE(FirstName, '') AS EmployeeName "
                       "FROM Password..tbpasswordmaster WHERE employeeid = ?"),
        {EmployeeID});
    dietary::session().strEmployeeName = rs.isEmpty() ? QString() : rs.text(QStringLiteral("EmployeeName"));
    return dietary::session().strEmployeeName;
}

void NumericKeyOnly(int& KeyAscii)
{
    // Backspace (8), the point (46) and the digits 48 to 57 pass; any other key is zeroed in the
    // caller's variable. Points are not counted here, so "1.2.3" can be typed.
    if (KeyAscii == 8 || KeyAscii == 46 || (KeyAscii >= 48 && KeyAscii <= 57))
        return;
    KeyAscii = 0;
}

bool IsNotFixRate(const QString& RevenueID, const QString& ItemID)
{
    if (!dietary::session().dbSearchConnection)
        throw suite::db::DbError(QStringLiteral("There is no database connection."));
    const auto rs = dietary::session().dbSearchConnection->query(
        QStringLiteral("SELECT FixRate FROM Billing..tbBillExamListing WHERE RevenueID = ? AND ItemID = ?"),
        {RevenueID, ItemID});
    // An item without a row answers false, the same as one whose FixRate is not "N".
    return !rs.isEmpty() && rs.text(QStringLiteral("FixRate")) == QLatin1String("N");
}

void Load_UserSetting(const QString& EmpID)
{
    dietary::applyEmployeeRights(dietary::readEmployeeRights(EmpID));
}

void SignInAs(std::shared_ptr<HALVEX_User::clsCurrentUser> user)
{
    // The user must be set first, because GetEmployeeName queries through currentConnection(),
    // which reads it from the session. `user` must not be null: the next line dereferences it.
    dietary::session().objCurrentUser = std::move(user);
    const QString code = dietary::session().objCurrentUser->EmployeeCode();
    QString name;
    try {
        name = GetEmployeeName(code);
    } catch (const suite::db::DbError& e) {
        // A failed name lookup does not stop the sign-in: the name stays empty and the footer
        // shows the code.
        dietary::ShowApplicationError(e.description(), QStringLiteral("Module1.SignInAs"), 10);
    }
    // The footer never goes on naming the one who signed in before.
    if (dietary::Shell* s = dietary::shell())
        s->showEmployeeName(name.isEmpty() ? code : name);
    Load_UserSetting(code);
}

} // namespace Module1
