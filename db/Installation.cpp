/*
 * Sets up a hospital database and keeps its employees' sign-in secrets, on PostgreSQL or SQLite.
 * hasInstallation, takeSetupLock and foreignObjects let a caller look at the database before
 * createInstallation builds the schema, writes the starting rows and adds the first employee
 * through addEmployee. The functions that write open a Transaction, throw DbError on bad input and
 * commit last, so a refused request never reaches its commit. Passwords and access codes go into
 * the tables as hashes, and employee codes are trimmed and upper-cased first, so later look-ups
 * must use the same form. grantWorkstation needs the schemas in place, as it grants on the tables
 * that exist.
 */
#include "db/Installation.h"
#include "db/Schema.h"
#include "suite/db/DbError.h"
#include "suite/db/PasswordHash.h"

#include <QRegularExpression>

namespace dbsetup {

using suite::db::Connection;

namespace {

using suite::db::DbError;

// The one stored form of an employee code: " ab12 " becomes "AB12". Comparisons in the SQL here
// are exact, so a code that skips this step would not find its row.
QString upperCode(const QString& code) { return code.trimmed().toUpper(); }

// Stops an UPDATE for an unknown employee from matching no row and passing for a success. The code
// must already have gone through upperCode, and callers run this inside their transaction, ahead
// of the write.
void requireEmployee(Connection& connection, const QString& code)
{
    if (connection.query(QStringLiteral("SELECT 1 FROM PASSWORD..tbpasswordmaster WHERE EmployeeID = ?"), {code}).isEmpty())
        throw DbError(QStringLiteral("There is no employee %1.").arg(code));
}

} // namespace

bool hasInstallation(Connection& connection)
{
    // PASSWORD..tbpasswordmaster is a table in the schema password on PostgreSQL, but a single
    // table named password__tbpasswordmaster in a SQLite file, hence two look-ups.
    // information_schema lists just the tables the current login has some right on. SQLite keeps a
    // name's case as created, so it is lowered before comparing.
    if (connection.isPostgres())
        return !connection
                    .query(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = 'password' "
                                          "AND table_name = 'tbpasswordmaster'"))
                    .isEmpty();
    return !connection
                .query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = 'password__tbpasswordmaster'"))
                .isEmpty();
}

// Tries for the lock without waiting: false means another session holds it. PostgreSQL frees this
// kind of lock when the transaction ends, so call it inside the transaction that does the set-up;
// outside one it would be gone as soon as the statement finished.
bool takeSetupLock(Connection& connection)
{
    // A SQLite file has no advisory locks, so true here does not mean that anything was locked.
    if (!connection.isPostgres())
        return true;
    const auto rs = connection.query(QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext('dietary-setup')) AS locked"));
    return !rs.isEmpty() && rs.flag(QStringLiteral("locked"));
}

// Names up to five objects already in the database, enough for a message; an empty list means none
// were found. The suite's own tables are not told apart from others, so the answer is useful
// before createSchema, not after it.
QStringList foreignObjects(Connection& connection)
{
    // The PostgreSQL query takes tables, partitioned tables, views, materialized views and foreign
    // tables, then functions, marked with "()"; UNION folds overloads of one function into one
    // name. The underscore is escaped because a bare one in LIKE stands for any character, and
    // SQLite has no escape character unless ESCAPE names one.
    const QString sql = connection.isPostgres()
        ? QStringLiteral("SELECT n.nspname || '.' || c.relname AS name FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                         "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                         "AND n.nspname NOT LIKE 'pg\\_%' "
                         "UNION SELECT n.nspname || '.' || p.proname || '()' FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                         "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\\_%' "
                         "ORDER BY 1 LIMIT 5")
        : QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                         "ORDER BY 1 LIMIT 5");
    const auto rs = connection.query(sql);
    QStringList names;
    for (int row = 0; row < rs.recordCount(); ++row)
        names << rs.textAt(row, QStringLiteral("name"));
    return names;
}

