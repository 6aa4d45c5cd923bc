#include "assessment/AssessmentListGrid.h"
#include "suite/ui/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>

void AssessmentListModel::bind(std::shared_ptr<const ListRows> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_headings = m_rows ? m_rows->columnNames() : QStringList();
    endResetModel();
}

void AssessmentListModel::clearToBlank(const QStringList& headings)
{
    beginResetModel();
    m_rows.reset();
    m_headings = headings;
    endResetModel();
}

QString AssessmentListModel::text(int row, int column) const
{
    if (!m_rows || row < 0 || row >= m_rows->recordCount() || column < 0 || column >= m_rows->columnNames().size())
        return {};
    return m_rows->text(row, column);
}

int AssessmentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(1, boundRows());
}

int AssessmentListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + int(m_headings.size());
}

QVariant AssessmentListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || index.column() == 0 || index.row() >= boundRows())
        return {};
    return text(index.row(), index.column() - 1);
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

void AssessmentListGrid::bind(std::shared_ptr<const ListRows> rows)
{
    m_model->bind(std::move(rows));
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
    return row < m_model->boundRows() ? row : -1;
}

QString AssessmentListGrid::cell(int row, int column) const
{
    return m_model->text(row, column - 1);
}

void AssessmentListGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    QTableView::keyPressEvent(event);
}
