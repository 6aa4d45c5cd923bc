#pragma once
// The database-side functions that queries call by name: station.dbo.GetBMI,
// station.dbo.GetIdealBodyWeight and patient_data.dbo.ComputeAgeDietaryBMICustom.
// Each takes its measures as text and gives Null for a Null, empty or
// non-numeric value instead of failing the query.
#include <QString>

struct sqlite3;

namespace suite::db {

// Installs them on a SQLite handle under the names mapNames gives them.
void installSqliteServerFunctions(sqlite3* handle);
// Creates them in their PostgreSQL schemas (which must exist).
const char* postgresServerFunctions();

// Reads a measure as the functions do: a plain positive decimal number
// ("165", "62.5", ".5"); anything else is no value.
bool readMeasure(const QString& text, double& value);

} // namespace suite::db
