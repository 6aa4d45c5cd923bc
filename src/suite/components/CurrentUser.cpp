/*
 * Opens the database, signs an employee in and answers later password checks against the same
 * tables. ShowMain must come first: it makes the connection through ensureConnection and runs the
 * login dialog, whose acceptance sets m_connected. signIn checks the password and then the
 * department, and keeps the employee's code and name. CheckSupervisor and ValidateUserID reuse
 * that connection and ask for a password again. m_lastError holds the reason when connecting
 * fails.
 */
#include "suite/components/CurrentUser.h"
#include "suite/components/LoginDialog.h"
#include "suite/db/PasswordHash.h"
#include "suite/components/SuiteComponents.h"
#include "suite/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace HALVEX_User {

using suite::db::Connection;
using suite::db::DbError;

namespace {

// The typed password against the employee's stored hash. An unknown code is
// refused after a hash check as long as a wrong password's (against another
// employee's hash, of the same cost), so the time taken never tells which
// codes exist.
bool passwordMatches(Connection& c, const suite::db::RecordSet& employee, const QString& password)
{
    const QString hash = employee.isEmpty() ? QString() : employee.text("PasswordHash");
    if (!hash.isEmpty())
        return suite::db::verifyPassword(hash, password);
    const auto standIn = c.query(QStringLiteral("SELECT PasswordHash FROM PASSWORD..tbpasswordmaster "
                                                "WHERE PasswordHash IS NOT NULL AND PasswordHash <> '' LIMIT 1"));
    return suite::db::refuseEvenly(standIn.isEmpty() ? QString() : standIn.text("PasswordHash"), password);
}

} // namespace

QString clsCurrentUser::demoDatabasePath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Qt returns an empty string when it can't determine the location; without this fallback the
    // path would start at the file system's root.
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.local/share/dietary");
    return dir + QStringLiteral("/dietary-demo.sqlite");
}

QString clsCurrentUser::databaseTarget()
{
    // A variable that holds only blanks counts as not set.
    const QString fromEnvironment = qEnvironmentVariable("DIETARY_DATABASE").trimmed();
    return fromEnvironment.isEmpty() ? demoDatabasePath() : fromEnvironment;
}

bool clsCurrentUser::ensureConnection()
{
    // An open connection is kept, so repeated calls cost nothing; one that has closed is replaced
    // by a new one.
    if (m_connection && m_connection->isOpen())
        return true;
    const QString target = databaseTarget();
    try {
        // A named SQLite file that isn't there would be created empty.
        if (!Connection::isServerAddress(target) && !QFileInfo::exists(target))
            throw DbError(QStringLiteral("The database file %1 does not exist.").arg(target));
        auto connection = Connection::open(target);
        // Opening alone does not show that the right tables are there. The probe may return no
        // row, since only an error counts, and the error is reworded to name the database before
        // the outer handler stores it.
        try {
            connection->query(QStringLiteral("SELECT 1 FROM PASSWORD..tbpasswordmaster LIMIT 1"));
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("The database %1 holds no Dietary tables: %2")
                              .arg(connection->connectionString(), e.description()));
        }
        // Kept and registered only after the probe has passed, so other components don't receive a
        // connection to the wrong database.
        m_connection = std::move(connection);
        suite::components::registerOpenConnection(m_connection);
        return true;
    } catch (const DbError& e) {
        m_lastError = e.description();
        m_connection.reset();
        return false;
    }
}

bool clsCurrentUser::signIn(const QString& employeeCode, const QString& password, QString& whyNot)
{
    // One text for an unknown code and a wrong password, so that the message doesn't tell them
    // apart.
    static const QString refused = QStringLiteral("Invalid employee code or password.");
    if (employeeCode.isEmpty()) {
        whyNot = QStringLiteral("Please enter your employee code.");
        return false;
    }
    try {
        // Relies on m_connection being set, which ShowMain ensures before it opens the dialog.
        const auto rs = m_connection->query(
            QStringLiteral("SELECT EmployeeID, LastName, FirstName, PasswordHash FROM PASSWORD..tbpasswordmaster "
                           "WHERE EmployeeID = ?"),
            {employeeCode});
        if (!passwordMatches(*m_connection, rs, password)) {
            whyNot = refused;
            return false;
        }
        // Checked after the password, so only someone who knows it learns about the missing
        // access. An empty PasswordDeptCode skips the check.
        if (!PasswordDeptCode.isEmpty()) {
            const auto dept = m_connection->query(
                QStringLiteral("SELECT 1 FROM PASSWORD..tbpassworddepartment WHERE EmployeeID = ? AND DeptCode = ?"),
                {employeeCode, PasswordDeptCode});
            if (dept.isEmpty()) {
                whyNot = QStringLiteral("You have no access to this department.");
                return false;
            }
        }
        // Takes the code as the table holds it rather than as it was typed.
        m_employeeCode = rs.text("EmployeeID");
        const QString last = rs.text("LastName");
        const QString first = rs.text("FirstName");
        m_employeeName = first.isEmpty() ? last : last + QStringLiteral(", ") + first;
        return true;
    } catch (const DbError& e) {
        whyNot = e.description();
        return false;
    }
}

