#pragma once
#include "suite/db/Connection.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace HALVEX_User {

// The suite's login component: shows the login dialog, opens the connection
// to the suite's database and tells who is signed in.
//
// Which database it opens: the DIETARY_DATABASE environment value (a SQLite
// file path or a postgresql:// URL); without it, the demo database in the
// user's data folder, created and filled on first use.
class clsCurrentUser {
public:
    clsCurrentUser() = default;

    QString PasswordDeptCode;
    QPointer<QWidget> hwndParentForm;

    // Shows the login dialog modally; afterwards the object describes the
    // user who signed in (Connected) or nobody.
    void ShowMain();

    bool Connected() const { return m_connected; }
    suite::db::ConnectionPtr SQLConnection() const { return m_connection; }
    QString EmployeeCode() const { return m_employeeCode; }
    QString EmployeeName() const { return m_employeeName; }
    QString ServerName() const { return m_connection ? m_connection->serverName() : QString(); }
    QString UserID() const { return m_connection ? m_connection->userId() : QString(); }
    QString ServerPassword() const { return m_connection ? m_connection->serverPassword() : QString(); }
    // Asks the signed-in user to confirm their password and checks that they
    // hold the supervisor right of their department.
    bool CheckUserSettings();
    // The same, telling a wrong password from a right one of an employee who
    // is no supervisor.
    enum class SupervisorCheck { Granted, WrongPassword, NotSupervisor };
    SupervisorCheck CheckSupervisor();
    // Asks for the password of `employeeCode` again and checks it as the
    // login does; returns the code it validated, "" when cancelled or wrong.
    QString ValidateUserID(const QString& employeeCode, bool showEmployeeBox);

    // Why the last ShowMain could not even offer a login (the database could
    // not be opened); empty when the user simply cancelled.
    QString LastError() const { return m_lastError; }

    // Where the database is when DIETARY_DATABASE is not set.
    static QString demoDatabasePath();
    static QString databaseTarget();

    // For a re-login on the same object: keep the open connection instead of
    // opening another one.
    void useConnection(suite::db::ConnectionPtr connection) { m_connection = std::move(connection); }

    // Checks an employee code and password for the department; on success
    // fills the employee's code and name. Used by the login dialog.
    bool signIn(const QString& employeeCode, const QString& password, QString& whyNot);

private:
    bool ensureConnection();

    bool m_connected = false;
    suite::db::ConnectionPtr m_connection;
    QString m_employeeCode;
    QString m_employeeName;
    QString m_lastError;
};

} // namespace HALVEX_User
