#pragma once
// The revenue (department) code of a charge row. Each charge window holds
// its own instance. A code that matches exactly one row is taken at once;
// otherwise the pick list offers the candidates, and a code without any
// candidate is refused with "Item does not exists.". Runs on
// dietary::dbSearchConnection; database errors propagate to the window.
#include "lookups/LookupCommand.h"
#include "suite/db/RecordSet.h"

namespace dietary {
// The code under validation; the picked code after a pick.
inline QString strRevenueCriteria;
} // namespace dietary


class clsRevenueCode {
public:
    bool ValidateRevenue(const QString& RevenueID);

    QString RevenueID() const { return m_revenueID; }
    QString Revenue() const { return m_revenue; }
    QString WithItems() const { return m_withItems; }
    bool SearchInventory() const { return m_searchInventory; }
    QString LocationID() const { return m_locationID; }

private:
    void load(const suite::db::RecordSet& rs);

    QString m_revenueID;
    QString m_revenue;
    QString m_withItems;
    bool m_searchInventory = false;
    QString m_locationID;
};
