#include "db/Schema.h"
#include "db/SchemaVersion.h"

#include <QDir>
#include <QFile>

namespace dbsetup {

void createSchema(suite::db::Connection& connection)
{
    // schema.sql first; the schema-*.sql files add the tables of later areas.
    QStringList files{QStringLiteral("schema.sql")};
    QStringList extra = QDir(QStringLiteral(":/db")).entryList({QStringLiteral("schema-*.sql")}, QDir::Files, QDir::Name);
    files += extra;
    QString script;
    for (const QString& name : files) {
        QFile file(QStringLiteral(":/db/") + name);
        if (!file.open(QIODevice::ReadOnly))
            throw suite::db::DbError(QStringLiteral("The database schema %1 is missing from the program.").arg(name));
        script += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
    }
    // The tables and the version they are, together.
    suite::db::Transaction tx(connection);
    connection.runScript(script);
    recordSchemaVersion(connection);
    tx.commit();
}

} // namespace dbsetup
