#include "patients/PatientListQueries.h"
#include "core/Program.h"

using suite::db::DbError;
using suite::db::RecordSet;

namespace patients::queries {

namespace {

// The first login's connection, which the station picker and the admission
// lists read.
suite::db::Connection& mainConnection()
{
    if (!dietary::dbMainConnection)
        throw DbError(QStringLiteral("There is no database connection."));
    return *dietary::dbMainConnection;
}

RecordSet callWithBoxes(const QString& procedure, const SearchBoxes& boxes, const QVariantList& extra = {})
{
    return dietary::currentConnection().call(procedure, boxes.arguments() + extra);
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

RecordSet inPatients(const SearchBoxes& boxes) { return callWithBoxes(QStringLiteral("station..spDietary_InPatient"), boxes); }

RecordSet outPatients(const SearchBoxes& boxes) { return callWithBoxes(QStringLiteral("station..spDietary_OutPatient"), boxes); }

RecordSet previousOutPatients(const SearchBoxes& boxes)
{
    return callWithBoxes(QStringLiteral("station..spDietary_PreviousOutPatient"), boxes);
}

RecordSet confinedPatients(const SearchBoxes& boxes)
{
    return callWithBoxes(QStringLiteral("station..spDietary_CurrentlyConfinedPatient"), boxes);
}

RecordSet walkInPatients(const SearchBoxes& boxes)
{
    return callWithBoxes(QStringLiteral("station..spDietary_WalkInPatient"), boxes);
}

RecordSet inPatientsOfStation(const SearchBoxes& boxes, const QString& stationId)
{
    return callWithBoxes(QStringLiteral("station..spDietary_InPatient_By_Station"), boxes, {stationId});
}

RecordSet patientsOfStationNamed(const QString& stationName)
{
    return dietary::currentConnection().call(QStringLiteral("station..spDietary_bystation"), {stationName});
}

RecordSet receivables() { return dietary::currentConnection().call(QStringLiteral("station..spDiet_LoadPatientReceivable")); }

RecordSet receivablesByLastName(const QString& lastName)
{
    return dietary::currentConnection().call(QStringLiteral("Station..spDiet_LoadPatientReceivable_byLastNAme"), {lastName});
}

RecordSet receivablesByIdNum(const QString& idNum)
{
    return dietary::currentConnection().call(QStringLiteral("Station..spDiet_LoadPatientReceivable_byIdnum"), {idNum});
}

bool holdsReceivableEntry(const QString& employeeCode)
{
    const RecordSet rs = dietary::currentConnection().query(
        QStringLiteral("SELECT isReceivableEntry FROM Station..tbDietUserSettings WHERE EmpID = ?"), {employeeCode});
    return !rs.isEmpty() && rs.flag(QStringLiteral("isReceivableEntry"));
}

QList<Station> activeStationsByReportOrder()
{
    return stations(mainConnection().query(
        QStringLiteral("SELECT StationID, Station FROM BUILD_FILE..tbCoStation WHERE Status = 'A' ORDER BY ReportOrder")));
}

QList<Station> activeStationsByName()
{
    return stations(dietary::currentConnection().query(
        QStringLiteral("SELECT StationID, Station FROM build_file..tbcostation WHERE Status = 'A' ORDER BY Station")));
}

RecordSet newAdmissions() { return dietary::currentConnection().call(QStringLiteral("Station..spDiet_LoadNewAdmission")); }

std::optional<QString> newAdmissionCount()
{
    return count(dietary::currentConnection().call(QStringLiteral("Station..spDiet_LoadNewAdmission_Count")));
}

std::optional<QString> admittedCount()
{
    return count(dietary::currentConnection().query(
        QStringLiteral("SELECT COUNT(*) AS TotalAdmission FROM PATIENT_DATA..tbPatient "
                       "WHERE DcrDate IS NULL AND BillingDate IS NULL")));
}

RecordSet admissionList(const QString& procedure) { return mainConnection().call(procedure); }

} // namespace patients::queries
