/*
 * Lays one line edit over the current cell of a table and drives it as a charge-entry grid. Typing
 * is copied into the cell at once, while the text it had on opening is kept so that leaving
 * without acceptance can put it back. Enter passes to the policy, which can call commonStep to
 * validate the code or move on. Moves made by the code are silent, so they must be followed by
 * placeEntry for the box to appear; moves made by the user go through currentCellChanged, which
 * restores and reopens.
 */
#include "core/ChargeEntryGrid.h"
#include "core/ChargeDepartments.h"

#include "suite/ui/Twips.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace charges {

bool ChargeGridPolicy::passOver(ChargeEntryGrid&, int, int) { return false; }
bool ChargeGridPolicy::leavesRow(ChargeEntryGrid&, int) { return false; }
QChar ChargeGridPolicy::filterChar(ChargeEntryGrid&, int, QChar ch) { return ch; }
bool ChargeGridPolicy::otherKey(ChargeEntryGrid&, int) { return false; }
void ChargeGridPolicy::gotFocus(ChargeEntryGrid&) {}

// For a kind not listed the empty string makes keyPressed refuse the character; kfNone and kfUpper
// are handled there without asking for a set.
QString ChargeGridPolicy::filterCharacters(int kind) const
{
    switch (kind) {
    case kfSigned:
        return QStringLiteral("1234567890.+-");
    case kfUnsigned:
        return QStringLiteral("1234567890.+");
    case kfQuantity:
        return QStringLiteral("1234567890.+/");
    default:
        return QString();
    }
}

ChargeEntryGrid::ChargeEntryGrid(QTableWidget* grdTable, QLineEdit* txtEntry, ChargeGridPolicy& policy, QObject* parent)
    : QObject(parent), m_table(grdTable), m_entry(txtEntry), m_policy(policy)
{
    m_entry->hide();
    m_entry->setFrame(false);
    m_entry->setStyleSheet(QStringLiteral("background: cyan;"));
    m_entry->installEventFilter(this);
    m_table->installEventFilter(this);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    // The cell follows the entry box as it is typed.
    connect(m_entry, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_entry->isHidden() && row() >= 1)
            setText(row(), col(), t);
    });
    connect(m_table, &QTableWidget::currentCellChanged, this, &ChargeEntryGrid::currentCellChanged);
    // A click on the cell that is already current raises no currentCellChanged, so this is what
    // reopens the box after Escape.
    connect(m_table, &QTableWidget::cellClicked, this, [this](int, int) { placeEntry(); });
}

void ChargeEntryGrid::InitGrid()
{
    const QVector<ChargeGridColumn> cols = m_policy.columns();
    hideEntry();
    // Clearing and rebuilding the table shifts the current cell; the flag keeps currentCellChanged
    // from opening the box on a half-built grid.
    m_moving = true;
    m_table->clear();
    m_table->setColumnCount(int(cols.size()));
    m_table->setRowCount(1);
    QStringList headers;
    lockedCols.clear();
    validateCols.clear();
    keyFilter.clear();
    for (int c = 0; c < cols.size(); ++c) {
        headers << cols[c].header;
        // The fixed column is locked whatever the policy says, and below a width of 0 hides a
        // column while its cells still hold text.
        lockedCols << (c == colFixed || cols[c].locked);
        validateCols << cols[c].validate;
        keyFilter << cols[c].keyFilter;
        m_table->setColumnWidth(c, suite::ui::twipsToPixels(cols[c].widthTwips));
        m_table->setColumnHidden(c, cols[c].widthTwips == 0);
    }
    m_table->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < cols.size(); ++c)
        m_table->setItem(0, c, new QTableWidgetItem());
    m_table->setCurrentCell(0, colDepartment);
    m_moving = false;
    m_openRow = m_openCol = -1;
}

// Grid rows count from 1, with the header as row 0, while the table counts from 0. Three table
// rows give Rows() 4 and valid rows 1 to 3; with no current cell, row() is 0.
int ChargeEntryGrid::Rows() const { return m_table->rowCount() + 1; }
int ChargeEntryGrid::row() const { return m_table->currentRow() + 1; }
int ChargeEntryGrid::col() const { return m_table->currentColumn(); }

// Moves without restoring the cell left behind or opening the box on the new one; the caller does
// what is needed of both.
void ChargeEntryGrid::setCurrentCell(int row, int column)
{
    m_moving = true;
    m_table->setCurrentCell(row - 1, column);
    m_moving = false;
}

QString ChargeEntryGrid::text(int row, int column) const
{
    if (row < 1 || row >= Rows() || column < 0 || column >= m_table->columnCount())
        return QString();
    const QTableWidgetItem* item = m_table->item(row - 1, column);
    return item ? item->text() : QString();
}

