#include "assessment/AssessmentListGrid.h"
#include "suite/ui/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>

using suite::db::RecordSet;

void AssessmentListModel::bind(const RecordSet& rs)
{
    beginResetModel();
    m_rows = rs;
    m_headings = rs.columnNames();
    endResetModel();
}

void AssessmentListModel::clearToBlank(const QStringList& headings)
{
    beginResetModel();
    m_rows = RecordSet();
    m_headings = headings;
    endResetModel();
}

int AssessmentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(1, m_rows.recordCount());
}

int AssessmentListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + int(std::max(m_headings.size(), qsizetype(m_rows.fieldCount())));
}

QVariant AssessmentListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || index.column() == 0 || index.row() >= m_rows.recordCount()
        || index.column() > m_rows.fieldCount())
        return {};
    return RecordSet::displayText(m_rows.valueAt(index.row(), index.column() - 1));
}

QVariant AssessmentListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return {};
    return section >= 1 && section <= m_headings.size() ? QVariant(m_headings.at(section - 1)) : QVariant(QString());
}

AssessmentListGrid::AssessmentListGrid(QWidget* parent) : QTableView(parent), m_model(new AssessmentListModel(this))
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
    m_model->clearToBlank(headings);
    applyWidths();
}

void AssessmentListGrid::bind(const RecordSet& rs)
{
    m_model->bind(rs);
    applyWidths();
}

void AssessmentListGrid::applyWidths()
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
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
    return row < m_model->rows().recordCount() ? row : -1;
}

QString AssessmentListGrid::cell(int row, int column) const
{
    const RecordSet& rs = m_model->rows();
    if (row < 0 || row >= rs.recordCount() || column < 1 || column > rs.fieldCount())
        return {};
    return RecordSet::displayText(rs.valueAt(row, column - 1));
}

void AssessmentListGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    QTableView::keyPressEvent(event);
}
