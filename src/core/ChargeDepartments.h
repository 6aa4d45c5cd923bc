#pragma once
// The departments a charge line may name (BUILD_FILE..tbCoRevenueCode), read
// alike by the charge-entry and the cash-assessment windows.
#include "suite/db/Connection.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace charges {

// Departments open for dietary charges (DietActive "Y"): code and name.
QList<QPair<QString, QString>> activeDepartments(suite::db::Connection& c);

// The stock location of a department's row in BUILD_FILE..tbCoRevenueCode.
struct DepartmentStock {
    bool exists = false;       // the department has a row
    QString locationId;        // "" when it keeps no stock card
    QString stockCardRevenueId;
    bool stocked() const { return !locationId.isEmpty(); }
};
DepartmentStock departmentStock(suite::db::Connection& c, const QString& department);
// The same for several departments in one read, keyed by each department as
// given; one without a row maps to a DepartmentStock that does not exist.
QHash<QString, DepartmentStock> departmentsStock(suite::db::Connection& c, const QStringList& departments);
// Department "MD": a doctor's professional fee, its item a doctor.
bool isDoctorsFeeDepartment(const QString& department);

} // namespace charges
