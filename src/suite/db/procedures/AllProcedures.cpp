/*
 * Runs the registration function of each area in turn, core procedures first.
 */
#include "suite/db/procedures/Procedures.h"

namespace suite::db::procedures {
void registerAll()
{
    registerCoreProcedures();
    registerLookupProcedures();
    registerPatientListProcedures();
    registerMonitorProcedures();
    registerReportProcedures();
}
} // namespace suite::db::procedures
