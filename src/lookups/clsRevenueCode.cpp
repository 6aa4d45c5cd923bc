/*
 * Turns a typed revenue code into a loaded record. One exact match loads at once; otherwise a
 * count decides between a refusal message and a pick list, and the picked code is read again. The
 * fields change only in load, so an unsuccessful validation keeps the previous record.
 */
#include "lookups/clsRevenueCode.h"
#include "core/Program.h"
#include "lookups/CodePick.h"
#include "suite/ui/Dialogs.h"

namespace {
LookupCommand revenueSearch(SearchModes mode, const QString& text)
{
    return LookupCommand::code(station::spDiet_SearchRevenue, mode, text);
}

suite::db::RecordSet recordMode(const QString& code)
{
    return revenueSearch(SearchModes::smRecord, code).run(lookups::requireConnection(dietary::session().dbSearchConnection));
}
} // namespace

bool clsRevenueCode::ValidateRevenue(const QString& RevenueID)
{
    dietary::strRevenueCriteria = RevenueID;
    suite::db::RecordSet rs = recordMode(RevenueID);
    // Several rows are no match either: with 3 rows the count and the pick list follow instead of
    // loading the first.
    if (rs.recordCount() != 1) {
        if (lookups::candidateCount(revenueSearch(SearchModes::smCount, RevenueID)) <= 0) {
            suite::ui::message(QStringLiteral("Item does not exists."), QMessageBox::Ok, QString(), QMessageBox::Warning);
            return false;
        }
        QString picked;
        if (!lookups::pickCode(QStringLiteral("Revenue Codes"), RevenueID,
                               revenueSearch(SearchModes::smList, CriteriaPlaceholder), false,
                               picked))
            return false;
        // Replaces the typed code, and stays so even if the read below finds no row.
        dietary::strRevenueCriteria = picked;
        rs = recordMode(picked);
        // A picked code that has vanished since it was listed is not found.
        if (rs.isEmpty())
            return false;
    }
    load(rs);
    return true;
}

void clsRevenueCode::load(const suite::db::RecordSet& rs)
{
    m_revenueID = rs.textAt(0, QStringLiteral("RevenueID"));
    m_revenue = rs.textAt(0, QStringLiteral("Revenue"));
    m_withItems = rs.textAt(0, QStringLiteral("WithItems"));
    m_searchInventory = rs.flag(QStringLiteral("SearchInventory"));
    m_locationID = rs.textAt(0, QStringLiteral("LocationID"));
}