void ChargeEntryGrid::setText(int row, int column, const QString& text)
{
    if (row < 1 || row >= Rows() || column < 0 || column >= m_table->columnCount())
        return;
    QTableWidgetItem* item = m_table->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem();
        m_table->setItem(row - 1, column, item);
    }
    item->setText(text);
    if (column == colAmount || column == colPrice || column == colQuantity)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void ChargeEntryGrid::appendRow()
{
    const int r = m_table->rowCount();
    m_table->insertRow(r);
    for (int c = 0; c < m_table->columnCount(); ++c)
        m_table->setItem(r, c, new QTableWidgetItem());
}

void ChargeEntryGrid::placeEntry()
{
    const int r = row();
    int c = col();
    if (r < 1)
        return;
    if (c == colFixed) {
        setCurrentCell(r, colDepartment);
        c = colDepartment;
    }
    // A passed-over cell moves on and calls placeEntry again. The depth limit ends that recursion
    // when the policy passes over cell after cell, which would otherwise keep adding rows; at the
    // limit the cell is treated as an ordinary one.
    if (m_passDepth < kChargeColumns * 2 && m_policy.passOver(*this, r, c)) {
        ++m_passDepth;
        hideEntry();
        MoveNextCell();
        placeEntry();
        --m_passDepth;
        return;
    }
    if (c < 0 || c >= lockedCols.size() || lockedCols[c])
        return;
    // The text is remembered only when another cell opens. Placing the box again on the same cell,
    // as after a refused code, keeps the first text for leaveCell to restore.
    if (r != m_openRow || c != m_openCol) {
        m_openRow = r;
        m_openCol = c;
        m_openText = text(r, c);
    }
    const QRect cell = m_table->visualRect(m_table->model()->index(r - 1, c));
    const QPoint topLeft = m_table->viewport()->mapTo(m_entry->parentWidget(), cell.topLeft());
    // Signals are blocked because filling the box is not typing and must not be written back to a
    // cell.
    m_entry->blockSignals(true);
    m_entry->setText(text(r, c));
    m_entry->blockSignals(false);
    m_entry->setGeometry(QRect(topLeft, cell.size()));
    m_entry->show();
    m_entry->raise();
    m_entry->selectAll();
    m_entry->setFocus();
    emit entryMoved();
}

void ChargeEntryGrid::hideEntry()
{
    if (!m_entry->isHidden()) {
        m_entry->hide();
        emit entryMoved();
    }
}

// Drops typing that was not accepted: a cell opened with "12" and typed over with "15" returns to
// "12". It works from the remembered position, since row() and col() may already name the new
// cell.
void ChargeEntryGrid::leaveCell()
{
    if (m_openRow >= 1 && text(m_openRow, m_openCol) != m_openText)
        setText(m_openRow, m_openCol, m_openText);
    m_openRow = m_openCol = -1;
    hideEntry();
}

// Goes to the next unlocked column to the right, or to the first unlocked one of the next row when
// none is left or the policy ends the row. With columns 1 and 3 unlocked, 1 leads to 3, and 3 to
// column 1 of the next row.
void ChargeEntryGrid::MoveNextCell()
{
    const int r = row();
    const int c = col();
    int target = -1;
    bool nextRow = m_policy.leavesRow(*this, c);
    if (!nextRow) {
        for (int k = c + 1; k < lockedCols.size(); ++k) {
            if (!lockedCols[k]) {
                target = k;
                break;
            }
        }
        nextRow = target < 0;
    }
    if (nextRow) {
        for (int k = 1; k < lockedCols.size(); ++k) {
            if (!lockedCols[k]) {
                target = k;
                break;
            }
        }
        // On the last row a new one is added first, so that the move below has a row to land on.
        if (r >= Rows() - 1)
            appendRow();
        setCurrentCell(r + 1, target < 0 ? colDepartment : target);
    } else {
        setCurrentCell(r, target);
    }
}

void ChargeEntryGrid::commonStep()
{
    const int c = col();
    // In a validated column the move is left to the policy, so a refused code can keep the box
    // where it is.
    if (c >= 0 && c < validateCols.size() && validateCols[c]) {
        m_policy.validateCode(*this, text(row(), c));
        return;
    }
    hideEntry();
    MoveNextCell();
    placeEntry();
}

bool ChargeEntryGrid::Check_Code(const QString& code) const
{
    const int current = row();
    const QString department = text(current, colDepartment).trimmed();
    for (int i = 1; i <= Rows() - 2; ++i) {
        if (i == current)
            continue;
        // Department and code must both match, so the same code under another department is no
        // duplicate. Blanks are ignored but case counts.
        if (text(i, colDepartment).trimmed() == department && text(i, colCode).trimmed() == code.trimmed())
            return true;
    }
    return false;
}

