/*
 * Looks up items of the stock master and books what patients take or return. A booking has three
 * parts: the patient's charge line, the stock-card line and the change of the stock on hand. The
 * single-entry AppendStockCard does all three in one transaction; the list form writes only the
 * lines and leaves MoveStock or moveStockOrFail to the caller. Moves are summed per item and
 * location before they become SQL, and a move that could not be made in full ends in
 * explainStockNotMoved, which throws the reason.
 */
#include "suite/components/Drug.h"
#include "suite/components/SuiteComponents.h"

#include <QDateTime>
#include <cmath>
#include <map>
#include <utility>

namespace Sorvanel {

namespace {

// Rounds to two decimals and drops the zeros at the end: 172.5 goes from "172.50" to "172.5", and
// 150 from "150.00" over "150." to "150". The point stops the loop, so the zero of 150 itself
// stays.
QString plainNumber(double v)
{
    QString text = QString::number(std::round(v * 100.0) / 100.0, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The component's connection; a component that was never connected has none.
suite::db::Connection& connected(const suite::db::ConnectionPtr& connection)
{
    if (!connection)
        throw suite::db::DbError(QStringLiteral("The drug component has no database connection."));
    return *connection;
}

} // namespace

bool clsDrug::InitConnect(const QString& connectionString)
{
    Drug.connection = suite::components::findOpenConnection(connectionString);
    return Drug.connection != nullptr;
}

bool clsDrugItem::SearchDrug(const QString& code)
{
    // The fields are emptied before the query, so neither an unknown code nor a failing query
    // leaves the previous item's price or stock in place. LocationID stays, as the query needs it.
    Status = false;
    DrugCode.clear();
    DrugName.clear();
    Invent = {};
    // The location belongs to the join, not to the WHERE: an item without a stock row there is
    // still found, with 0 on hand.
    const auto rs = connected(connection).query(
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
    // An inactive item is still found and filled in; the caller has to look at Status as well as
    // at the result.
    Status = !status.isEmpty() && status != QLatin1String("A");
    return true;
}

bool clsDrugItem::SearchDrug(const QString& code, const QString& location)
{
    // The location stays set even when the search fails, and later searches by code alone count
    // their stock there.
    LocationID = location.trimmed();
    if (!SearchDrug(code))
        return false;
    // The first search reports 0 on hand both for an empty shelf and for an item not kept there;
    // this query tells them apart. In the second case the result is false, but the item's fields
    // stay filled.
    const auto stocked = connection->query(
        QStringLiteral("SELECT ItemID FROM INVENTORY..tbinvent WHERE ItemID = ? AND LocationID = ?"), {DrugCode, LocationID});
    return !stocked.isEmpty();
}

bool clsDrugItem::SearchDrug(const QString& code, const QString& location, const QVariant&, const QString&)
{
    return SearchDrug(code, location);
}

void clsDrugItem::AppendStockCard(const StockCardEntry& entry)
{
    suite::db::Transaction tx(connected(connection));
    // The list type is spelled out because a bare {entry} would choose this same overload again
    // and never end.
    AppendStockCard(QList<StockCardEntry>{entry});
    // Moved without keepOnHand, so an issue is booked even when it takes the stock below zero.
    MoveStock(stockMoves({entry}));
    tx.commit();
}

void clsDrugItem::AppendStockCard(const QList<StockCardEntry>& entries)
{
    if (entries.isEmpty())
        return;
    suite::db::Transaction tx(connected(connection));
    BookCharges(entries);
    AppendStockCardLines(entries);
    tx.commit();
}

namespace {

// Both are parts of the key of a stock row. The callers check while they collect their rows, so
// one bad entry throws before the statement for the batch is sent.
void requireItemAndLocation(const StockCardEntry& e)
{
    if (e.itemCode.trimmed().isEmpty() || e.location.trimmed().isEmpty())
        throw suite::db::DbError(QStringLiteral("A stock-card line needs an item and a location."));
}

// The amount as text with two decimals, negative for a return: 150 becomes "-150.00".
QString signedAmount(const StockCardEntry& e) { return QString::number(e.giveBack ? -e.amount : e.amount, 'f', 2); }

// No time given: the server's, as the save's other lines have it.
QVariant timeOf(const StockCardEntry& e) { return e.transDate.isValid() ? QVariant(e.transDate) : QVariant(); }

} // namespace

void clsDrugItem::BookCharges(const QList<StockCardEntry>& entries)
{
    if (entries.isEmpty())
        return;
    QVector<QVariantList> rows;
    for (const StockCardEntry& e : entries) {
        requireItemAndLocation(e);
        const QString item = e.itemCode.trimmed();
        // The values follow the order of the markers in the row text below. The item stands twice,
        // once for ItemID and once for the lookup of its name. A return of 2 is booked as -2 with
        // type "C", so it offsets the charge.
        rows.push_back({e.chargeDepartment.trimmed(), e.idNum.trimmed(), e.hospNum.trimmed(), e.refNum.trimmed(), item, item,
                        e.giveBack ? -e.quantity : e.quantity, signedAmount(e), e.room.trimmed(), e.employeeCode.trimmed(),
                        e.patientType.trimmed(), e.location.trimmed(), e.giveBack ? QStringLiteral("C") : QStringLiteral("P"),
                        timeOf(e)});
    }
    // The line carries the item's name as the stock master has it.
    connected(connection).insertRows(QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, IdNum, HospNum, RefNum, ItemID, "
                                          "Description, Quantity, Amount, RoomID, UserID, PatientType, LocationID, ChargeType, "
                                          "TransDate) VALUES"),
                           QStringLiteral("('DT', ?, ?, ?, ?, ?, (SELECT ItemName FROM INVENTORY..tbInvMaster WHERE ItemID = ?), ?, ?, ?, ?, "
                                          "?, ?, ?, COALESCE(?, srv_now()))"),
                           rows);
}

// Quantity and amount have opposite signs here: an issue of 2 for 150 writes -2, "150.00" and "I",
// its return 2, "-150.00" and "C". The quantity's sign is thus the reverse of the one in
// BookCharges.
void clsDrugItem::AppendStockCardLines(const QList<StockCardEntry>& entries)
{
    if (entries.isEmpty())
        return;
    QVector<QVariantList> rows;
    for (const StockCardEntry& e : entries) {
        requireItemAndLocation(e);
        // The stock card counts what leaves the location.
        rows.push_back({e.itemCode.trimmed(), e.location.trimmed(), e.idNum.trimmed(), e.hospNum.trimmed(), e.refNum.trimmed(),
                        e.stockCardRevenueId.trimmed(), e.giveBack ? e.quantity : -e.quantity, signedAmount(e),
                        e.giveBack ? QStringLiteral("C") : QStringLiteral("I"), e.employeeCode.trimmed(), timeOf(e)});
    }
    connected(connection).insertRows(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (ItemID, LocationID, IdNum, HospNum, RefNum, RevenueID, "
                                          "Quantity, UnitCost, Amount, TransType, UserID, TransDate) VALUES"),
                           QStringLiteral("(?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, COALESCE(?, srv_now()))"), rows);
}

// Uses the sign of the stock card, so an issue is negative. Entries for the same item stay
// separate here; byRow adds them up.
std::vector<clsDrugItem::StockMove> clsDrugItem::stockMoves(const QList<StockCardEntry>& entries)
{
    std::vector<StockMove> moves;
    for (const StockCardEntry& e : entries)
        moves.push_back({e.itemCode.trimmed(), e.location.trimmed(), e.giveBack ? e.quantity : -e.quantity});
    return moves;
}

namespace {

using StockRows = std::map<std::pair<QString, QString>, double>; // in the order of item and location

// Leaves one move per stock row: -2 and -3 of the same item at one location become -5. The update
// needs this, since a row matched by two moves would take only one of them, and the callers
// compare the number of rows moved with the size of this map.
StockRows byRow(const std::vector<StockMove>& moves)
{
    StockRows rows;
    for (const StockMove& m : moves)
        rows[{m.item, m.location}] += m.quantity;
    return rows;
}

// The statement that moves stock, in two parts: the moves' values as
// common table expressions (after "WITH"), then the update of their rows.
// One statement adds every move to its row, so no move is lost to another
// workstation's; a guarded row short of stock is left out. On a server the
// rows are locked first, in one order.
struct MovedRows {
    QString tables;
    QString update;
};

// Appends four values per row to `values`, in the order of the markers, so markers that come later
// in the statement need their values added afterwards.
MovedRows movedRows(bool server, const StockRows& rows, QVariantList& values, bool keepOnHand)
{
    QStringList marks;
    for (const auto& [row, quantity] : rows) {
        marks << QStringLiteral("(?, ?, CAST(? AS DOUBLE PRECISION), CAST(? AS INTEGER))");
        // Only a row whose summed move takes stock out is guarded: -2 and +3 together give +1,
        // which passes whatever is on hand.
        values << row.first << row.second << quantity << ((keepOnHand && quantity < 0) ? 1 : 0);
    }
    const QString moves = QStringLiteral("v (item, location, quantity, guarded) AS (VALUES %1)").arg(marks.join(QStringLiteral(", ")));
    const QString update = QStringLiteral("UPDATE INVENTORY..tbinvent AS t SET OnHand = COALESCE(t.OnHand, 0) + v.quantity FROM v ");
    // The small tolerance lets a row be emptied in spite of rounding: 0.3 less three times 0.1 can
    // leave a tiny negative rest and still passes, while 2 less 3 gives -1 and is left out.
    const QString where = QStringLiteral("WHERE t.ItemID = v.item AND t.LocationID = v.location "
                                         "AND (v.guarded = 0 OR COALESCE(t.OnHand, 0) + v.quantity > -0.0000005)");
    if (!server)
        return {moves, update + where}; // a SQLite writer holds the whole file
    // The update joins `locked` although it reads no value from it: PostgreSQL does not run a
    // SELECT in a WITH that nothing refers to, and the rows would then not be locked in order.
    return {moves + QStringLiteral(", locked AS (SELECT s.ItemID, s.LocationID FROM INVENTORY..tbinvent s "
                                   "JOIN v ON s.ItemID = v.item AND s.LocationID = v.location "
                                   "ORDER BY s.ItemID, s.LocationID FOR UPDATE OF s)"),
            update + QStringLiteral("JOIN locked l ON l.ItemID = v.item AND l.LocationID = v.location ") + where};
}

// What the statement of moveStockOrFail() says when a row was left out.
const QString kStockNotMoved = QStringLiteral("stock not moved");

} // namespace

void clsDrugItem::MoveStock(const std::vector<StockMove>& moves, bool keepOnHand)
{
    // Without a move the VALUES list would be empty, which is not valid SQL.
    if (moves.empty())
        return;
    const StockRows rows = byRow(moves);
    auto& c = connected(connection);
    QVariantList values;
    const MovedRows moved = movedRows(c.isPostgres(), rows, values, keepOnHand);
    const QString sql = QStringLiteral("WITH ") + moved.tables + QLatin1Char(' ') + moved.update;
    suite::db::Transaction tx(c);
    // Each summed move matches at most one stock row, so a smaller count means that a row is
    // missing or was held back by its guard. The transaction is then not committed, and the call
    // below leaves by an exception.
    if (c.execute(sql, values) == int(rows.size())) {
        tx.commit();
        return;
    }
    explainStockNotMoved(moves, keepOnHand);
}

// Puts the check of MoveStock into the statement itself. When the number of rows moved is right,
// the text '0' is cast to a number; otherwise the cast meets the words of kStockNotMoved and the
// server raises an error. `moves` must not be empty.
suite::db::Statement clsDrugItem::moveStockOrFail(const std::vector<StockMove>& moves, bool keepOnHand)
{
    const StockRows rows = byRow(moves);
    QVariantList values;
    const MovedRows moved = movedRows(true, rows, values, keepOnHand);
    // The expected count goes last, as its marker follows those of the moves.
    values << qlonglong(rows.size());
    return {QStringLiteral("WITH ") + moved.tables + QStringLiteral(", moved AS (") + moved.update
                + QStringLiteral(" RETURNING 1) SELECT CAST(CASE WHEN COUNT(*) = ? THEN '0' ELSE '%1' END AS INTEGER) FROM moved")
                      .arg(kStockNotMoved),
            values};
}

// Works because PostgreSQL quotes the text it could not cast in its error message.
bool clsDrugItem::isStockNotMoved(const suite::db::DbError& failure) { return failure.description().contains(kStockNotMoved); }

// Ends in an exception whatever it finds. It needs the same moves and the same keepOnHand as the
// statement that failed, or it would judge by other rules.
void clsDrugItem::explainStockNotMoved(const std::vector<StockMove>& moves, bool keepOnHand)
{
    // Some row was left out: say which, the first in the statement's order.
    const StockRows rows = byRow(moves);
    auto& c = connected(connection);
    QStringList keys;
    QVariantList keyValues;
    for (const auto& [row, quantity] : rows) {
        keys << QStringLiteral("(ItemID = ? AND LocationID = ?)");
        keyValues << row.first << row.second;
    }
    const auto stocked = c.query(QStringLiteral("SELECT ItemID, LocationID, COALESCE(OnHand, 0) AS OnHand FROM INVENTORY..tbinvent WHERE ")
                                     + keys.join(QStringLiteral(" OR ")),
                                 keyValues);
    // Keyed like `rows`, so a pair without an entry here has no stock row, which is different from
    // a row with 0 on hand.
    std::map<std::pair<QString, QString>, double> onHand;
    for (int r = 0; r < stocked.recordCount(); ++r)
        onHand[{stocked.textAt(r, QStringLiteral("ItemID")), stocked.textAt(r, QStringLiteral("LocationID"))}] =
            stocked.valueAt(r, QStringLiteral("OnHand")).toDouble();
    for (const auto& [row, quantity] : rows) {
        const auto found = onHand.find(row);
        if (found == onHand.end())
            throw suite::db::DbError(QStringLiteral("Item %1 is not stocked at location %2.").arg(row.first, row.second));
        // The exact opposite of the guard in movedRows; the two limits have to change together, or
        // a refused move would not be recognised as a shortage.
        if (keepOnHand && quantity < 0 && found->second + quantity <= -0.0000005)
            throw StockShortage(row.first, row.second, found->second);
    }
    // Reached when each row exists and now holds enough, for example when a return was booked
    // between the refused statement and this query.
    throw suite::db::DbError(QStringLiteral("The stock on hand changed while it was moved."));
}

} // namespace Sorvanel
