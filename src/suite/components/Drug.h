#pragma once
#include "suite/db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <stdexcept>
#include <vector>

namespace Sorvanel {

// One stock-card line, by the names of what the charge and the cancellation
// pass to the component; the positions the component does not read (the
// fixed 0, "", 1 and 0 of positions 7, 10, 11, 13, 15 and 26, and those left
// out) keep its defaults.
struct StockCardEntry {
    QString hospNum;            // 1
    QString idNum;              // 2
    QString itemCode;           // 3
    QDateTime transDate;        // 4; none: the server's time of the save
    QString refNum;             // 5, the charge slip
    double quantity = 0;        // 6
    double amount = 0;          // 8
    QString employeeCode;       // 9
    QString location;           // 12, the stock location
    QString room;               // 14
    QString stockCardRevenueId; // 16 and 17
    bool giveBack = false;      // 19: the transaction code "C" returns the quantity to stock
    QString patientType;        // 22
    // The department the line was charged in: the patient's charge line is
    // listed under it, the stock card under the stock-card revenue code.
    QString chargeDepartment;
};

// One drug or supply of the stock master, found by its code.
class clsDrugItem {
public:
    struct Inventory {
        double SellingPriceIn = 0; // selling price
        QString SellingPriceOut;   // the same as plain number text (150, 172.5)
        double StockOnHand = 0;    // on hand at the item's stock location
    };

    // True when an item with that code exists; it becomes the current item.
    // Otherwise the fields are emptied.
    bool SearchDrug(const QString& code);
    // True when the item exists at `location` (which becomes LocationID); the
    // second form also takes the admission, which the stand-in does not need.
    bool SearchDrug(const QString& code, const QString& location);
    bool SearchDrug(const QString& code, const QString& location, const QVariant& omitted, const QString& admission);

    // A move of stock on hand (negative takes out).
    struct StockMove {
        QString item, location;
        double quantity = 0;
    };
    // Appends one stock-card line and moves its stock on hand: an issue to
    // a patient takes the quantity out, a return ("C") puts it back. The
    // patient's charge line is booked with it, on the same connection, so it
    // joins the caller's transaction.
    void AppendStockCard(const StockCardEntry& entry);
    // Appends the lines of one save without moving their stock on hand: the
    // patients' charge lines, in the given order, in one statement
    // (BookCharges) and the stock-card lines in another
    // (AppendStockCardLines). A save whose stocked lines lie between others
    // books each run of them where it stands and appends all their
    // stock-card lines at once. The caller moves the stock, through
    // MoveStock with stockMoves(entries), at the point of its save where
    // holding the stock rows costs other workstations least.
    void AppendStockCard(const QList<StockCardEntry>& entries);
    void BookCharges(const QList<StockCardEntry>& entries);
    void AppendStockCardLines(const QList<StockCardEntry>& entries);
    // The moves of stock on hand that `entries` stand for, one per line.
    static std::vector<StockMove> stockMoves(const QList<StockCardEntry>& entries);
    // Makes the moves, summed per item and location, in one statement. With
    // `keepOnHand`, a move that would take more than is on hand is refused
    // (StockShortage) by the same statement that moves the rest, so two
    // workstations taking the last unit cannot both have it. On a server the
    // rows are locked in the order of item and location, so two saves moving
    // the same items never wait on each other in a circle.
    void MoveStock(const std::vector<StockMove>& moves, bool keepOnHand = false);
    // On a server: the same moves as one statement to send with others, the
    // caller's transaction's last; it fails (isStockNotMoved) when a row is
    // left out, so nothing after it commits. explainStockNotMoved() then
    // tells why, as MoveStock would: StockShortage or DbError.
    static suite::db::Statement moveStockOrFail(const std::vector<StockMove>& moves, bool keepOnHand);
    static bool isStockNotMoved(const suite::db::DbError& failure);
    void explainStockNotMoved(const std::vector<StockMove>& moves, bool keepOnHand);

    bool Status = false; // true: the item is inactive
    QString DrugCode;
    QString DrugName;
    Inventory Invent;
    QString LocationID = QStringLiteral("20"); // where StockOnHand is counted

    suite::db::ConnectionPtr connection;
};

using StockMove = clsDrugItem::StockMove;

// A move refused because the item has less on hand than it takes.
class StockShortage : public std::runtime_error {
public:
    StockShortage(const QString& item, const QString& location, double onHand)
        : std::runtime_error("not enough stock"), item(item), location(location), onHand(onHand) {}
    QString item, location;
    double onHand = 0;
};

// The suite's drug component: drugs and supplies with their prices and stock.
class clsDrug {
public:
    bool InitConnect(const QString& connectionString);
    suite::db::ConnectionPtr connection() const { return Drug.connection; }
    void useConnection(const suite::db::ConnectionPtr& c) { Drug.connection = c; }

    clsDrugItem Drug;
};

} // namespace Sorvanel
