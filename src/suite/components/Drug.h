#pragma once
#include "suite/db/Connection.h"

#include <QString>
#include <QVariant>
#include <array>
#include <stdexcept>
#include <vector>

namespace Sorvanel {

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

    // Appends one stock-card line and moves the stock on hand: an issue to a
    // patient takes the quantity out; the transaction code "C" at position 19
    // returns it. The patient's charge line is booked with it, on the same
    // connection, so it joins the caller's transaction. The 26 positional
    // arguments: a null QVariant is one left out.
    using StockCardArgs = std::array<QVariant, 26>;
    // A move of stock on hand kept back by the caller (negative takes out).
    struct StockMove {
        QString item, location;
        double quantity = 0;
    };
    // The patient's charge line is booked under `chargeDepartment`, the
    // department the line was charged in; the stock card keeps the stock-card
    // revenue code of position 16. With `deferred`, the move of stock on hand
    // is added there instead of made: a save of many lines makes its moves
    // last, through MoveStock, so that the stock rows stay locked for the
    // shortest time.
    void AppendStockCard(const StockCardArgs& args, const QString& chargeDepartment,
                         std::vector<StockMove>* deferred = nullptr);
    // Makes the moves, each item and location once and in that order, so two
    // saves moving the same items never wait on each other in a circle. With
    // `keepOnHand`, a move that would take more than is on hand is refused
    // (StockShortage) in the same statement that moves it, so two
    // workstations taking the last unit cannot both have it.
    void MoveStock(const std::vector<StockMove>& moves, bool keepOnHand = false);

    bool Status = false; // true: the item is inactive
    QString DrugCode;
    QString DrugName;
    Inventory Invent;
    QString LocationID = QStringLiteral("20"); // where StockOnHand is counted

    suite::db::ConnectionPtr connection;
};

using StockCardArgs = clsDrugItem::StockCardArgs;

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
