#include "lookups/LookupQueries.h"
#include "core/Program.h"

namespace lookups::queries {

using suite::db::Connection;
using suite::db::RecordSet;

RecordSet dietRemarksStartingWith(const QString& prefix)
{
    return dietary::currentConnection().query(QStringLiteral("SELECT Code, Remarks, Status FROM BUILD_FILE..tbCoDietRemarks "
                                                             "WHERE UPPER(Remarks) LIKE UPPER(?) ESCAPE '\\'"),
                                              {Connection::escapeLike(prefix) + QLatin1Char('%')});
}

RecordSet employeesMatching(const QString& text)
{
    return dietary::currentConnection().call(QStringLiteral("Inventory.dbo.Pharma_CompanySearchEmp"), {text});
}

} // namespace lookups::queries
