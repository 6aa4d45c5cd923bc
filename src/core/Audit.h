#pragma once
// Who a save writes into its rows and its audit line: the employee's code and
// the program version the audit line carries. Saves take it from their callers
// (the session's audit() for the signed-in employee), so they read nothing
// program-wide.
#include <QString>

namespace dietary {

struct Audit {
    QString employee; // employee code
    QString version;
};

} // namespace dietary
