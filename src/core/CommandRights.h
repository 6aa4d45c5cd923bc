#pragma once
// Rights checked where a command runs, not only where its button is greyed:
// every route to a command (toolbar, menu, function key, pop-up menu,
// double-click, one window opening another) reaches it through the form
// registry or an area's save function, and both ask here.
#include "suite/db/Connection.h"

#include <QString>
#include <stdexcept>

namespace dietary {

// A command refused because the employee lacks its right; what() is the
// message shown ("You have no right to post charges.").
class NoRight : public std::runtime_error {
public:
    explicit NoRight(const QString& message) : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// The right column (Station..tbDietUserSettings) that the command or form
// registered under `name` needs; "" when no right governs it.
QString rightOfCommand(const QString& name);

// "You have no right to post charges." for the right's column.
QString noRightMessage(const QString& right);

// Whether `employeeCode` holds `right`, read afresh on `c`. No row, Null,
// false or an unknown column: not held.
bool employeeHolds(suite::db::Connection& c, const QString& employeeCode, const QString& right);

// Throws NoRight unless the employee holds the right. Saves call it first,
// so a refused save writes nothing.
void requireRight(suite::db::Connection& c, const QString& employeeCode, const QString& right);

// For the command registered under `name`: whether the signed-in employee
// may run it. A refusal shows its message (information icon, title
// "Message"); nothing opens.
bool mayRunCommand(const QString& name);

// The same for a right the caller names (a route with no registered form of
// its own, such as the walk-in assessment list).
bool signedInHolds(const QString& right, bool tell = true);

} // namespace dietary
