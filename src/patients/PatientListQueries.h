#pragma once
#include "suite/db/RecordSet.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

// The patient list's reads, so its windows never hold SQL. All go over the
// signed-in user's connection except where said.
namespace patients::queries {

// The three search boxes, as the list procedures take them.
struct SearchBoxes {
    QString lastName, hospNum, admNum;
    QVariantList arguments() const { return {lastName, hospNum, admNum}; }
};

// The list loaders: columns "Hospital #", "Admission #", "Room",
// "Patient Name", "Diet", "Admission Date" and, by loader, "Age", "Religion",
// "Nationality", "Height", "Weight", "Watcher", "DIDate".
suite::db::RecordSet inPatients(const SearchBoxes& boxes);
suite::db::RecordSet outPatients(const SearchBoxes& boxes);
suite::db::RecordSet previousOutPatients(const SearchBoxes& boxes);
suite::db::RecordSet confinedPatients(const SearchBoxes& boxes);
suite::db::RecordSet walkInPatients(const SearchBoxes& boxes);
// In-patients of one station ("" for all).
suite::db::RecordSet inPatientsOfStation(const SearchBoxes& boxes, const QString& stationId);
// Patients of the station with this name.
suite::db::RecordSet patientsOfStationNamed(const QString& stationName);
suite::db::RecordSet receivables();
suite::db::RecordSet receivablesByLastName(const QString& lastName);
suite::db::RecordSet receivablesByIdNum(const QString& idNum);

// Whether the employee's settings row grants receivable entry.
bool holdsReceivableEntry(const QString& employeeCode);

struct Station {
    QString id, name;
};
// Active stations in report order, read on the first login's connection.
QList<Station> activeStationsByReportOrder();
// Active stations by name.
QList<Station> activeStationsByName();

// Today's new admissions (nine columns, shown in order).
suite::db::RecordSet newAdmissions();
// Today's new-admission count and the admitted count; none when no row came back.
std::optional<QString> newAdmissionCount();
std::optional<QString> admittedCount();

// The rows of an admission list procedure, on the first login's connection.
suite::db::RecordSet admissionList(const QString& procedure);

} // namespace patients::queries
