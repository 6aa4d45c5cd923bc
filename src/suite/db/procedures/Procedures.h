#pragma once

// Each file of this folder registers the suite procedures of one area.
namespace suite::db::procedures {
void registerAll();

void registerCoreProcedures();        // hospital info, rights, audit line, module procedures
void registerLookupProcedures();      // code and patient lookups
void registerPatientListProcedures(); // census list loaders, new admissions, diet orders
void registerMonitorProcedures();     // polling counts of the main window
void registerReportProcedures();      // procedures that report files read
} // namespace suite::db::procedures
