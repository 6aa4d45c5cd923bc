/*
 * Builds a fixed-size dialog around one tree list whose names, sizes and columns come from a
 * Design, and fills it before the constructor returns. The load runs the design's procedure on the
 * main connection and turns each record into one top-level item. A DbError is reported inside the
 * load, so the constructor still completes, with an empty list.
 */
#include "patients/AdmissionListDialog.h"
#include "patients/PatientListQueries.h"
#include "core/AppErrors.h"
#include "core/Program.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

AdmissionListDialog::AdmissionListDialog(const Design& design, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_design(design)
{
    setObjectName(design.formName);
    setWindowTitle(design.caption);
    setFixedSize(design.windowSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* frame = new QGroupBox(design.frameCaption, this);
    frame->setObjectName(QStringLiteral("Frame1"));
    layout->addWidget(frame);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(4, 4, 4, 4);

    m_list = new QTreeWidget(frame);
    m_list->setObjectName(design.listName);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMinimumSize(QSize(100, 60));
    m_list->resize(design.listSize);
    QStringList headers;
    for (const Column& c : design.columns)
        headers << c.header;
    m_list->setHeaderLabels(headers);
    for (int i = 0; i < design.columns.size(); ++i)
        m_list->setColumnWidth(i, design.columns[i].width);
    inner->addWidget(m_list);

    // Must come last: the load writes into m_list and reads m_design.
    loadRows();
}

// Counts the tree's items, so an empty result and a failed load both give 0.
int AdmissionListDialog::rowCount() const { return m_list->topLevelItemCount(); }

void AdmissionListDialog::loadRows()
{
    // Qt stacks override cursors, so this needs the matching restore below, which is also reached
    // after a DbError.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list->clear();
    try {
        const suite::db::RecordSet rs = patients::queries::admissionList(dietary::mainConnection(), m_design.procedure);
        // A column that cannot be read leaves its cells empty; filling goes on.
        QList<int> source;
        // Looks each field up once instead of per cell. With source {0, -1, 2}, columns 0 and 2
        // are filled and column 1 stays blank.
        for (const Column& c : m_design.columns)
            source << rs.indexOf(c.field);
        // Items are made without a parent and handed over in one call, which gives the tree
        // ownership and spares it an update per row.
        QList<QTreeWidgetItem*> items;
        items.reserve(rs.recordCount());
        for (int r = 0; r < rs.recordCount(); ++r) {
            auto* item = new QTreeWidgetItem;
            for (int c = 0; c < source.size(); ++c)
                if (source[c] >= 0)
                    item->setText(c, suite::db::RecordSet::displayText(rs.valueAt(r, source[c])));
            items << item;
        }
        m_list->addTopLevelItems(items);
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), m_design.formName + QStringLiteral(".Form_Load"), 20);
    }
    QApplication::restoreOverrideCursor();
}
