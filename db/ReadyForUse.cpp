/*
 * Settles whether a database may be worked in, and upgrades an older SQLite file on the way. A
 * first, read-only connection supplies the state and version; from these the function returns,
 * throws DbError or asks for agreement. Only after a yes is a second, writable connection opened
 * for the upgrade, so every refusal comes before anything could be written.
 */
#include "db/ReadyForUse.h"
#include "db/SchemaVersion.h"
#include "suite/db/Connection.h"
#include "suite/db/DbError.h"
#include "suite/db/FileCheck.h"

#include <QFile>

namespace dbsetup {

using suite::db::Connection;
using suite::db::DbError;

void readyForUse(const QString& target, const std::function<bool(const QString& what)>& agree)
{
    // Kept outside the block because the read-only connection ends with it, before the writable
    // one opens.
    int version = 0;
    {
        if (!Connection::isServerAddress(target))
            suite::db::checkFileWritable(target);
        // Looked at read-only: a database that is refused keeps every byte.
        auto look = Connection::open(target, suite::db::OpenMode::ReadOnly);
        const QString name = look->connectionString();
        // Comes before checkSchema, so that the version is not judged from damaged pages.
        suite::db::checkPagesSound(*look);
        const SchemaCheck found = checkSchema(*look);
        if (found.state == SchemaState::Current)
            return;
        if (const QString why = refusal(found, name); !why.isEmpty())
            throw DbError(why);
        // Only Older gets this far: Current has returned, and refusal has a text for Empty,
        // Foreign and Newer.
        if (look->isPostgres())
            throw DbError(QStringLiteral("The database %1 was made by an earlier version of the Dietary program (schema "
                                         "version %2; this program needs version %3). Nothing was changed: ask the "
                                         "database administrator to upgrade it with dietary-setup --upgrade.")
                              .arg(name)
                              .arg(found.version)
                              .arg(currentSchemaVersion()));
        const QString what = QStringLiteral("The database %1 was made by an earlier version of the Dietary program "
                                            "(schema version %2). It is upgraded now to version %3, in one step; a copy "
                                            "of it as it is now is kept in %4.")
                                 .arg(name)
                                 .arg(found.version)
                                 .arg(currentSchemaVersion())
                                 .arg(upgradeCopyPath(target, found.version));
        if (!agree(what))
            throw DbError(QStringLiteral("The database %1 was not upgraded, and nothing was changed. This version of the "
                                         "program cannot work in it as it is.")
                              .arg(name));
        version = found.version;
    }
    auto connection = Connection::open(target);
    // The version only names the copy; upgradeSchema reads the state again on this connection.
    upgradeKeepingCopy(*connection, version);
}

} // namespace dbsetup
