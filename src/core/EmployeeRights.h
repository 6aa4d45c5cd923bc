#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

namespace dietary {

// The rights of one employee (Station..tbDietUserSettings), read afresh at
// each call. A right that is missing, Null or unreadable counts as not
// granted.
struct EmployeeRights {
    bool hasRow = false;
    QMap<QString, bool> granted; // column name -> granted

    bool has(const QString& right) const { return granted.value(right, false); }
};

// The rights columns in the order they are applied.
const QStringList& rightColumns();

// Reads the rights of `empId`. A failing step shows the error box and its
// rights count as not granted.
EmployeeRights readEmployeeRights(const QString& empId);

// Which toolbar keys and menu items (objectNames) each right governs.
QStringList toolbarKeysOf(const QString& right);
QStringList menuItemsOf(const QString& right);

// Applies the rights to the main window's toolbar and menus and to the patient
// list's receivable-entry marker.
void applyEmployeeRights(const EmployeeRights& rights);

} // namespace dietary
