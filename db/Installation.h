#pragma once
#include "suite/db/Connection.h"

#include <QString>
#include <QStringList>

namespace dbsetup {

// What a hospital types when it sets up its own database: its identity, the
// first employee (a dietary supervisor with every right) and the supervisor
// password of the maintenance forms. Nothing else is known to anyone.
struct NewInstallation {
    QString hospitalName;
    QString address;
    QString adminCode;      // employee code of the first user
    QString adminLastName;
    QString adminFirstName;
    QString adminPassword;  // sign-in password of the first user
    QString supervisorPassword;
};

// Creates the schema and the rows the program needs to start: the hospital
// row, the program settings, the counters and the first employee with their
// department access and rights. One transaction: all or nothing.
void createInstallation(suite::db::Connection& connection, const NewInstallation& install);

// True when the database already holds the Dietary tables. Reads the
// catalog only, so it may run inside the set-up's transaction.
bool hasInstallation(suite::db::Connection& connection);

// Takes the set-up's lock for the open transaction, so two set-ups of one
// database never run at once. False when another set-up holds it. (A SQLite
// file is locked by the transaction itself.)
bool takeSetupLock(suite::db::Connection& connection);

// Tables and functions of the database that are not Dietary ones (at most a
// few, for the message): a database that belongs to something else.
QStringList foreignObjects(suite::db::Connection& connection);

// Lets an existing server login work as a workstation: it reads and writes
// rows, reads employees and passwords but never changes them, adds audit
// lines but never changes or deletes one, and owns nothing, so it cannot
// change the schema. PostgreSQL only; run again after new tables come.
void grantWorkstation(suite::db::Connection& connection, const QString& login);

// An employee added by the set-up tool: department access to Dietary, the
// rights named (column names of STATION..tbDietUserSettings), a sign-in
// password and, optionally, an access code as the access-code dialog
// scrambles it. Only hashes are stored.
struct NewEmployee {
    QString code;
    QString lastName;
    QString firstName;
    QString position;
    bool supervisor = false;
    QStringList rights;
    QString password;
    QString scrambledAccessCode; // "" for none
};

// The rights an employee can be given: the columns of
// STATION..tbDietUserSettings besides the employee's code.
QStringList rightsColumns(suite::db::Connection& connection);

// Each in one transaction. They throw DbError with the reason when refused
// (an employee code already taken, an employee who does not exist, an empty
// secret), and then nothing is written.
void addEmployee(suite::db::Connection& connection, const NewEmployee& employee);
void setPassword(suite::db::Connection& connection, const QString& code, const QString& password);
void setAccessCode(suite::db::Connection& connection, const QString& code, const QString& scrambledAccessCode);
void setSupervisorPassword(suite::db::Connection& connection, const QString& password);

} // namespace dbsetup
