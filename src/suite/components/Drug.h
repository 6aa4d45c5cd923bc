#pragma once
#include "suite/db/Connection.h"

#include <QString>

namespace Sorvanel {

// One drug or supply of the stock master, found by its code.
class clsDrugItem {
public:
    struct Inventory {
        double SellingPriceIn = 0; // selling price
        double StockOnHand = 0;    // on hand at the item's stock location
    };

    // True when an item with that code exists; it becomes the current item.
    // Otherwise the fields are emptied.
    bool SearchDrug(const QString& code);

    bool Status = false; // true: the item is inactive
    QString DrugCode;
    QString DrugName;
    Inventory Invent;
    QString LocationID = QStringLiteral("20"); // where StockOnHand is counted

    suite::db::ConnectionPtr connection;
};

// The suite's drug component: drugs and supplies with their prices and stock.
class clsDrug {
public:
    bool InitConnect(const QString& connectionString);
    suite::db::ConnectionPtr connection() const { return Drug.connection; }

    clsDrugItem Drug;
};

} // namespace Sorvanel
