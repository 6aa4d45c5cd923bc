#include "suite/components/Drug.h"
#include "suite/components/SuiteComponents.h"

namespace Sorvanel {

bool clsDrug::InitConnect(const QString& connectionString)
{
    Drug.connection = suite::components::findOpenConnection(connectionString);
    return Drug.connection != nullptr;
}

bool clsDrugItem::SearchDrug(const QString& code)
{
    Status = false;
    DrugCode.clear();
    DrugName.clear();
    Invent = {};
    if (!connection)
        throw suite::db::DbError(QStringLiteral("The drug component has no database connection."));
    const auto rs = connection->query(
        QStringLiteral("SELECT m.ItemID, m.ItemName, m.SellingPrice, m.Status, COALESCE(i.OnHand, 0) AS OnHand "
                       "FROM INVENTORY..tbInvMaster m "
                       "LEFT JOIN INVENTORY..tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = ? "
                       "WHERE m.ItemID = ?"),
        {LocationID, code.trimmed()});
    if (rs.isEmpty())
        return false;
    DrugCode = rs.text(QStringLiteral("ItemID"));
    DrugName = rs.text(QStringLiteral("ItemName"));
    Invent.SellingPriceIn = rs.value(QStringLiteral("SellingPrice")).toDouble();
    Invent.StockOnHand = rs.value(QStringLiteral("OnHand")).toDouble();
    // "A" (or nothing) is an active item.
    const QString status = rs.text(QStringLiteral("Status")).trimmed().toUpper();
    Status = !status.isEmpty() && status != QLatin1String("A");
    return true;
}

} // namespace Sorvanel
