/*
 * Shows a procedure's rows in a read-only table where one whole row can be selected. prepare
 * stores the column widths, and bind swaps in new rows and applies the same widths again. Row and
 * cell lookups go to the model, with the grid's column numbers shifted by one.
 */
#include "assessment/AssessmentListGrid.h"
#include "suite/ui/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>

AssessmentListGrid::AssessmentListGrid(QWidget* parent) : QTableView(parent), m_model(new dietary::ListRowsModel(1, this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
}

void AssessmentListGrid::prepare(const QStringList& headings, const QList<int>& widthsTwips)
{
    m_widths = widthsTwips;
    m_model->clear(headings);
    applyWidths();
}

void AssessmentListGrid::bind(std::shared_ptr<const dietary::ListRows> rows)
{
    // The headings are read before rows is moved away; a null pointer gives no headings.
    const QStringList headings = rows ? rows->columnNames() : QStringList();
    m_model->bind(std::move(rows), headings);
    applyWidths();
}

void AssessmentListGrid::applyWidths()
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Columns beyond the given widths get 1000 twips. With widths {0, 1500} and three columns,
        // column 0 is hidden, column 1 gets 1500 and column 2 gets 1000.
        const int twips = c < m_widths.size() ? m_widths.at(c) : 1000;
        setColumnHidden(c, twips == 0);
        if (twips > 0)
            setColumnWidth(c, suite::ui::twipsToPixels(twips));
    }
}

int AssessmentListGrid::selectedRow() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList{};
    if (rows.isEmpty())
        return -1;
    const int row = rows.first().row();
    // In an empty grid the blank row is row 0 while boundRows() is 0, so selecting it gives -1.
    return row < m_model->boundRows() ? row : -1;
}

QString AssessmentListGrid::cell(int row, int column) const
{
    // Column 0 is the fixed one, so grid column 1 reads result column 0.
    return m_model->text(row, column - 1);
}

void AssessmentListGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter is consumed here, so the table does not act on it as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    QTableView::keyPressEvent(event);
}
