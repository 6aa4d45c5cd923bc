#pragma once
#include "suite/db/Connection.h"

namespace dbsetup {

// The report area's part of the demo hospital: the charge items of the guest
// tray and osterized-feeding reports, and the annex building's stations.
void fillReportsDemo(suite::db::Connection& connection);

} // namespace dbsetup
