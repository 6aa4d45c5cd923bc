#pragma once
#include "suite/db/Connection.h"

#include <QString>
#include <functional>
#include <vector>

namespace dbsetup {

// The version of the tables this program reads and writes. A change to the
// schema files raises it by one and adds the step that brings a database of
// the version before up to it (docs/SCHEMA_VERSIONS.md says how).
int currentSchemaVersion();

// One upgrade step: brings a database of version `toVersion - 1` to
// `toVersion`. It runs inside the upgrade's one transaction.
struct UpgradeStep {
    int toVersion;
    QString what; // told to whoever upgrades
    std::function<void(suite::db::Connection&)> apply;
};
const std::vector<UpgradeStep>& upgradeSteps();

// What a database is to this program.
enum class SchemaState {
    Empty,   // no tables at all
    Foreign, // tables, but not the Dietary ones
    Older,   // the Dietary tables of an earlier version
    Current,
    Newer    // made by a later version of the program
};
struct SchemaCheck {
    SchemaState state;
    int version = 0; // of the Dietary tables; 0 when there are none
};
// Reads without writing. Databases made before versions were recorded hold
// the Dietary tables without a version row: they are version 1.
SchemaCheck checkSchema(suite::db::Connection& connection);

// Records the current version in a database whose tables were just created.
void recordSchemaVersion(suite::db::Connection& connection);

// Brings an older database up to the current version in one transaction:
// every step, then a check that every table and column of this version is
// there. On any failure nothing of it stays. Throws DbError.
void upgradeSchema(suite::db::Connection& connection);

// The tables and columns of this version's schema that the database lacks
// ("STATION..tbx" or "STATION..tbx.Column"), in the suite's spelling.
QStringList missingFromSchema(suite::db::Connection& connection);

// Why a database in `found` state cannot be used or upgraded at all (not
// this program's, or newer), naming it as `name`; empty for an older or
// current one.
QString refusal(const SchemaCheck& found, const QString& name);

// Where the copy of a SQLite file is kept before it is upgraded from `version`.
QString upgradeCopyPath(const QString& file, int version);
// Keeps a copy of a SQLite file of `version` beside it (one self-contained
// file, whatever the write-ahead log still holds; an earlier copy is never
// overwritten), then upgrades it. A failed upgrade changed nothing, so its
// copy goes again. Returns the copy's path; a server database keeps none:
// its administrator backs it up.
QString upgradeKeepingCopy(suite::db::Connection& connection, int version);

} // namespace dbsetup
