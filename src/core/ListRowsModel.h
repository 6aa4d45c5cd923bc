#pragma once
// A grid's model over list rows as they were read: grid column
// `leadingColumns + n` holds result column n, and a cell's text is made only
// when the cell is drawn, so a list of tens of thousands of rows shows at once
// without a copy of its rows. With no rows bound the grid shows blank rows.
#include "core/ListRows.h"

#include <QAbstractTableModel>
#include <QList>
#include <memory>

namespace dietary {

class ListRowsModel : public QAbstractTableModel {
public:
    // `leadingColumns` empty grid columns come before the first result column
    // (a grid's fixed column).
    explicit ListRowsModel(int leadingColumns, QObject* parent = nullptr);

    // Shows `rows` under `headings` (one per result column); an empty list
    // shows one blank row.
    void bind(std::shared_ptr<const ListRows> rows, const QStringList& headings);
    // Shows `blankRows` blank rows under `headings`.
    void clear(const QStringList& headings, int blankRows = 1);
    // How each heading (result column order) is aligned; the header's own
    // alignment for a heading without one.
    void setHeadingAlignments(const QList<Qt::Alignment>& alignments);

    // Rows bound (0 for the blank rows of an empty grid).
    int boundRows() const { return m_rows ? m_rows->recordCount() : 0; }
    // The text of result column `column` (0-based) of a bound row; "" out of range.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int m_leadingColumns;
    std::shared_ptr<const ListRows> m_rows;
    QStringList m_headings; // of the result columns
    QList<Qt::Alignment> m_alignments;
    int m_blankRows = 1;
};

} // namespace dietary
