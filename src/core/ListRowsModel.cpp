/*
 * Presents a shared, read-only ListRows to a Qt view, with some leading columns placed before the
 * result's own. bind() and clear() swap the contents inside a model reset, and the other methods
 * answer from what they left. Model columns count the leading ones, while text(), the headings and
 * the alignments count from the first result column.
 */
#include "core/ListRowsModel.h"

namespace dietary {

ListRowsModel::ListRowsModel(int leadingColumns, QObject* parent) : QAbstractTableModel(parent), m_leadingColumns(leadingColumns) {}

void ListRowsModel::bind(std::shared_ptr<const ListRows> rows, const QStringList& headings)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_headings = headings;
    // A result without records still shows one blank row.
    m_blankRows = 1;
    endResetModel();
}

void ListRowsModel::clear(const QStringList& headings, int blankRows)
{
    beginResetModel();
    m_rows.reset();
    m_headings = headings;
    m_blankRows = blankRows;
    endResetModel();
}

void ListRowsModel::setHeadingAlignments(const QList<Qt::Alignment>& alignments)
{
    m_alignments = alignments;
    // With no columns the last section would be -1, an invalid range to announce.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString ListRowsModel::text(int row, int column) const
{
    if (!m_rows || row < 0 || row >= m_rows->recordCount() || column < 0 || column >= m_rows->columnNames().size())
        return {};
    return m_rows->text(row, column);
}

int ListRowsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return boundRows() > 0 ? boundRows() : m_blankRows;
}

int ListRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_leadingColumns + int(m_headings.size());
}

QVariant ListRowsModel::data(const QModelIndex& index, int role) const
{
    // Leading columns and blank rows have no text here. With one leading column, model column 3
    // reads result column 2.
    if (role != Qt::DisplayRole || index.column() < m_leadingColumns || index.row() >= boundRows())
        return {};
    return text(index.row(), index.column() - m_leadingColumns);
}

QVariant ListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return {};
    const int column = section - m_leadingColumns;
    if (role == Qt::TextAlignmentRole && column >= 0 && column < m_alignments.size())
        return QVariant(m_alignments.at(column).toInt());
    if (role != Qt::DisplayRole)
        return {};
    // A leading column gets an empty title instead of a section number.
    return column >= 0 && column < m_headings.size() ? QVariant(m_headings.at(column)) : QVariant(QString());
}

} // namespace dietary
