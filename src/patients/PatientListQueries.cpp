#include "patients/PatientListQueries.h"

using suite::db::Connection;
using suite::db::RecordSet;

namespace patients::queries {

namespace {

RecordSet callWithBoxes(Connection& c, const QString& procedure, const SearchBoxes& boxes, const QVariantList& extra = {})
{
    return c.call(procedure, boxes.arguments() + extra);
}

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

RecordSet inPatients(Connection& c, const SearchBoxes& boxes) { return callWithBoxes(c, QStringLiteral("station..spDietary_InPatient"), boxes); }

RecordSet outPatients(Connection& c, const SearchBoxes& boxes) { return callWithBoxes(c, QStringLiteral("station..spDietary_OutPatient"), boxes); }

RecordSet previousOutPatients(Connection& c, const SearchBoxes& boxes)
{
    return callWithBoxes(c, QStringLiteral("station..spDietary_PreviousOutPatient"), boxes);
}

RecordSet confinedPatients(Connection& c, const SearchBoxes& boxes)
{
    return callWithBoxes(c, QStringLiteral("station..spDietary_CurrentlyConfinedPatient"), boxes);
}

RecordSet walkInPatients(Connection& c, const SearchBoxes& boxes)
{
    return callWithBoxes(c, QStringLiteral("station..spDietary_WalkInPatient"), boxes);
}

RecordSet inPatientsOfStation(Connection& c, const SearchBoxes& boxes, const QString& stationId)
{
    return callWithBoxes(c, QStringLiteral("station..spDietary_InPatient_By_Station"), boxes, {stationId});
}

RecordSet patientsOfStationNamed(Connection& c, const QString& stationName)
{
    return c.call(QStringLiteral("station..spDietary_bystation"), {stationName});
}

RecordSet receivables(Connection& c) { return c.call(QStringLiteral("station..spDiet_LoadPatientReceivable")); }

RecordSet receivablesByLastName(Connection& c, const QString& lastName)
{
    return c.call(QStringLiteral("Station..spDiet_LoadPatientReceivable_byLastNAme"), {lastName});
}

RecordSet receivablesByIdNum(Connection& c, const QString& idNum)
{
    return c.call(QStringLiteral("Station..spDiet_LoadPatientReceivable_byIdnum"), {idNum});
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

RecordSet newAdmissions(Connection& c) { return c.call(QStringLiteral("Station..spDiet_LoadNewAdmission")); }

std::optional<QString> newAdmissionCount(Connection& c)
{
    return count(c.call(QStringLiteral("Station..spDiet_LoadNewAdmission_Count")));
}

std::optional<QString> admittedCount(Connection& c)
{
    return count(c.query(
        QStringLiteral("SELECT COUNT(*) AS TotalAdmission FROM PATIENT_DATA..tbPatient "
                       "WHERE DcrDate IS NULL AND BillingDate IS NULL")));
}

RecordSet admissionList(Connection& c, const QString& procedure) { return c.call(procedure); }

} // namespace patients::queries
