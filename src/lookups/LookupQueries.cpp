#include "lookups/LookupQueries.h"

namespace lookups::queries {

using suite::db::Connection;
using suite::db::RecordSet;

RecordSet dietRemarksStartingWith(Connection& c, const QString& prefix)
{
    return c.query(QStringLiteral("SELECT Code, Remarks, Status FROM BUILD_FILE..tbCoDietRemarks "
                                  "WHERE UPPER(Remarks) LIKE UPPER(?) ESCAPE '\\'"),
                   {Connection::escapeLike(prefix) + QLatin1Char('%')});
}

RecordSet employeesMatching(Connection& c, const QString& text)
{
    return c.call(QStringLiteral("Inventory.dbo.Pharma_CompanySearchEmp"), {text});
}

} // namespace lookups::queries
