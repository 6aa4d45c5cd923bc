#include "lookups/LookupCommand.h"

QString searchModeArgument(SearchModes mode) { return QString::number(int(mode)); }

LookupCommand LookupCommand::code(CodeSearch search, SearchModes mode, const QString& text)
{
    LookupCommand c;
    c.codeSearch = search;
    c.codeArgs = {.mode = searchModeArgument(mode), .text = text};
    return c;
}

LookupCommand LookupCommand::patient(PatientSearch search, const station::PatientSearchArgs& args)
{
    LookupCommand c;
    c.patientSearch = search;
    c.patientArgs = args;
    return c;
}

namespace {
// Runs the command with each value passed through `filled`.
template <typename Fill>
suite::db::RecordSet runFilled(const LookupCommand& command, suite::db::Connection& connection, const Fill& filled)
{
    if (command.codeSearch)
        return command.codeSearch(connection, {.mode = filled(command.codeArgs.mode), .text = filled(command.codeArgs.text)});
    if (command.patientSearch)
        return command.patientSearch(connection, {.currentOnly = filled(command.patientArgs.currentOnly),
                                                  .searchType = filled(command.patientArgs.searchType),
                                                  .number = filled(command.patientArgs.number)});
    throw suite::db::DbError(QStringLiteral("The lookup has no command."));
}
} // namespace

suite::db::RecordSet LookupCommand::run(suite::db::Connection& connection, const QHash<QString, QString>& values) const
{
    return runFilled(*this, connection, [&](const QString& value) { return values.value(value, value); });
}

suite::db::RecordSet LookupCommand::runWithCriteria(suite::db::Connection& connection, const QString& criteria) const
{
    return runFilled(*this, connection,
                     [&](const QString& value) { return value == CriteriaPlaceholder ? criteria : value; });
}

QStringList LookupCommand::arguments() const
{
    if (codeSearch)
        return {codeArgs.mode, codeArgs.text};
    if (patientSearch)
        return {patientArgs.currentOnly, patientArgs.searchType, patientArgs.number};
    return {};
}

namespace lookups {
suite::db::Connection& requireConnection(const suite::db::ConnectionPtr& connection)
{
    if (!connection)
        throw suite::db::DbError(QStringLiteral("The lookups have no database connection."));
    return *connection;
}
} // namespace lookups
