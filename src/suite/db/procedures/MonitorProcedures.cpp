/*
 * Defines the monitor step that registerAll calls; it registers no procedures.
 */
#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"
#include "suite/db/procedures/Procedures.h"

namespace suite::db::procedures {

void registerMonitorProcedures()
{
}

} // namespace suite::db::procedures
