#include "assessment/StatusList.h"
#include "suite/db/Connection.h"

using suite::db::RowView;

namespace charges {

namespace {

// The text slot of each column, in column order; -1 for the numbers.
constexpr std::array<int, StatusList::ColumnCount> kTextSlot{0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 8, -1};

} // namespace

StatusList StatusList::read(suite::db::Connection& c, const QString& sql, const QVariantList& params)
{
    StatusList list;
    list.m_columns = c.readRows(sql, params, [&](const RowView& row) { list.append(row); });
    list.m_texts.squeeze();
    return list;
}

void StatusList::append(const RowView& row)
{
    Line line;
    line.textStart = m_texts.size();
    for (int column = 0; column < ColumnCount; ++column) {
        if (row.isNull(column)) {
            line.nulls |= quint16(1u << column);
        } else if (column == Qty) {
            line.quantity = row.number(column);
        } else if (column == Amount) {
            line.amount = row.number(column);
        } else if (column == EntryID) {
            line.entryId = row.integer(column);
        } else if (column != TransDate || !row.dateTime(column, line.day, line.time)) {
            m_texts.append(row.utf8(column));
        }
        if (kTextSlot[column] >= 0)
            line.textEnds[kTextSlot[column]] = qint32(m_texts.size() - line.textStart);
    }
    m_lines.push_back(line);
}

QString StatusList::text(int row, int column) const
{
    if (row < 0 || row >= m_lines.size() || column < 0 || column >= ColumnCount)
        return {};
    const Line& line = m_lines[row];
    if (line.nulls & (1u << column))
        return {};
    switch (column) {
    case Qty:
        return QString::number(line.quantity, 'g', 15);
    case Amount:
        return QString::number(line.amount, 'f', 2);
    case EntryID:
        return QString::number(line.entryId);
    case TransDate:
        if (line.day.isValid())
            return suite::db::RecordSet::displayText(QDateTime(line.day, line.time));
        break;
    default:
        break;
    }
    const int slot = kTextSlot[column];
    const qint32 start = slot == 0 ? 0 : line.textEnds[slot - 1];
    return QString::fromUtf8(m_texts.constData() + line.textStart + start, line.textEnds[slot] - start);
}

QString StatusList::textAt(int row, const QString& column) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return text(row, i);
    return {};
}

} // namespace charges
