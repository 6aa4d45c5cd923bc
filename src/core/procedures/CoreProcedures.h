#pragma once

// The core's stored procedures: hospital information, rights, the audit line,
// the module procedures, and the polling counts of the main window.
namespace dietary::procedures {
void registerCoreProcedures();
void registerMonitorProcedures();
} // namespace dietary::procedures
