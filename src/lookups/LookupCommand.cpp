/*
 * Pairs a search procedure with its text values and runs it later, swapping placeholders for real
 * values at that moment. Each factory sets one of the two procedure pointers, and run() and
 * arguments() test those pointers, the code search first, to choose which set of values applies.
 */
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

suite::db::RecordSet LookupCommand::run(suite::db::Connection& connection, const QHash<QString, QString>& values) const
{
    // The whole value is the hash key, with itself as the default: given "##" mapped to "rice",
    // "##" becomes "rice" but "a##" passes unchanged.
    const auto filled = [&](const QString& value) { return values.value(value, value); };
    if (codeSearch)
        return codeSearch(connection, {.mode = filled(codeArgs.mode), .text = filled(codeArgs.text)});
    if (patientSearch)
        return patientSearch(connection, {.currentOnly = filled(patientArgs.currentOnly),
                                          .searchType = filled(patientArgs.searchType),
                                          .number = filled(patientArgs.number)});
    // A default-constructed command ends here, while arguments() returns an empty list for it.
    throw suite::db::DbError(QStringLiteral("The lookup has no command."));
}

suite::db::RecordSet LookupCommand::runWithCriteria(suite::db::Connection& connection, const QString& criteria) const
{
    return run(connection, {{CriteriaPlaceholder, criteria}});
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
    // Dereferencing a null pointer would be undefined behaviour, so a missing connection becomes a
    // DbError callers can catch.
    if (!connection)
        throw suite::db::DbError(QStringLiteral("The lookups have no database connection."));
    return *connection;
}
} // namespace lookups
