/*
 * Finds diet remarks by prefix with a bound query, and leaves the employee search to an inventory
 * procedure.
 */
#include "lookups/LookupQueries.h"
#include "lookups/procedures/LookupProcedures.h"

namespace lookups::queries {

using suite::db::Connection;
using suite::db::RecordSet;

RecordSet dietRemarksStartingWith(Connection& c, const QString& prefix)
{
    // The prefix is escaped before the wildcard is appended, so in "50%" the typed percent sign
    // stays literal and only the added one matches anything.
    return c.query(QStringLiteral("SELECT Code, Remarks, Status FROM BUILD_FILE..tbCoDietRemarks "
                                  "WHERE UPPER(Remarks) LIKE UPPER(?) ESCAPE '\\'"),
                   {Connection::escapeLike(prefix) + QLatin1Char('%')});
}

RecordSet employeesMatching(Connection& c, const QString& text)
{
    return inventory::Pharma_CompanySearchEmp(c, text);
}

} // namespace lookups::queries
