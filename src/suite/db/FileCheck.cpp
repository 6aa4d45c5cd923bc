/*
 * Tests a database file before work starts in it and turns a problem into a DbError written for
 * the user. The permission test needs only a path, while the page test queries an open connection.
 * Neither returns a result: coming back without an exception is the pass.
 */
#include "suite/db/FileCheck.h"
#include "suite/db/DbError.h"

#include <QFileInfo>
#include <unistd.h>

namespace suite::db {

namespace {

bool writable(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

} // namespace

void checkFileWritable(const QString& file)
{
    if (!writable(file))
        throw DbError(QStringLiteral("The database file %1 is read-only, so nothing could be saved in it. Make the file "
                                     "writable for this workstation's user, then start the program again.")
                          .arg(file),
                      DbFailure::ReadOnly);
    // absolutePath() drops the file name, so for /data/a.db the folder tested is /data.
    if (!writable(QFileInfo(file).absolutePath()))
        throw DbError(QStringLiteral("The folder of the database file %1 is read-only, and the database keeps its working "
                                     "files beside it. Make the folder writable for this workstation's user, then start "
                                     "the program again.")
                          .arg(file),
                      DbFailure::ReadOnly);
}

void checkPagesSound(Connection& connection)
{
    if (connection.isPostgres())
        return;
    const QString file = connection.databaseName();
    // A damaged page would otherwise go unnoticed until a read walks it, long
    // after saves went into the file. quick_check reads every page once.
    QString verdict;
    try {
        const RecordSet result = connection.query(QStringLiteral("PRAGMA quick_check(1)"));
        verdict = result.isEmpty() ? QString() : result.valueAt(0, 0).toString();
    } catch (const DbError& e) {
        // Only an error of kind Other is taken as a verdict on the pages. A lost connection, a
        // lock or a full disk says nothing about them and goes on to the caller unchanged.
        if (e.failure() != DbFailure::Other)
            throw;
        verdict = e.description(); // a page so broken the check itself stops
    }
    // A sound file answers with the single row "ok". An empty result leaves the verdict empty,
    // which is refused like a reported fault.
    if (verdict != QLatin1String("ok"))
        throw DbError(QStringLiteral("The database file %1 is damaged (%2). Do not work in it: put back the last "
                                     "backup copy of it, or ask for help to rescue its data. Nothing was changed.")
                          .arg(file, verdict.isEmpty() ? QStringLiteral("its check gave no answer") : verdict));
}

} // namespace suite::db
