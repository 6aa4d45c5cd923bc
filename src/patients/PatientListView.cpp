/*
 * Shows the patient rows as a flat, read-only list with one selectable row and turns mouse and
 * keyboard input into signals. Mouse, keys and selectRow all work through the same selection
 * model, whose changes end in selectionChanged and are announced from there. Tool tips appear only
 * over cells whose text does not fit, and measured text widths are kept for sizing columns.
 */
#include "patients/PatientListView.h"

#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <QKeyEvent>
#include <QMouseEvent>

PatientListView::PatientListView(QWidget* parent) : QTreeView(parent), m_rows(new PatientListModel(this))
{
    setModel(m_rows);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // With uniform heights the view need not measure each row, which keeps long lists quick.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    // This policy makes sure that right-button presses reach mousePressEvent, which selects the
    // row and reports them.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

QString PatientListView::cutTextAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() && isCut(index) ? index.data(Qt::DisplayRole).toString() : QString();
}

bool PatientListView::isCut(const QModelIndex& index) const
{
    // The room the delegate leaves for the text: the column less its margins
    // and, in a cell with a picture, the picture.
    int room = columnWidth(index.column()) - 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    if (!index.data(Qt::DecorationRole).isNull())
        room -= (iconSize().isValid() ? iconSize().width() : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this))
                + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // For example, a column of 100 pixels with a focus margin of 2 and no picture leaves 100 - 2 *
    // 3 = 94, so a text 95 wide is cut.
    return fontMetrics().horizontalAdvance(index.data(Qt::DisplayRole).toString()) > room;
}

int PatientListView::textWidth(const QString& text) const
{
    // Kept for a few loads' longest texts, then started again.
    if (m_widthsFont != font() || m_widths.size() > 4096) {
        // Widths hold only for the font they were measured in, so a new font drops them all.
        m_widths.clear();
        m_widthsFont = font();
    }
    const auto known = m_widths.constFind(text);
    if (known != m_widths.constEnd())
        return *known;
    const int width = fontMetrics().horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}

bool PatientListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = cutTextAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(indexAt(help->pos())));
        // Handled here in both cases, so the base view adds no tip of its own.
        return true;
    }
    return QTreeView::viewportEvent(event);
}

void PatientListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    // The row under the pointer becomes the selected and current row before
    // anything acts on "the selected patient".
    const QModelIndex under = indexAt(event->position().toPoint());
    // A press below the last row leaves the selection as it is and is reported with onRow false.
    if (under.isValid())
        selectRow(under.row());
    event->accept();
    emit rightButtonDown(event->position().toPoint(), under.isValid());
}

void PatientListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    // Sent for a left release anywhere in the view, so a listener has to ask selectedRow before it
    // uses a row.
    if (event->button() == Qt::LeftButton)
        emit picked();
}

void PatientListView::keyPressEvent(QKeyEvent* event)
{
    // The state before the key is compared with the state after it. Down from row 3 to row 4
    // reports a pick, and so does a key that selects the current row when it was not selected;
    // Down on the last, already selected row reports nothing.
    const int before = currentIndex().row();
    const bool wasSelected = before >= 0 && selectedRow() == before;
    QTreeView::keyPressEvent(event);
    const int after = currentIndex().row();
    if (after >= 0 && (after != before || (!wasSelected && selectedRow() == after)))
        emit picked();
}

int PatientListView::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void PatientListView::selectRow(int row)
{
    // A row outside the list, -1 included, clears both the selection and the current cell; frmList
    // drops its picked patient this way.
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = m_rows->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void PatientListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The base class updates the view first; the signal then goes out for changes made by the user
    // and by code alike.
    QTreeView::selectionChanged(selected, deselected);
    emit selectedRowChanged();
}
