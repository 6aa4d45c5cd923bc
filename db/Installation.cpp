#include "db/Installation.h"
#include "db/Schema.h"
#include "suite/db/DbError.h"
#include "suite/db/PasswordHash.h"

namespace dbsetup {

using suite::db::Connection;

bool hasInstallation(Connection& connection)
{
    try {
        connection.query(QStringLiteral("SELECT 1 FROM PASSWORD..tbpasswordmaster LIMIT 1"));
        return true;
    } catch (const suite::db::DbError&) {
        return false;
    }
}

void createInstallation(Connection& connection, const NewInstallation& install)
{
    if (install.adminCode.trimmed().isEmpty() || install.adminPassword.isEmpty() || install.supervisorPassword.isEmpty())
        throw suite::db::DbError(QStringLiteral("An employee code, a password and a supervisor password are needed."));
    createSchema(connection);
    suite::db::Transaction tx(connection);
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
    connection.execute(QStringLiteral("INSERT INTO STATION..tbdietnum (id, ChargeSlip) VALUES (1, 1)"));
    connection.execute(QStringLiteral("INSERT INTO STATION..tbDietChargeSlip (id, ChargeSlip) VALUES (1, 1)"));
    connection.execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (id, AssessmentNum) VALUES (1, 1)"));

    const QString code = install.adminCode.trimmed().toUpper();
    connection.execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmaster (EmployeeID, LastName, FirstName, Position, "
                                      "PasswordHash) VALUES (?, ?, ?, ?, ?)"),
                       {code, install.adminLastName, install.adminFirstName, QStringLiteral("CHIEF DIETITIAN"),
                        suite::db::hashPassword(install.adminPassword)});
    connection.execute(QStringLiteral("INSERT INTO PASSWORD..tbpassworddepartment (EmployeeID, DeptCode, IsSupervisor) "
                                      "VALUES (?, '12', 1)"),
                       {code});
    connection.execute(QStringLiteral("INSERT INTO STATION..tbDietUserSettings (EmpID, isUpdateDiet, isPostCharge, "
                                      "isDietList, isOFRepor, isDailyCensus, isAdminCensus, isViewResult, isBuildDiet, "
                                      "isBuildType, isViewAllCharges, isRepors, isAssessmentEntry, isAssessmentStatus, "
                                      "isCancelCharges, isReceivableEntry) VALUES (?, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"),
                       {code});
    tx.commit();
}

} // namespace dbsetup