bool isDoctorsFee(const ChargeEntryGrid& grid, int row) { return isDoctorsFeeDepartment(grid.text(row, colDepartment)); }

void showDepartmentLegend(QLabel* const (&labels)[4], const QList<QPair<QString, QString>>& departments)
{
    // Shows at most four departments; labels beyond the list are left as they were.
    for (int i = 0; i < 4 && i < departments.size(); ++i) {
        const auto& [code, name] = departments[i];
        labels[i]->setText(name.isNull() ? code : code + QStringLiteral(" - ") + name);
        labels[i]->setVisible(true);
    }
}

int ChargeEntryGrid::enterDepartment(int row, const FoundDepartment& department)
{
    setText(row, colDepartment, department.id);
    setText(row, colDescription, department.name);
    setText(row, colItems, department.withItems);
    setText(row, colFlag, QStringLiteral("N"));
    setText(row, colInventory, department.searchInventory ? QStringLiteral("Y") : QStringLiteral("N"));
    setText(row, colLocation, department.locationId);
    // Only a department with no items, no inventory search and no doctor's fee has nothing to look
    // up. The column returned is then the amount, unless that is locked; the caller makes the
    // move.
    const bool amountOnly = department.withItems != QLatin1String("Y") && !department.searchInventory
                            && !isDoctorsFeeDepartment(department.id);
    return amountOnly && !lockedCols[colAmount] ? colAmount : colCode;
}

Money ChargeEntryGrid::amount(int row) const { return Money::leading(text(row, colAmount)); }

Money ChargeEntryGrid::ComputeTotal() const
{
    Money total;
    for (int r = 1; r < Rows(); ++r)
        total += amount(r);
    return total;
}

bool ChargeEntryGrid::hasEntries(int row) const
{
    // The description and the flag columns do not count, so a row holding only those is still
    // empty.
    for (int c : {colDepartment, colCode, colPrice, colQuantity, colAmount})
        if (!text(row, c).trimmed().isEmpty())
            return true;
    return false;
}

void ChargeEntryGrid::currentCellChanged(int, int, int, int)
{
    if (m_moving)
        return;
    leaveCell();
    placeEntry();
}

bool ChargeEntryGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_entry && event->type() == QEvent::KeyPress) {
        bool consumed = false;
        keyPressed(static_cast<QKeyEvent*>(event), consumed);
        // A consumed key stops here; any other still reaches the line edit, which does the
        // ordinary editing.
        return consumed;
    }
    if (watched == m_table && event->type() == QEvent::FocusIn && m_entry->isHidden()) {
        m_policy.gotFocus(*this);
        placeEntry();
    }
    return QObject::eventFilter(watched, event);
}

void ChargeEntryGrid::keyPressed(QKeyEvent* key, bool& consumed)
{
    const int c = col();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        consumed = true;
        // The cell is written before the policy runs, because commonStep and the checks read the
        // cell and not the box.
        setText(row(), c, m_entry->text());
        m_policy.enterKey(*this, c);
        // A step that closed the box accepted the cell as it now stands.
        if (m_entry->isHidden())
            m_openRow = m_openCol = -1;
        return;
    }
    if (key->key() == Qt::Key_Escape) {
        consumed = true;
        leaveCell();
        return;
    }
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        leaveCell(); // the focus then moves on as Tab moves it
        return;
    }
    // The policy sees other keys before the character filter, so it can claim function or arrow
    // keys, which carry no text.
    if (m_policy.otherKey(*this, key->key())) {
        consumed = true;
        return;
    }
    const QString typed = key->text();
    if (typed.size() != 1 || typed[0].unicode() <= 32)
        return; // control keys and the space pass unfiltered
    QChar ch = typed[0];
    const int kind = c >= 0 && c < keyFilter.size() ? keyFilter[c] : kfNone;
    if (kind == kfUpper) {
        ch = ch.toUpper();
    } else if (kind != kfNone && !m_policy.filterCharacters(kind).contains(ch)) {
        consumed = true;
        return;
    }
    // The policy judges the character after the column's filter has passed or upper-cased it; a
    // null character refuses the key.
    ch = m_policy.filterChar(*this, c, ch);
    if (ch.isNull()) {
        consumed = true;
        return;
    }
    // A changed character is inserted by hand and the original key swallowed: "a" in a kfUpper
    // column enters "A" once. The insertion raises textChanged, so the cell follows as with
    // ordinary typing.
    if (ch != typed[0]) {
        consumed = true;
        m_entry->insert(QString(ch));
    }
}

} // namespace charges
