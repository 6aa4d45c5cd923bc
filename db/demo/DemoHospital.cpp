#include "db/DemoHospital.h"
#include "db/demo/DemoReports.h"
#include "db/demo/HospitalBuilder.h"

namespace dbsetup {

using demo::HospitalBuilder;
using suite::db::Connection;

// Each area's part of the hospital, in the order their rows depend on each
// other; an area adds its own file under db/demo/ and one line here.
void HospitalBuilder::build()
{
    settingsAndCodes();
    stationsAndRooms();
    employeesAndRights();
    people();
    admissions();
    patientRows();
    dietaryRecords();
    requestsAndNotices();
    chargesAndBilling();
    laboratoryAndNursing();
    counters();
    pharmacyRequests();
    fillReportsDemo(m_c);
}

HospitalSize demoHospital() { return HospitalSize{}; }

HospitalSize largeHospital()
{
    HospitalSize size;
    size.stations = 40;
    size.confinedPatients = 1500;
    size.pastAdmissions = 50000;
    size.newAdmissionsToday = 45;
    return size;
}

void fillHospital(Connection& connection, const HospitalSize& size, const QDate& today)
{
    suite::db::Transaction tx(connection);
    HospitalBuilder(connection, size, today).build();
    tx.commit();
}

QList<DemoAccount> demoAccounts()
{
    QList<DemoAccount> list;
    for (const demo::Employee& e : demo::employees())
        if (!e.password.isEmpty())
            list.push_back({e.id, e.password, e.role});
    return list;
}

QString demoSupervisorPassword() { return QStringLiteral("srmc-opd"); }

DemoAccount demoAccessCode() { return {QStringLiteral("DIET03"), QStringLiteral("4321"), QStringLiteral("supervisor")}; }

} // namespace dbsetup
