#include "lookups/LookupCommand.h"

QString searchModeArgument(SearchModes mode) { return QString::number(int(mode)); }

suite::db::RecordSet LookupCommand::run(suite::db::Connection& connection, const QHash<QString, QString>& values) const
{
    QVariantList args;
    args.reserve(arguments.size());
    for (const QString& a : arguments) {
        const auto it = values.constFind(a);
        args << (it == values.constEnd() ? a : it.value());
    }
    return connection.call(procedure, args);
}

suite::db::RecordSet LookupCommand::runWithCriteria(suite::db::Connection& connection, const QString& criteria) const
{
    return run(connection, {{CriteriaPlaceholder, criteria}});
}

QString LookupCommand::text() const
{
    QStringList quoted;
    for (QString a : arguments)
        quoted << QLatin1Char('\'') + a.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    return quoted.isEmpty() ? procedure : procedure + QLatin1Char(' ') + quoted.join(QLatin1Char(','));
}

namespace lookups {
suite::db::Connection& requireConnection(const suite::db::ConnectionPtr& connection)
{
    if (!connection)
        throw suite::db::DbError(QStringLiteral("The lookups have no database connection."));
    return *connection;
}
} // namespace lookups