// Gives an existing PostgreSQL login the rights for daily work. The checks come first, then broad
// grants on each suite schema, then the revokes that narrow them; with the revokes first, the
// grants would hand the rights back.
void grantWorkstation(Connection& connection, const QString& login)
{
    if (!connection.isPostgres())
        throw DbError(QStringLiteral("A workstation login is a PostgreSQL server's; a SQLite file has none."));
    // GRANT cannot take a role name as a bound parameter, so the name becomes part of the SQL text
    // and must fit this pattern: diet_ws1 passes, Diet-1 does not.
    static const QRegularExpression identifier(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    if (!identifier.match(login).hasMatch())
        throw DbError(QStringLiteral("The login name %1 is not a plain lower-case name.").arg(login));
    if (connection.query(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {login}).isEmpty())
        throw DbError(QStringLiteral("There is no login %1 on the server: the database administrator creates it first "
                                     "(createuser --pwprompt %1).").arg(login));
    // The revokes below would otherwise be aimed at the set-up login itself, which has to go on
    // writing employees.
    if (!connection.query(QStringLiteral("SELECT 1 WHERE ? = current_user"), {login}).isEmpty())
        throw DbError(QStringLiteral("The workstation login must not be the login that sets the database up."));
    // Quoted so that a name which is also an SQL keyword, such as user, still works. PostgreSQL
    // takes a quoted name exactly as written, which suits the lower-case pattern above.
    const QString who = QLatin1Char('"') + login + QLatin1Char('"');
    // GRANT and REVOKE are transactional in PostgreSQL, so other sessions never see the stage
    // where the login may write the password tables.
    suite::db::Transaction tx(connection);
    for (const QString& schema : suite::db::suiteDatabases()) {
        connection.execute(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, who));
        connection.execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2").arg(schema, who));
        connection.execute(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(schema, who));
        connection.execute(QStringLiteral("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 TO %2").arg(schema, who));
    }
    // Employees and their secrets change only through the set-up tool; the
    // audit trail only grows.
    connection.execute(QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA password FROM %1").arg(who));
    // SELECT and INSERT stay, so a workstation can still read the log and append to it.
    connection.execute(QStringLiteral("REVOKE UPDATE, DELETE ON patient_data.tbadmupdatelog FROM %1").arg(who));
    // Tables a later version of the set-up adds get the same, without
    // running this again.
    for (const QString& schema : suite::db::suiteDatabases()) {
        // Repeats the read-only rule for the password schema, since the REVOKE above reaches
        // existing tables alone. Default privileges apply to objects created later by the role
        // that runs this statement, so a later set-up must use the same login to benefit.
        const QString tables = schema == QLatin1String("password") ? QStringLiteral("SELECT")
                                                                     : QStringLiteral("SELECT, INSERT, UPDATE, DELETE");
        connection.execute(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT %2 ON TABLES TO %3").arg(schema, tables, who));
        connection.execute(
            QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %2").arg(schema, who));
    }
    tx.commit();
}

// Reads the rights from the table itself: LIMIT 0 returns no rows but still carries the column
// names, so it works on an empty table. Any column added to this table counts as a right, and
// addEmployee will write 0 or 1 into it.
QStringList rightsColumns(Connection& connection)
{
    // The rights are the yes/no columns of the table, in its order; the
    // employee's code is the one other column.
    QStringList columns = connection.query(QStringLiteral("SELECT * FROM STATION..tbDietUserSettings LIMIT 0")).columnNames();
    // PostgreSQL folds unquoted names to lower case, so the column may come back as empid.
    columns.removeIf([](const QString& c) { return c.compare(QLatin1String("EmpID"), Qt::CaseInsensitive) == 0; });
    return columns;
}

// Writes an employee as three rows: the sign-in, the department entry and the rights. They share
// one transaction so that no employee is left with part of them.
void addEmployee(Connection& connection, const NewEmployee& e)
{
    const QString code = upperCode(e.code);
    if (code.isEmpty() || e.password.isEmpty())
        throw DbError(QStringLiteral("An employee code and a password are needed."));
    // Rights are checked before anything is written. An unknown name has to be refused here,
    // because the loop that builds the row walks the table's columns and would silently pass over
    // it.
    const QStringList rights = rightsColumns(connection);
    for (const QString& right : e.rights)
        if (!rights.contains(right, Qt::CaseInsensitive))
            throw DbError(QStringLiteral("There is no right %1.").arg(right));
    suite::db::Transaction tx(connection);
    if (!connection.query(QStringLiteral("SELECT 1 FROM PASSWORD..tbpasswordmaster WHERE EmployeeID = ?"), {code}).isEmpty())
        throw DbError(QStringLiteral("The employee code %1 is already taken.").arg(code));
    connection.execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmaster (EmployeeID, LastName, FirstName, Position, "
                                      "PasswordHash) VALUES (?, ?, ?, ?, ?)"),
                       {code, e.lastName.trimmed(), e.firstName.trimmed(), e.position.trimmed(),
                        suite::db::hashPassword(e.password)});
    // Department '12' is the one setAccessCode looks for. An empty access code is stored as NULL,
    // not as the hash of an empty text; setAccessCode can fill it in later. The code arrives
    // already scrambled and is hashed in that form.
    connection.execute(QStringLiteral("INSERT INTO PASSWORD..tbpassworddepartment (EmployeeID, DeptCode, AccessCode, IsSupervisor) "
                                      "VALUES (?, '12', ?, ?)"),
                       {code,
                        e.scrambledAccessCode.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                        : QVariant(suite::db::hashPassword(e.scrambledAccessCode)),
                        e.supervisor ? 1 : 0});
    // The column names come from the fixed list above.
    QStringList columns{QStringLiteral("EmpID")};
    // Columns and values grow in step, starting with the employee code. With rights A and B in the
    // table and "b" requested, the row is (EmpID, A, B) with values (code, 0, 1): rights not asked
    // for are written as 0.
    QVariantList values{code};
    for (const QString& right : rights) {
        columns << right;
        values << (e.rights.contains(right, Qt::CaseInsensitive) ? 1 : 0);
    }
    // The statement gets one "?" per column, three in the example above, so the values stay bound.
    connection.execute(QStringLiteral("INSERT INTO STATION..tbDietUserSettings (%1) VALUES (%2)")
                           .arg(columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                       values);
    tx.commit();
}

// Replaces the hash of an existing employee's password. The password is hashed exactly as given,
// neither trimmed nor upper-cased, just as addEmployee does.
void setPassword(Connection& connection, const QString& employeeCode, const QString& password)
{
    const QString code = upperCode(employeeCode);
    if (password.isEmpty())
        throw DbError(QStringLiteral("An empty password is not accepted."));
    suite::db::Transaction tx(connection);
    requireEmployee(connection, code);
    connection.execute(QStringLiteral("UPDATE PASSWORD..tbpasswordmaster SET PasswordHash = ? WHERE EmployeeID = ?"),
                       {suite::db::hashPassword(password), code});
    tx.commit();
}

void setAccessCode(Connection& connection, const QString& employeeCode, const QString& scrambledAccessCode)
{
    const QString code = upperCode(employeeCode);
    if (scrambledAccessCode.isEmpty())
        throw DbError(QStringLiteral("An empty access code is not accepted."));
    suite::db::Transaction tx(connection);
    requireEmployee(connection, code);
    // An employee can exist without a row for this department, and the UPDATE would then change
    // nothing without an error.
    if (connection.query(QStringLiteral("SELECT 1 FROM PASSWORD..tbpassworddepartment WHERE EmployeeID = ? AND DeptCode = '12'"), {code})
            .isEmpty())
        throw DbError(QStringLiteral("%1 has no access to the Dietary department.").arg(code));
    connection.execute(QStringLiteral("UPDATE PASSWORD..tbpassworddepartment SET AccessCode = ? WHERE EmployeeID = ? AND DeptCode = '12'"),
                       {suite::db::hashPassword(scrambledAccessCode), code});
    tx.commit();
}

// Sets the shared supervisor password, which belongs to the hospital row and not to an employee.
void setSupervisorPassword(Connection& connection, const QString& password)
{
    if (password.isEmpty())
        throw DbError(QStringLiteral("An empty password is not accepted."));
    // The UPDATE has no WHERE because createInstallation writes a single hospital row, and a count
    // of 0 is how its absence shows. "Gate7" is hashed as "GATE7", so letter case does not matter
    // when typing it.
    suite::db::Transaction tx(connection);
    // The gate compares the upper-cased typed password, so the hash is of it.
    if (connection.execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET OPDPassword = ?"),
                           {suite::db::hashPassword(password.toUpper())})
        == 0)
        throw DbError(QStringLiteral("The database holds no hospital row."));
    tx.commit();
}

// Builds a new installation from schema to first employee as one unit. Order matters: the tables
// must exist before the rows go in and before rightsColumns can read the rights.
void createInstallation(Connection& connection, const NewInstallation& install)
{
    // Checked before the schema is built; the code is trimmed here so that one made of blanks
    // fails now and not later in addEmployee.
    if (install.adminCode.trimmed().isEmpty() || install.adminPassword.isEmpty() || install.supervisorPassword.isEmpty())
        throw suite::db::DbError(QStringLiteral("An employee code, a password and a supervisor password are needed."));
    // Both PostgreSQL and SQLite can roll back CREATE TABLE, so the schema and its first rows
    // belong to the same transaction.
    suite::db::Transaction tx(connection);
    createSchema(connection);
    connection.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (id, Company, Address1, ClientName, "
                                      "PediaAgeLimit, AllowZeroOnhand, OPDPassword) VALUES (1, ?, ?, ?, ?, ?, ?)"),
                       {install.hospitalName, install.address, QString(), 18, 0,
                        suite::db::hashPassword(install.supervisorPassword.toUpper())});
    // Program settings start with the plain behaviour; the Program Settings
    // form changes them.
    connection.execute(QStringLiteral("INSERT INTO STATION..tbDietarySetup (id, IsAllowedHMORate, AllowUpdateDiet, "
                                      "AllowViewResults, IsAllowShowAgentDietUpdate, LessAmount, "
                                      "IsAllowPostChargeOnCashPatient, IsAllowBirthDayNotification, "
                                      "IsAllowUseNutritionCarePlanNew, isAllowViewOutPatient, IsActiveCashBasis) "
                                      "VALUES (1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0)"));
    connection.execute(QStringLiteral("INSERT INTO STATION..tbDietarySnack (id, RemarksAM, RemarksPM) VALUES (1, '', '')"));
    // Both ChargeSlip values and AssessmentNum start at 1, each in a row with id 1.
    connection.execute(QStringLiteral("INSERT INTO STATION..tbdietnum (id, ChargeSlip) VALUES (1, 1)"));
    connection.execute(QStringLiteral("INSERT INTO STATION..tbDietChargeSlip (id, ChargeSlip) VALUES (1, 1)"));
    connection.execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (id, AssessmentNum) VALUES (1, 1)"));

    NewEmployee first;
    first.code = install.adminCode;
    first.lastName = install.adminLastName;
    first.firstName = install.adminFirstName;
    first.position = QStringLiteral("CHIEF DIETITIAN");
    first.supervisor = true;
    // The first employee gets every right the new table has, so someone can use the whole program
    // from the start.
    first.rights = rightsColumns(connection);
    first.password = install.adminPassword;
    // addEmployee opens and commits its own Transaction inside this one, so Transaction has to
    // allow nesting; the commit below is the one that completes the installation.
    addEmployee(connection, first);
    tx.commit();
}

} // namespace dbsetup
