/*
 * Turns what was typed into an entry box into the code of a drug or supply. ShowList accepts an
 * exact code at once and otherwise opens the pick list, which calls find for its rows; LocationID
 * decides whose stock on hand they show.
 */
#include "suite/components/ListDrugs.h"
#include "suite/components/CodePickList.h"
#include "suite/components/SuiteComponents.h"
#include "suite/db/RecordSet.h"

#include <QLineEdit>

namespace Quentari {

bool clsListDrugs::InitConnection(const QString& connectionString)
{
    m_connection = suite::components::findOpenConnection(connectionString);
    return m_connection != nullptr;
}

QVector<QStringList> clsListDrugs::find(const QString& text) const
{
    if (!m_connection)
        throw suite::db::DbError(QStringLiteral("The drug list has no database connection."));
    // A "%" or "_" typed by the user is escaped and stands for itself; only the "%" added here is
    // a wildcard. Empty text lists the first 200 items by name.
    const QString prefix = suite::db::Connection::escapeLike(text.trimmed()) + QLatin1Char('%');
    // As the location is a condition of the join, items without stock there are listed too, with 0
    // on hand.
    const auto rs = m_connection->query(
        QStringLiteral("SELECT m.ItemID, m.ItemName, COALESCE(i.OnHand, 0) AS OnHand "
                       "FROM INVENTORY..tbInvMaster m "
                       "LEFT JOIN INVENTORY..tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = ? "
                       "WHERE UPPER(m.ItemID) LIKE UPPER(?) ESCAPE '\\' OR UPPER(m.ItemName) LIKE UPPER(?) ESCAPE '\\' "
                       "ORDER BY m.ItemName, m.ItemID LIMIT 200"),
        {LocationID, prefix, prefix});
    QVector<QStringList> rows;
    rows.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r)
        rows.push_back({rs.textAt(r, QStringLiteral("ItemID")), rs.textAt(r, QStringLiteral("ItemName")),
                        suite::db::RecordSet::displayText(rs.valueAt(r, QStringLiteral("OnHand")))});
    return rows;
}

QString clsListDrugs::ShowList(QLineEdit* entry, bool)
{
    const QString text = entry ? entry->text().trimmed() : QString();
    if (m_connection && !text.isEmpty()) {
        const auto exact = m_connection->query(
            QStringLiteral("SELECT ItemID FROM INVENTORY..tbInvMaster WHERE UPPER(ItemID) = UPPER(?)"), {text});
        // Returns the code as stored, so "ab1" comes back as "AB1" if that is how the master has
        // it. If several codes differ only in case, the user has to choose from the list.
        if (exact.recordCount() == 1)
            return exact.text(QStringLiteral("ItemID"));
    }
    // Without a connection the exact search above is skipped, and find throws as soon as the list
    // asks for rows.
    return suite::components::CodePickList::pick(
        QStringLiteral("frmListDrugs"), QStringLiteral("List of Drugs and Supplies"),
        {QStringLiteral("Code"), QStringLiteral("Item Description"), QStringLiteral("On Hand")},
        [this](const QString& t) { return find(t); }, text, entry ? entry->window() : nullptr);
}

QString clsListDrugs::ShowList(QLineEdit* entry, bool showAll, const QString& location)
{
    // The location stays set after the call, so a later ShowList without one uses it too.
    LocationID = location.trimmed();
    return ShowList(entry, showAll);
}

} // namespace Quentari
