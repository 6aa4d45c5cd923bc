/*
 * Leaves a configured or existing database alone and otherwise builds the demo one: schema first,
 * then the demo hospital with today's date, all in a side file that takes the final name last.
 */
#include "app/DemoDatabase.h"
#include "db/DemoHospital.h"
#include "db/Schema.h"
#include "suite/components/CurrentUser.h"
#include "suite/db/Connection.h"
#include "suite/db/DbError.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dietary {

bool ensureDemoDatabase(QString& why)
{
    if (!qEnvironmentVariable("DIETARY_DATABASE").trimmed().isEmpty())
        return true;
    const QString target = HALVEX_User::clsCurrentUser::demoDatabasePath();
    if (QFileInfo::exists(target))
        return true;
    try {
        QDir().mkpath(QFileInfo(target).absolutePath());
        const QString building = target + QStringLiteral(".building");
        // A side file left by a build that broke off would otherwise be opened with its old tables
        // in it.
        QFile::remove(building);
        {
            // The inner block ends the connection's life before the rename, which Windows refuses
            // while a file is open.
            auto fresh = suite::db::Connection::open(building);
            dbsetup::createSchema(*fresh);
            dbsetup::fillHospital(*fresh, dbsetup::demoHospital(), QDate::currentDate());
        }
        QFile::rename(building, target);
        return true;
    } catch (const suite::db::DbError& e) {
        why = e.description();
        return false;
    }
}

} // namespace dietary
