#pragma once
#include "suite/db/Connection.h"
#include "suite/db/RecordSet.h"

#include <QString>

// The lookup windows' own reads, so the windows never hold SQL.
namespace lookups::queries {

// Every diet remark, active or not, whose text begins with `prefix`
// (literal text: "%" and "_" match themselves). Columns Code, Remarks, Status.
suite::db::RecordSet dietRemarksStartingWith(suite::db::Connection& c, const QString& prefix);

// The employees the inventory's company search finds for `text`.
suite::db::RecordSet employeesMatching(suite::db::Connection& c, const QString& text);

} // namespace lookups::queries
