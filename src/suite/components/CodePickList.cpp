/*
 * Shows a modal search box over a table and hands back the first column of the chosen row. Each
 * edit of the box runs the caller's finder again and refills the table, with the first row made
 * current. Enter, a double click and OK all end in choose, which stores the code and accepts the
 * dialog. An event filter on both widgets lets the user move through the list while the cursor
 * stays in the box. The static pick wraps the whole run and gives an empty string on cancel.
 */
#include "suite/components/CodePickList.h"
#include "suite/ui/Dialogs.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace suite::components {

CodePickList::CodePickList(const QString& objectName, const QString& caption, const QStringList& titles, Finder find,
                           const QString& text, QWidget* parent)
    : QDialog(parent), m_find(std::move(find))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    resize(560, 380);
    auto* layout = new QVBoxLayout(this);
    m_search = new QLineEdit(text, this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->setAccessibleName(QStringLiteral("Search"));
    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("lvwList"));
    m_list->setColumnCount(int(titles.size()));
    m_list->setHorizontalHeaderLabels(titles);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(m_search);
    layout->addWidget(m_list);
    layout->addWidget(buttons);

    // textEdited reports typing only, so setting the box's text from code does not run the finder.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) { fill(t); });
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose(row); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { choose(m_list->currentRow()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_search->installEventFilter(this);
    m_list->installEventFilter(this);
    // The finder already runs here, inside the constructor, so it must be callable, and whatever
    // it refers to must outlive the dialog.
    fill(text);
}

void CodePickList::fill(const QString& text)
{
    const QVector<QStringList> rows = m_find(text.trimmed());
    m_list->setRowCount(int(rows.size()));
    // Cells beyond the number of titles are dropped. The table owns the items and deletes those it
    // replaces.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < m_list->columnCount(); ++c)
            m_list->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    m_list->resizeColumnsToContents();
    // With a current row in place, Enter accepts the best match at once. An empty result leaves no
    // current row, and choose then does nothing.
    if (!rows.isEmpty())
        m_list->setCurrentCell(0, 0);
}

void CodePickList::choose(int row)
{
    // currentRow() is -1 when the table is empty; the dialog then stays open instead of closing
    // without a code.
    if (row < 0 || row >= m_list->rowCount() || !m_list->item(row, 0))
        return;
    m_chosen = m_list->item(row, 0)->text();
    accept();
}

bool CodePickList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            choose(m_list->currentRow());
            // Consuming the key keeps the dialog's default button from handling the same key press
            // again.
            return true;
        }
        if (watched == m_search && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            // Moves the current row from within the search box. Up on row 0 gives -1 and is
            // ignored, but the key is still consumed. Arrows pressed in the table keep its own
            // handling.
            const int row = m_list->currentRow() + (key->key() == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < m_list->rowCount())
                m_list->setCurrentCell(row, 0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString CodePickList::pick(const QString& objectName, const QString& caption, const QStringList& titles, Finder find,
                           const QString& text, QWidget* parent)
{
    CodePickList dialog(objectName, caption, titles, std::move(find), text, parent);
    // The dialog lives on the stack, so the code is copied out before it goes.
    if (suite::ui::execModal(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.chosenCode();
}

} // namespace suite::components
