#include "patients/PatientListQueries.h"

using suite::db::Connection;
using suite::db::RecordSet;

namespace patients::queries {

namespace {

QList<Station> stations(const RecordSet& rs)
{
    QList<Station> out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << Station{rs.textAt(r, QStringLiteral("StationID")), rs.textAt(r, QStringLiteral("Station"))};
    return out;
}

std::optional<QString> count(const RecordSet& rs)
{
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(QStringLiteral("TotalAdmission"));
}

} // namespace

RecordSet inPatients(Connection& c, const SearchBoxes& boxes) { return station::spDietary_InPatient(c, boxes); }

RecordSet outPatients(Connection& c, const SearchBoxes& boxes) { return station::spDietary_OutPatient(c, boxes); }

RecordSet previousOutPatients(Connection& c, const SearchBoxes& boxes)
{
    return station::spDietary_PreviousOutPatient(c, boxes);
}

RecordSet confinedPatients(Connection& c, const SearchBoxes& boxes)
{
    return station::spDietary_CurrentlyConfinedPatient(c, boxes);
}

RecordSet walkInPatients(Connection& c, const SearchBoxes& boxes)
{
    return station::spDietary_WalkInPatient(c, boxes);
}

RecordSet inPatientsOfStation(Connection& c, const SearchBoxes& boxes, const QString& stationId)
{
    return station::spDietary_InPatient_By_Station(c, boxes, stationId);
}

RecordSet patientsOfStationNamed(Connection& c, const QString& stationName)
{
    return station::spDietary_bystation(c, stationName);
}

RecordSet receivables(Connection& c) { return station::spDiet_LoadPatientReceivable(c); }

RecordSet receivablesByLastName(Connection& c, const QString& lastName)
{
    return station::spDiet_LoadPatientReceivable_byLastNAme(c, lastName);
}

RecordSet receivablesByIdNum(Connection& c, const QString& idNum)
{
    return station::spDiet_LoadPatientReceivable_byIdnum(c, idNum);
}

bool holdsReceivableEntry(Connection& c, const QString& employeeCode)
{
    const RecordSet rs = c.query(
        QStringLiteral("SELECT isReceivableEntry FROM Station..tbDietUserSettings WHERE EmpID = ?"), {employeeCode});
    return !rs.isEmpty() && rs.flag(QStringLiteral("isReceivableEntry"));
}

QList<Station> activeStationsByReportOrder(Connection& c)
{
    return stations(c.query(
        QStringLiteral("SELECT StationID, Station FROM BUILD_FILE..tbCoStation WHERE Status = 'A' ORDER BY ReportOrder")));
}

QList<Station> activeStationsByName(Connection& c)
{
    return stations(c.query(
        QStringLiteral("SELECT StationID, Station FROM build_file..tbcostation WHERE Status = 'A' ORDER BY Station")));
}

RecordSet newAdmissions(Connection& c) { return station::spDiet_LoadNewAdmission(c); }

std::optional<QString> newAdmissionCount(Connection& c)
{
    return count(station::spDiet_LoadNewAdmission_Count(c));
}

std::optional<QString> admittedCount(Connection& c)
{
    return count(c.query(
        QStringLiteral("SELECT COUNT(*) AS TotalAdmission FROM PATIENT_DATA..tbPatient "
                       "WHERE DcrDate IS NULL AND BillingDate IS NULL")));
}

RecordSet admissionList(Connection& c, AdmissionListProcedure procedure) { return procedure(c); }

} // namespace patients::queries
