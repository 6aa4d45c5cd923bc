/*
 * Runs the queries behind the patient list, its station choices and its counts. The list functions
 * pass a bound query from the procedures namespace to one reader and return its rows unchanged,
 * while the station, count and permission functions turn a small RecordSet into plain types. No
 * state is kept between calls, and database errors are not caught here, so they reach the caller.
 */
#include "patients/PatientListQueries.h"

using suite::db::Connection;
using suite::db::RecordSet;

namespace patients::queries {

namespace {

namespace procedures = dietary::procedures;

// The rows of a list procedure's query, as read.
PatientListRows read(Connection& c, const procedures::BoundQuery& q) { return PatientListRows::read(c, q.sql, q.params); }

// Keeps the record order, so each caller's ORDER BY decides the order of the stations.
QList<Station> stations(const RecordSet& rs)
{
    QList<Station> out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << Station{rs.textAt(r, QStringLiteral("StationID")), rs.textAt(r, QStringLiteral("Station"))};
    return out;
}

std::optional<QString> count(const RecordSet& rs)
{
    // No row at all gives nullopt, which callers can tell apart from a count of zero.
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(QStringLiteral("TotalAdmission"));
}

} // namespace

PatientListRows inPatients(Connection& c, const SearchBoxes& boxes) { return inPatientsOfStation(c, boxes, QString()); }

// Shares its query builder with previousOutPatients; only the flag differs, true here and false
// there.
PatientListRows outPatients(Connection& c, const SearchBoxes& boxes) { return read(c, procedures::outPatientListQuery(boxes, true)); }

PatientListRows previousOutPatients(Connection& c, const SearchBoxes& boxes)
{
    return read(c, procedures::outPatientListQuery(boxes, false));
}

PatientListRows confinedPatients(Connection& c, const SearchBoxes& boxes)
{
    // The rows come from the discharged-patient builder, so a change to the filter belongs there.
    return read(c, procedures::dischargedPatientListQuery(boxes));
}

PatientListRows walkInPatients(Connection& c, const SearchBoxes& boxes)
{
    return read(c, procedures::walkInPatientListQuery(boxes));
}

PatientListRows inPatientsOfStation(Connection& c, const SearchBoxes& boxes, const QString& stationId)
{
    return read(c, procedures::inPatientListQuery(boxes, stationId));
}

PatientListRows patientsOfStationNamed(Connection& c, const QString& stationName)
{
    return read(c, procedures::inPatientListQuery({}, stationName));
}

PatientListRows receivables(Connection& c) { return read(c, procedures::receivableListQuery(c, {})); }

PatientListRows receivablesByLastName(Connection& c, const QString& lastName)
{
    // Sets one filter field and leaves the others at their defaults. This builder also takes the
    // connection, unlike those of the other lists.
    return read(c, procedures::receivableListQuery(c, {.lastName = lastName}));
}

PatientListRows receivablesByIdNum(Connection& c, const QString& idNum)
{
    return read(c, procedures::receivableListQuery(c, {.admNum = idNum}));
}

bool holdsReceivableEntry(Connection& c, const QString& employeeCode)
{
    const RecordSet rs = c.query(
        QStringLiteral("SELECT isReceivableEntry FROM Station..tbDietUserSettings WHERE EmpID = ?"), {employeeCode});
    // The empty test comes first so that the flag is read only when a row exists; an employee
    // without a settings row gets false.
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
    // COUNT without GROUP BY returns one row even when nothing matches, so that case gives a zero
    // count, not nullopt. A patient with either date set is left out.
    return count(c.query(
        QStringLiteral("SELECT COUNT(*) AS TotalAdmission FROM PATIENT_DATA..tbPatient "
                       "WHERE DcrDate IS NULL AND BillingDate IS NULL")));
}

// The pointer is called unchecked, so it must not be null.
RecordSet admissionList(Connection& c, AdmissionListProcedure procedure) { return procedure(c); }

} // namespace patients::queries