void clsCurrentUser::ShowMain()
{
    // Reset first, so that a failed connection leaves the user signed out and m_lastError
    // describes this attempt only.
    m_connected = false;
    m_lastError.clear();
    if (!ensureConnection())
        return;
    LoginDialog dialog(*this, hwndParentForm);
    m_connected = suite::ui::execModal(&dialog) == QDialog::Accepted;
}

// A wrong password, a cancelled prompt and a missing supervisor flag all come out as false here;
// CheckSupervisor tells a missing flag apart.
bool clsCurrentUser::CheckUserSettings() { return CheckSupervisor() == SupervisorCheck::Granted; }

clsCurrentUser::SupervisorCheck clsCurrentUser::CheckSupervisor()
{
    // Whatever prevents the check, be it no sign-in, a cancelled prompt or a database error, is
    // answered with WrongPassword, so a failure doesn't grant access.
    if (!m_connected || !m_connection)
        return SupervisorCheck::WrongPassword;
    QString password;
    if (!suite::ui::dialogs().askText(hwndParentForm, QStringLiteral("User Updates"),
                                      QStringLiteral("User Updates is open to supervisors only. Enter your password to show that you are one:"), true, password))
        return SupervisorCheck::WrongPassword;
    try {
        // The join yields a row only if the employee belongs to the department, so someone outside
        // it gets WrongPassword even with the right password.
        const auto rs = m_connection->query(
            QStringLiteral("SELECT m.PasswordHash, d.IsSupervisor FROM PASSWORD..tbpasswordmaster m "
                           "JOIN PASSWORD..tbpassworddepartment d ON d.EmployeeID = m.EmployeeID "
                           "WHERE m.EmployeeID = ? AND d.DeptCode = ?"),
            {m_employeeCode, PasswordDeptCode});
        // The password first: only its owner learns whether they are a
        // supervisor.
        if (rs.isEmpty() || !suite::db::verifyPassword(rs.text("PasswordHash"), password))
            return SupervisorCheck::WrongPassword;
        return rs.flag("IsSupervisor") ? SupervisorCheck::Granted : SupervisorCheck::NotSupervisor;
    } catch (const DbError&) {
        return SupervisorCheck::WrongPassword;
    }
}

// Confirms an employee by password without changing who is signed in. Returns the stored code, or
// an empty string for no connection, a cancelled prompt, a wrong password or no access to the
// department. The second argument is ignored. Unlike signIn, it lets database errors through to
// the caller.
QString clsCurrentUser::ValidateUserID(const QString& employeeCode, bool)
{
    if (!m_connection)
        return QString();
    const QString code = employeeCode.trimmed();
    QString password;
    if (!suite::ui::dialogs().askText(hwndParentForm, QStringLiteral("Validate User"),
                                      QStringLiteral("Password of %1:").arg(code), true, password))
        return QString();
    // The same checks as the login: the password's hash, then the department.
    const auto rs = m_connection->query(
        QStringLiteral("SELECT EmployeeID, PasswordHash FROM PASSWORD..tbpasswordmaster WHERE EmployeeID = ?"), {code});
    // This must precede the use of `rs` at the end: an unknown code leaves it empty and has to be
    // refused here.
    if (!passwordMatches(*m_connection, rs, password))
        return QString();
    if (!PasswordDeptCode.isEmpty()
        && m_connection
               ->query(QStringLiteral("SELECT 1 FROM PASSWORD..tbpassworddepartment WHERE EmployeeID = ? AND DeptCode = ?"),
                       {code, PasswordDeptCode})
               .isEmpty())
        return QString();
    return rs.text("EmployeeID");
}

} // namespace HALVEX_User
