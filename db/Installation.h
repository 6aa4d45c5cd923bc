#pragma once
#include "suite/db/Connection.h"

#include <QString>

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

// True when the database already holds the Dietary tables.
bool hasInstallation(suite::db::Connection& connection);

} // namespace dbsetup
