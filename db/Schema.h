#pragma once
#include "suite/db/Connection.h"

namespace dbsetup {

// Creates every table of the suite's databases that the Dietary client uses
// (db/schema.sql), on either backend.
void createSchema(suite::db::Connection& connection);

} // namespace dbsetup
