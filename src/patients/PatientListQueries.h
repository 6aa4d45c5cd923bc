#pragma once
#include "patients/PatientListRows.h"
#include "patients/procedures/PatientListProcedures.h"
#include "suite/db/Connection.h"
#include "suite/db/RecordSet.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

// The patient list's reads, so its windows never hold SQL. Each runs on the
// connection it is given: the signed-in user's except where said.
namespace patients::queries {

// The three search boxes, as the list procedures take them.
using SearchBoxes = station::PatientListSearch;

// The list loaders, the rows of their procedures as read: columns
// "Hospital #", "Admission #", "Room", "Patient Name", "Diet",
// "Admission Date" and, by loader, "Age", "Religion", "Nationality",
// "Height", "Weight", "Watcher", "DIDate".
PatientListRows inPatients(suite::db::Connection& c, const SearchBoxes& boxes);
PatientListRows outPatients(suite::db::Connection& c, const SearchBoxes& boxes);
PatientListRows previousOutPatients(suite::db::Connection& c, const SearchBoxes& boxes);
PatientListRows confinedPatients(suite::db::Connection& c, const SearchBoxes& boxes);
PatientListRows walkInPatients(suite::db::Connection& c, const SearchBoxes& boxes);
// In-patients of one station ("" for all).
PatientListRows inPatientsOfStation(suite::db::Connection& c, const SearchBoxes& boxes, const QString& stationId);
// Patients of the station with this name.
PatientListRows patientsOfStationNamed(suite::db::Connection& c, const QString& stationName);
PatientListRows receivables(suite::db::Connection& c);
PatientListRows receivablesByLastName(suite::db::Connection& c, const QString& lastName);
PatientListRows receivablesByIdNum(suite::db::Connection& c, const QString& idNum);

// Whether the employee's settings row grants receivable entry.
bool holdsReceivableEntry(suite::db::Connection& c, const QString& employeeCode);

struct Station {
    QString id, name;
};
// Active stations in report order; the list reads them on the first login's connection.
QList<Station> activeStationsByReportOrder(suite::db::Connection& c);
// Active stations by name.
QList<Station> activeStationsByName(suite::db::Connection& c);

// Today's new admissions (nine columns, shown in order).
suite::db::RecordSet newAdmissions(suite::db::Connection& c);
// Today's new-admission count and the admitted count; none when no row came back.
std::optional<QString> newAdmissionCount(suite::db::Connection& c);
std::optional<QString> admittedCount(suite::db::Connection& c);

// The rows of an admission list procedure; the dialog reads them on the first
// login's connection.
using AdmissionListProcedure = suite::db::RecordSet (*)(suite::db::Connection&);
suite::db::RecordSet admissionList(suite::db::Connection& c, AdmissionListProcedure procedure);

} // namespace patients::queries
