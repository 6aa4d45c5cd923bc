#include "suite/components/Drug.h"
#include "suite/components/SuiteComponents.h"

#include <QDateTime>
#include <cmath>
#include <map>
#include <utility>

namespace Sorvanel {

namespace {

QString plainNumber(double v)
{
    QString text = QString::number(std::round(v * 100.0) / 100.0, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString textAt(const clsDrugItem::StockCardArgs& a, int position) { return a[position - 1].toString().trimmed(); }

} // namespace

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
    Invent.SellingPriceOut = plainNumber(Invent.SellingPriceIn);
    Invent.StockOnHand = rs.value(QStringLiteral("OnHand")).toDouble();
    // "A" (or nothing) is an active item.
    const QString status = rs.text(QStringLiteral("Status")).trimmed().toUpper();
    Status = !status.isEmpty() && status != QLatin1String("A");
    return true;
}

bool clsDrugItem::SearchDrug(const QString& code, const QString& location)
{
    LocationID = location.trimmed();
    if (!SearchDrug(code))
        return false;
    const auto stocked = connection->query(
        QStringLiteral("SELECT ItemID FROM INVENTORY..tbinvent WHERE ItemID = ? AND LocationID = ?"), {DrugCode, LocationID});
    return !stocked.isEmpty();
}

bool clsDrugItem::SearchDrug(const QString& code, const QString& location, const QVariant&, const QString&)
{
    return SearchDrug(code, location);
}

void clsDrugItem::AppendStockCard(const StockCardArgs& a, const QString& chargeDepartment, std::vector<StockMove>* deferred)
{
    if (!connection)
        throw suite::db::DbError(QStringLiteral("The drug component has no database connection."));
    auto& c = *connection;
    const bool giveBack = textAt(a, 19).toUpper() == QLatin1String("C");
    const QString item = textAt(a, 3);
    const QString location = textAt(a, 12);
    const double quantity = a[5].toDouble();
    const double amount = a[7].toDouble();
    QDateTime when = QDateTime::fromString(textAt(a, 4), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    if (!when.isValid())
        when = c.serverNow();
    if (item.isEmpty() || location.isEmpty())
        throw suite::db::DbError(QStringLiteral("A stock-card line needs an item and a location."));
    suite::db::Transaction tx(c);
    const double signedQty = giveBack ? -quantity : quantity;
    const QString signedAmount = QString::number(giveBack ? -amount : amount, 'f', 2);
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (ItemID, LocationID, IdNum, HospNum, RefNum, RevenueID, "
                             "Quantity, UnitCost, Amount, TransType, UserID, TransDate) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?)"),
              {item, location, textAt(a, 2), textAt(a, 1), textAt(a, 5), textAt(a, 16), -signedQty, signedAmount,
               giveBack ? QStringLiteral("C") : QStringLiteral("I"), textAt(a, 9), when});
    const auto name = c.query(QStringLiteral("SELECT ItemName FROM INVENTORY..tbInvMaster WHERE ItemID = ?"), {item});
    c.execute(QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, IdNum, HospNum, RefNum, ItemID, "
                             "Description, Quantity, Amount, RoomID, UserID, PatientType, LocationID, ChargeType, TransDate) "
                             "VALUES ('DT', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {chargeDepartment.trimmed(), textAt(a, 2), textAt(a, 1), textAt(a, 5), item,
               name.isEmpty() ? QVariant() : QVariant(name.text(QStringLiteral("ItemName"))), signedQty, signedAmount,
               textAt(a, 14), textAt(a, 9), textAt(a, 22), location, giveBack ? QStringLiteral("C") : QStringLiteral("P"), when});
    const StockMove move{item, location, -signedQty};
    if (deferred)
        deferred->push_back(move);
    else
        MoveStock({move});
    tx.commit();
}

void clsDrugItem::MoveStock(const std::vector<StockMove>& moves, bool keepOnHand)
{
    if (moves.empty())
        return;
    if (!connection)
        throw suite::db::DbError(QStringLiteral("The drug component has no database connection."));
    std::map<std::pair<QString, QString>, double> byRow;
    for (const StockMove& m : moves)
        byRow[{m.item, m.location}] += m.quantity;
    auto& c = *connection;
    suite::db::Transaction tx(c);
    // One statement per row moves the stock, so two workstations never lose a move.
    for (const auto& [row, quantity] : byRow) {
        const bool guarded = keepOnHand && quantity < 0;
        const int moved = guarded ? c.execute(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = COALESCE(OnHand, 0) + ? "
                                                             "WHERE ItemID = ? AND LocationID = ? AND COALESCE(OnHand, 0) + ? > -0.0000005"),
                                              {quantity, row.first, row.second, quantity})
                                  : c.execute(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = COALESCE(OnHand, 0) + ? "
                                                             "WHERE ItemID = ? AND LocationID = ?"),
                                              {quantity, row.first, row.second});
        if (moved == 1)
            continue;
        const auto stocked = c.query(QStringLiteral("SELECT COALESCE(OnHand, 0) AS OnHand FROM INVENTORY..tbinvent "
                                                    "WHERE ItemID = ? AND LocationID = ?"),
                                     {row.first, row.second});
        if (stocked.isEmpty() || !guarded)
            throw suite::db::DbError(QStringLiteral("Item %1 is not stocked at location %2.").arg(row.first, row.second));
        throw StockShortage(row.first, row.second, stocked.value(QStringLiteral("OnHand")).toDouble());
    }
    tx.commit();
}

} // namespace Sorvanel
