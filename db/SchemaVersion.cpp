/*
 * Tells which version of the tables a database holds and brings an older one up to the current
 * version. The ordered list of upgrade steps is the source of both the current version number and
 * the work an upgrade does. checkSchema classifies a database, upgradeSchema applies the steps
 * above its version, and missingFromSchema then compares the result with a scratch database made
 * from the schema files. Steps, comparison, version row and server grants share one transaction.
 * upgradeKeepingCopy wraps this for SQLite files and has to make its copy before that transaction
 * starts.
 */
#include "db/SchemaVersion.h"
#include "db/Installation.h"
#include "db/Schema.h"
#include "suite/db/DbError.h"

#include <QFile>
#include <QSet>

namespace dbsetup {

using suite::db::Connection;
using suite::db::DbError;

namespace {

// The queries below spell this table name out themselves, so a rename has to reach them too.
const QString kVersionTable = QStringLiteral("STATION..tbDietarySchema");
// A table every Dietary database has had from the first version on.
const QString kDietaryMarker = QStringLiteral("PASSWORD..tbpasswordmaster");

// Runs the statements of one of the program's schema files (db/NAME), in
// the transaction that is open.
void runSchemaFile(Connection& connection, const QString& name)
{
    QFile file(QStringLiteral(":/db/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("The database schema %1 is missing from the program.").arg(name));
    // The script is split by the rules of the connection's backend and run one statement at a
    // time; committing is left to the caller.
    for (const QString& statement : Connection::scriptStatements(QString::fromUtf8(file.readAll()), connection.backend()))
        connection.execute(statement);
}

// The columns of every table, lower case, keyed "database..table" as the
// suite writes names (lower case too).
QHash<QString, QSet<QString>> columnsByTable(Connection& connection)
{
    QHash<QString, QSet<QString>> tables;
    if (connection.isPostgres()) {
        QStringList schemas = suite::db::suiteDatabases();
        // The schema names travel as one comma-joined parameter that the server splits again,
        // which works as long as no name contains a comma.
        const auto rs = connection.query(
            QStringLiteral("SELECT table_schema, table_name, column_name FROM information_schema.columns "
                           "WHERE table_schema = ANY (string_to_array(?, ','))"),
            {schemas.join(QLatin1Char(','))});
        for (int i = 0; i < rs.recordCount(); ++i)
            tables[rs.valueAt(i, 0).toString().toLower() + QStringLiteral("..") + rs.valueAt(i, 1).toString().toLower()].insert(rs.valueAt(i, 2).toString().toLower());
        return tables;
    }
    const auto rs = connection.query(QStringLiteral(
        "SELECT m.name, p.name FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type = 'table'"));
    for (int i = 0; i < rs.recordCount(); ++i) {
        QString table = rs.valueAt(i, 0).toString().toLower();
        const qsizetype split = table.indexOf(QStringLiteral("__"));
        if (split < 0)
            continue; // not a table of the suite's databases
        // Only the first double underscore separates database and table: station__tbdietnum
        // becomes station..tbdietnum, and a later one stays part of the table's name. This makes
        // SQLite keys equal to the PostgreSQL ones.
        table.replace(split, 2, QStringLiteral(".."));
        tables[table].insert(rs.valueAt(i, 1).toString().toLower());
    }
    return tables;
}

// The server logins set-up granted the Dietary tables to: every grantee of a
// table all versions have, but the owner.
QStringList workstationLogins(Connection& connection)
{
    // DISTINCT is needed because a login has one row for each privilege it holds on the table. The
    // upgrade is expected to run as the owner, since current_user is what leaves the owner out.
    const auto rs = connection.query(QStringLiteral(
        "SELECT DISTINCT grantee FROM information_schema.role_table_grants WHERE table_schema = 'station' "
        "AND table_name = 'tbdietnum' AND grantee <> current_user AND grantee <> 'PUBLIC' ORDER BY grantee"));
    QStringList logins;
    for (int i = 0; i < rs.recordCount(); ++i)
        logins << rs.valueAt(i, 0).toString();
    return logins;
}

} // namespace

// Read from the last step, now 7, so adding a step raises the version by itself. The list
// therefore has to stay in ascending order.
int currentSchemaVersion() { return upgradeSteps().empty() ? 1 : upgradeSteps().back().toVersion; }

// Add a step at the end for every change to the schema files; never change a
// step that has been released.
const std::vector<UpgradeStep>& upgradeSteps()
{
    static const std::vector<UpgradeStep> steps{
        {2, QStringLiteral("the database records its schema version"),
         [](Connection& c) { runSchemaFile(c, QStringLiteral("schema-version.sql")); }},
        {3, QStringLiteral("money saves keep their identity"),
         [](Connection& c) { runSchemaFile(c, QStringLiteral("schema-save-identity.sql")); }},
        {4, QStringLiteral("a dietary instruction is kept per admission and day"),
         [](Connection& c) {
             // The key changes: the table is made again and its rows copied.
             c.execute(QStringLiteral("CREATE TABLE STATION..tbdietdipatient_v3 AS SELECT * FROM STATION..tbdietdipatient"));
             // The old table has to go before the schema file can create it again under the same
             // name; its rows wait in the _v3 table.
             c.execute(QStringLiteral("DROP TABLE STATION..tbdietdipatient"));
             runSchemaFile(c, QStringLiteral("schema-instructions.sql"));
             // Columns are named on both sides, so the copy does not depend on their order in the
             // new table.
             c.execute(QStringLiteral("INSERT INTO STATION..tbdietdipatient (idnum, TransDate, DietID, PatientType, RoomID, "
                                      "dietremarks, UserID, Visited, DIPatient, Verbal, VHO) SELECT idnum, TransDate, DietID, "
                                      "PatientType, RoomID, dietremarks, UserID, Visited, DIPatient, Verbal, VHO "
                                      "FROM STATION..tbdietdipatient_v3"));
             // A leftover holding table would go unnoticed, since missingFromSchema looks for
             // absent tables and not for extra ones.
             c.execute(QStringLiteral("DROP TABLE STATION..tbdietdipatient_v3"));
         }},
        {5, QStringLiteral("code tables are numbered and checked through indexes"),
         [](Connection& c) { runSchemaFile(c, QStringLiteral("schema-admin.sql")); }},
        {6, QStringLiteral("last-name searches read an index on a server"),
         [](Connection& c) { runSchemaFile(c, QStringLiteral("schema-name-search.sql")); }},
        {7, QStringLiteral("the patient list's last-name search reads an index on a server"),
         [](Connection& c) { runSchemaFile(c, QStringLiteral("schema-patient-name-search.sql")); }},
    };
    return steps;
}

SchemaCheck checkSchema(Connection& connection)
{
    // The version table is asked first because the marker table is there in later versions too and
    // would make them all look like version 1.
    if (connection.hasTable(kVersionTable)) {
        const auto rs = connection.query(QStringLiteral("SELECT SchemaVersion FROM STATION..tbDietarySchema WHERE id = 1"));
        if (rs.isEmpty())
            return {SchemaState::Foreign, 0}; // a half-made database: not one this program wrote
        const int version = rs.valueAt(0, 0).toInt();
        const int current = currentSchemaVersion();
        // With a current version of 7, a stored 8 is Newer, 5 is Older and 7 is Current.
        return {version > current ? SchemaState::Newer : version < current ? SchemaState::Older : SchemaState::Current, version};
    }
    if (connection.hasTable(kDietaryMarker))
        return {currentSchemaVersion() > 1 ? SchemaState::Older : SchemaState::Current, 1};
    return {connection.hasAnyTable() ? SchemaState::Foreign : SchemaState::Empty, 0};
}

void recordSchemaVersion(Connection& connection)
{
    // createSchema and upgradeSchema call this with their own transaction open, so this one is
    // nested in theirs. The row is deleted and inserted anew, which leaves exactly the one with id
    // 1 that checkSchema reads.
    suite::db::Transaction tx(connection);
    connection.execute(QStringLiteral("DELETE FROM STATION..tbDietarySchema"));
    connection.execute(QStringLiteral("INSERT INTO STATION..tbDietarySchema (id, SchemaVersion) VALUES (1, ?)"),
                       {currentSchemaVersion()});
    tx.commit();
}

// Compares names only, and one way: a differing type, key or index is not noticed, and extra
// tables or columns are not reported.
QStringList missingFromSchema(Connection& connection)
{
    // This version's tables, made in a scratch database from the schema files.
    auto reference = Connection::open(QStringLiteral(":memory:"));
    // The reference is a SQLite database even when the one checked is on PostgreSQL;
    // columnsByTable gives both the same kind of keys, so they can be compared.
    createSchema(*reference);
    const auto wanted = columnsByTable(*reference);
    const auto present = columnsByTable(connection);
    QStringList missing;
    for (auto table = wanted.cbegin(); table != wanted.cend(); ++table) {
        const auto found = present.constFind(table.key());
        if (found == present.cend()) {
            // A table that is absent altogether counts as one entry; its columns are not listed as
            // well.
            missing << table.key().toUpper();
            continue;
        }
        for (const QString& column : table.value())
            if (!found->contains(column))
                missing << table.key().toUpper() + QLatin1Char('.') + column;
    }
    // A QHash has no fixed order, so sorting keeps the message the same from run to run.
    missing.sort();
    return missing;
}

void upgradeSchema(Connection& connection)
{
    const SchemaCheck found = checkSchema(connection);
    // An upgrade of a current database does nothing, so it can be run again without harm.
    if (found.state == SchemaState::Current)
        return;
    if (found.state != SchemaState::Older)
        throw DbError(QStringLiteral("The database %1 cannot be upgraded: it is not a database of an earlier version "
                                     "of the Dietary program.")
                          .arg(connection.connectionString()));
    suite::db::Transaction tx(connection);
    // A database of version 4 skips the steps to 2, 3 and 4, then runs those to 5, 6 and 7 in that
    // order, each relying on the tables the one before left.
    for (const UpgradeStep& step : upgradeSteps()) {
        if (step.toVersion <= found.version)
            continue;
        step.apply(connection);
    }
    // A file of a version that was never released (tables dropped or never
    // made) would open and then fail feature by feature: refuse it whole.
    const QStringList missing = missingFromSchema(connection);
    // Throwing here leaves the transaction uncommitted, which undoes the steps already run. The
    // message counts everything missing but names at most five: of eight, five are listed and
    // followed by an ellipsis.
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("The database %1 cannot be upgraded: it lacks %2 of the tables and columns a "
                                     "database of version %3 holds (%4). Nothing was changed.")
                          .arg(connection.connectionString())
                          .arg(missing.size())
                          .arg(found.version)
                          .arg(QStringList(missing.mid(0, 5)).join(QStringLiteral(", "))
                               + (missing.size() > 5 ? QStringLiteral(", …") : QString())));
    // Written only after the comparison has passed, so the recorded version never runs ahead of
    // the tables.
    recordSchemaVersion(connection);
    // A table a step made is its owner's alone: the workstations' logins get
    // it as set-up granted them the others.
    if (connection.isPostgres())
        for (const QString& login : workstationLogins(connection))
            grantWorkstation(connection, login);
    tx.commit();
}

// Empty is refused like Foreign: a database without tables is for set-up to fill, not for an
// upgrade.
QString refusal(const SchemaCheck& found, const QString& name)
{
    switch (found.state) {
    case SchemaState::Empty:
    case SchemaState::Foreign:
        return QStringLiteral("The database %1 is not a database of the Dietary program: it holds no Dietary tables. "
                              "Nothing was changed; check which database the program is set to open.")
            .arg(name);
    case SchemaState::Newer:
        return QStringLiteral("The database %1 was made by a newer version of the Dietary program (schema version %2; "
                              "this program knows up to version %3). Nothing was changed: use the newer program.")
            .arg(name)
            .arg(found.version)
            .arg(currentSchemaVersion());
    case SchemaState::Older:
    case SchemaState::Current:
        break;
    }
    return QString();
}

QString upgradeCopyPath(const QString& file, int version)
{
    // The version is part of the name, so copies from different upgrades do not collide: diet.db
    // at version 4 gives diet.db.version-4.copy.
    return file + QStringLiteral(".version-%1.copy").arg(version);
}

QString upgradeKeepingCopy(Connection& connection, int version)
{
    if (connection.isPostgres()) {
        upgradeSchema(connection);
        return QString();
    }
    const QString copy = upgradeCopyPath(connection.databaseName(), version);
    if (QFile::exists(copy))
        throw DbError(QStringLiteral("The database %1 was not upgraded: a copy of it is already at %2. Move that copy "
                                     "away, then try again.")
                          .arg(connection.connectionString(), copy));
    // SQLite refuses VACUUM inside a transaction, so this has to come before upgradeSchema, and
    // the caller must not have one open.
    connection.execute(QStringLiteral("VACUUM INTO ?"), {copy});
    try {
        upgradeSchema(connection);
    } catch (...) {
        // A copy left behind would make the next attempt stop at the check for an existing copy
        // above.
        QFile::remove(copy);
        throw;
    }
    return copy;
}

} // namespace dbsetup
