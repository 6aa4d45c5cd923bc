#pragma once
#include "suite/db/Connection.h"

#include <QDate>
#include <QString>

namespace dbsetup {

// Sizes of a generated hospital. The demo is small and believable; the
// benchmark asks for a large one.
struct HospitalSize {
    int stations = 8;
    int confinedPatients = 150;
    int pastAdmissions = 600;
    int newAdmissionsToday = 6;
    quint32 seed = 20261217;
    // Cheap password hashes: for test fixtures only, never for a real database.
    bool fastPasswordHashes = false;
};

HospitalSize demoHospital();
HospitalSize largeHospital(); // 1,500 confined over 40 stations, 50,000 past admissions

// Fills an empty schema with a hospital whose "today" is `today`.
void fillHospital(suite::db::Connection& connection, const HospitalSize& size, const QDate& today);

// The sign-in accounts of the demo (employee code / password), for the README
// and the tests.
struct DemoAccount {
    QString employeeCode;
    QString password;
    QString role;
};
QList<DemoAccount> demoAccounts();

// The employee who confirms transactions in the access-code dialog of the
// demo, with the access code to type (the demo scrambler settings apply).
DemoAccount demoAccessCode();

// The demo's supervisor password (PATIENT_DATA..tbHospitalInfo.OPDPassword
// holds only its hash, taken of the upper-cased text).
QString demoSupervisorPassword();

} // namespace dbsetup
