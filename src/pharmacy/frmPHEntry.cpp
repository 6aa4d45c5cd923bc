/*
 * Runs the window where requests for one admission are typed, posted, listed and cancelled. One
 * line edit floats over the current grid cell; Enter passes its text through the step for that
 * column, writes the cell and moves on, and a complete last row brings a new blank one. The grid
 * is the store of what was typed, with the acceptance flag and the unit price in a hidden column.
 * Save posts the complete rows together, then rebuilds the grid with the unfinished ones and
 * reloads both lists. Lookups of drugs, dosages and users go through the shared session.
 */
#include "pharmacy/frmPHEntry.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/SaveIdentity.h"
#include "core/Shell.h"
#include "core/modGlobals.h"
#include "pharmacy/PharmacyQueries.h"
#include "pharmacy/PharmacyRules.h"
#include "suite/db/Connection.h"
#include "suite/ui/Dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace pharmacy;
using suite::db::DbError;

namespace {
// Holds the one open window. The QPointer turns null when the window is deleted, also when closing
// does it through WA_DeleteOnClose, so instance() and open() never see a dangling pointer.
QPointer<frmPHEntry>& theForm()
{
    static QPointer<frmPHEntry> form;
    return form;
}

// Twips of the window's design to pixels.
int px(int twips) { return twips / 15; }

// Indexed by EntryColumn. Zero means no limit of its own, and the editor then gets 32767, the
// usual maximum of a QLineEdit.
const int kMaxLength[kEntryColumns] = {0, 10, 35, 8, 3, 3, 30, 0};
const QString kTitle = QStringLiteral("Dietary Module");
// The unit price sits under this role on the hidden cell, beside the flag that is the cell's text.
// Copying cell texts therefore does not copy the price.
constexpr int kUnitPriceRole = Qt::UserRole + 1;

QString hint(int column)
{
    switch (column) {
    case colCode: return QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>....");
    case colDosage: return QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>....");
    case colQuantity: return QStringLiteral("Type Quantity to request then Press <Enter>....");
    case colRemarks: return QStringLiteral("Type Addition Remarks and then Press <Enter>....");
    default: return QString();
    }
}

// The value of a text's leading digits, as a code test reads it.
qlonglong leadingNumber(const QString& text)
{
    // "0012" gives 12, while "AMOX" and an empty text give 0. Cutting at 18 digits keeps the value
    // within 64 bits.
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d+)"));
    const auto m = digits.match(text);
    return m.hasMatch() ? m.captured(1).left(18).toLongLong() : 0;
}

suite::db::Connection& connection() { return dietary::currentConnection(); }
} // namespace

// These window flags give a title bar without a close button, which leaves the Exit buttons and
// their question as the visible way out.
frmPHEntry::frmPHEntry(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPHEntry"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Pharmacy Request Entry"));
    buildWindow();
}

frmPHEntry::~frmPHEntry() = default;

frmPHEntry* frmPHEntry::instance() { return theForm(); }

void frmPHEntry::closeInstance()
{
    // Deletes at once, without the question about typed rows that open() asks.
    if (theForm())
        delete theForm().data();
}

frmPHEntry* frmPHEntry::open(const QString& idNum)
{
    // A reference to the static pointer, so the assignment further down registers the new window
    // and each delete clears it. Asking again for the same admission just brings its window
    // forward, with the typed rows kept and nothing reloaded.
    auto& form = theForm();
    if (form && form->m_idNum == idNum) {
        form->show();
        form->raise();
        form->activateWindow();
        return form;
    }
    if (form) {
        // Typed rows are not dropped without asking.
        if (form->hasTypedRows()
            && suite::ui::message(QStringLiteral("The requests typed for admission %1 are not saved yet. "
                                                 "Drop them and open the requests of admission %2?")
                                      .arg(form->m_idNum, idNum),
                                  QMessageBox::Yes | QMessageBox::No, QStringLiteral("Message"), QMessageBox::Question,
                                  form)
                   != QMessageBox::Yes) {
            // On No the caller gets the window of the earlier admission, so the result does not
            // always show the idNum asked for.
            form->raise();
            form->activateWindow();
            return form;
        }
        delete form.data();
    }
    form = new frmPHEntry(dietary::shellWindow());
    // Must come before Form_Load, whose queries read m_idNum.
    form->setIdNum(idNum);
    try {
        form->Form_Load();
    } catch (const DbError& e) {
        // The window goes before the error box shows, so a half-loaded form cannot be reached
        // through instance() while the box is open.
        delete form.data();
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmPHEntry.Form_Load"), 10);
        return nullptr;
    }
    form->show();
    return form;
}

// ---------------------------------------------------------------------------
// Window

void frmPHEntry::buildWindow()
{
    // At 15 twips to the pixel this is 609 by 541.
    setFixedSize(px(9135), px(8115));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* layout = new QVBoxLayout(this);
    auto* header = new QGroupBox(this);
    header->setObjectName(QStringLiteral("fraFrame_0"));
    auto* grid = new QGridLayout(header);
    // Each field takes two grid columns, the caption in the even one and the edit in the odd one:
    // field column 1 becomes 2 and 3. A maxLength of 0 leaves the edit's default.
    const auto box = [&](const char* name, const QString& label, int maxLength, int row, int column) {
        auto* caption = new QLabel(label, header);
        auto* edit = new QLineEdit(header);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setAccessibleName(label.trimmed());
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        edit->setStyleSheet(QStringLiteral("color: blue;"));
        caption->setBuddy(edit);
        grid->addWidget(caption, row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1);
        return edit;
    };
    txtSname = box("txtSname", QStringLiteral("Last Name "), 30, 0, 0);
    txtFname = box("txtFname", QStringLiteral("First Name  "), 30, 1, 0);
    txtMname = box("txtMname", QStringLiteral("Middle Name "), 30, 2, 0);
    txtAdmNo = box("txtAdmNo", QStringLiteral("Admission No."), 20, 0, 1);
    txtHospNo = box("txtHospNo", QStringLiteral("Hospital No."), 15, 1, 1);
    txtRoomNo = box("txtRoomNo", QStringLiteral("Room ID."), 0, 2, 1);
    layout->addWidget(header);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1, 1);

    // Tab 0: the entry grid.
    auto* entryTab = new QWidget(SSTab1);
    auto* entryLayout = new QVBoxLayout(entryTab);
    mshflexEntry = new QTableWidget(entryTab);
    mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
    mshflexEntry->setAccessibleName(QStringLiteral("Requests"));
    mshflexEntry->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshflexEntry->setSelectionMode(QAbstractItemView::SingleSelection);
    mshflexEntry->setSelectionBehavior(QAbstractItemView::SelectItems);
    mshflexEntry->verticalHeader()->hide();
    // Lets Tab leave the grid for the buttons instead of stepping through the cells.
    mshflexEntry->setTabKeyNavigation(false);
    // A child of the viewport, so the rectangle visualRect gives for a cell can serve as its
    // geometry without conversion.
    txtEntry = new QLineEdit(mshflexEntry->viewport());
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setAccessibleName(QStringLiteral("Entry"));
    txtEntry->setFrame(false);
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    txtEntry->setFont(bold);
    txtEntry->hide();
    lblMessage = new QLabel(entryTab);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    entryLayout->addWidget(mshflexEntry, 1);
    entryLayout->addWidget(lblMessage);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addStretch();
    const QString captions[4] = {QStringLiteral("&Save"), QStringLiteral("&Exit"), QStringLiteral("&Delete"),
                                 QStringLiteral("&Exit")};
    // The index is what cmdMedOption_Click switches on: 0 saves, 2 deletes, and 1 and 3 are the
    // Exit buttons of the two tabs.
    for (int i = 0; i < 4; ++i) {
        cmdMedOption[i] = new QPushButton(captions[i], this);
        cmdMedOption[i]->setObjectName(QStringLiteral("cmdMedOption_%1").arg(i));
        cmdMedOption[i]->setAutoDefault(false);
        connect(cmdMedOption[i], &QPushButton::clicked, this, [this, i] { cmdMedOption_Click(i); });
    }
    entryButtons->addWidget(cmdMedOption[0]);
    entryButtons->addWidget(cmdMedOption[2]);
    entryButtons->addWidget(cmdMedOption[1]);
    setTabOrder(cmdMedOption[2], cmdMedOption[1]); // Tab as they stand
    entryLayout->addLayout(entryButtons);
    SSTab1->addTab(entryTab, QStringLiteral("Request Enry"));

    // Tab 1: the lists.
    auto* statusTab = new QWidget(SSTab1);
    auto* statusLayout = new QVBoxLayout(statusTab);
    statusLayout->addWidget(new QLabel(QStringLiteral("List of Pending Requests"), statusTab));
    // Index 1 is the pending list and 0 the processed one, here and in the methods that fill and
    // read them. Pending is built first so that it stands on top.
    for (int i : {1, 0}) {
        mshflexProcessed[i] = new QTableWidget(statusTab);
        mshflexProcessed[i]->setObjectName(QStringLiteral("mshflexProcessed_%1").arg(i));
        mshflexProcessed[i]->setAccessibleName(i == 1 ? QStringLiteral("Pending requests") : QStringLiteral("Processed requests"));
        mshflexProcessed[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        mshflexProcessed[i]->setSelectionBehavior(QAbstractItemView::SelectRows);
        mshflexProcessed[i]->verticalHeader()->hide();
        // A double click on a pending row offers to cancel it, and on a processed row it just
        // reloads both lists.
        connect(mshflexProcessed[i], &QTableWidget::cellDoubleClicked, this, [this, i](int row, int) {
            if (i == 1)
                cancelRequest(row);
            else
                try {
                    LoadRequests();
                } catch (const DbError& e) {
                    trappedError(e.description(), QStringLiteral("mshflexProcessed_DblClick"));
                }
        });
        statusLayout->addWidget(mshflexProcessed[i], 1);
        if (i == 1)
            statusLayout->addWidget(new QLabel(QStringLiteral("List of Processed Requests"), statusTab));
    }
    auto* statusBottom = new QHBoxLayout;
    auto* guideline = new QGroupBox(QStringLiteral("Guideline:"), statusTab);
    auto* guidelineLayout = new QHBoxLayout(guideline);
    auto* guidelineText = new QLabel(QStringLiteral("Double click pending request grid to cancel request."), guideline);
    guidelineText->setWordWrap(true);
    guidelineLayout->addWidget(guidelineText);
    statusBottom->addWidget(guideline, 1);
    lblReports3 = new QLabel(QStringLiteral("<b><u>List of Requests / Orders</u></b>"), statusTab);
    lblReports3->setObjectName(QStringLiteral("lblReports_3"));
    lblReports3->setAccessibleName(QStringLiteral("List of Requests / Orders"));
    lblReports3->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release and starts the
    // report.
    lblReports3->installEventFilter(this);
    statusBottom->addWidget(lblReports3);
    statusBottom->addWidget(cmdMedOption[3]);
    statusLayout->addLayout(statusBottom);
    SSTab1->addTab(statusTab, QStringLiteral("Request Status"));

    // Leaving must run before entering, since it hides and empties the editor that entering fills
    // and shows. While m_moving is set the grid is being changed by code, and that code places the
    // editor itself afterwards. An old row of -1 means that no cell was current.
    connect(mshflexEntry, &QTableWidget::currentCellChanged, this, [this](int row, int column, int oldRow, int oldColumn) {
        if (m_moving)
            return;
        if (oldRow >= 0)
            leaveCell(oldRow, oldColumn);
        if (row >= 0)
            enterCell();
    });
    connect(txtEntry, &QLineEdit::textChanged, this, [this] { setHint(mshflexEntry->currentColumn()); });
    // The form sees F3 before the controls of the entry tab.
    for (QWidget* w : {static_cast<QWidget*>(txtEntry), static_cast<QWidget*>(mshflexEntry),
                       static_cast<QWidget*>(cmdMedOption[0]), static_cast<QWidget*>(cmdMedOption[1]),
                       static_cast<QWidget*>(cmdMedOption[2])})
        w->installEventFilter(this);
}

// ---------------------------------------------------------------------------
// Load and refresh

void frmPHEntry::Form_Load()
{
    // The grid gets its columns and first row before the reads. Those may throw DbError, which
    // open() catches to drop the window.
    LoadClearGrid();
    dietary::session().strLocationID = kPharmacyLocation;
    LoadPatientInfo();
    LoadRequests();
    SSTab1->setCurrentIndex(1);
}

void frmPHEntry::LoadPatientInfo()
{
    const auto header = loadPatientHeader(connection(), m_idNum);
    // Without an admission row m_strHospNum stays as it was, empty on a first load, and Save
    // refuses to post on that.
    if (!header)
        return;
    m_strHospNum = header->hospNum;
    txtAdmNo->setText(m_idNum);
    txtHospNo->setText(header->hospNum);
    txtSname->setText(header->lastName);
    txtFname->setText(header->firstName);
    txtMname->setText(header->middleName);
    txtRoomNo->setText(header->roomId);
}

void frmPHEntry::RefreshForm()
{
    // Rows that were not posted stay for another try.
    QList<QStringList> kept;
    QList<QVariant> keptPrices;
    for (int r = 0; r < entryRowCount(); ++r) {
        // Drops complete rows as posted and blank rows as worthless, so call this only once a post
        // has landed. A row with a code and a dosage but no quantity is kept.
        if (CompleteRow(r) || !QualifiedRow(r))
            continue;
        QStringList cells;
        for (int c = 0; c < kEntryColumns; ++c)
            cells << cellText(r, c);
        kept << cells;
        // The price is not part of the cell text and has to be carried separately. Without it the
        // quantity step could no longer work out an amount for the kept row.
        keptPrices << mshflexEntry->item(r, colHidden)->data(kUnitPriceRole);
    }
    LoadClearGrid();
    for (int k = 0; k < kept.size(); ++k) {
        // LoadClearGrid leaves one blank row, which the first kept row fills, so three kept rows
        // add two.
        if (k > 0)
            appendEntryRow();
        const int row = entryRowCount() - 1;
        for (int c = colCode; c < kEntryColumns; ++c)
            setCell(row, c, kept[k][c]);
        mshflexEntry->item(row, colHidden)->setData(kUnitPriceRole, keptPrices[k]);
    }
    renumber();
    moveTo(entryRowCount() - 1, colCode);
    LoadPatientInfo();
    LoadRequests();
}

// ---------------------------------------------------------------------------
// The entry grid

void frmPHEntry::LoadClearGrid()
{
    // Mutes currentCellChanged while rows and items are missing. That is why the method ends with
    // its own call of enterCell.
    m_moving = true;
    txtEntry->hide();
    txtEntry->clear();
    mshflexEntry->clear();
    mshflexEntry->setColumnCount(kEntryColumns);
    mshflexEntry->setRowCount(0);
    mshflexEntry->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Code"),
                                             QStringLiteral("Item Description"), QStringLiteral("Dosage"),
                                             QStringLiteral("Quantity"), QStringLiteral("Amount"),
                                             QStringLiteral("Remarks"), QString()});
    for (int c = 0; c < kEntryColumns; ++c)
        mshflexEntry->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Reset before the append, which counts up first and so numbers the first row 1.
    m_intRowCount = 0;
    appendEntryRow();
    // Widths in the proportions of the design, fitting the grid's width.
    const int widths[kEntryColumns] = {28, 64, 176, 58, 66, 62, 89, 1};
    for (int c = 0; c < kEntryColumns; ++c)
        mshflexEntry->setColumnWidth(c, widths[c]);
    mshflexEntry->setColumnHidden(colHidden, true);
    mshflexEntry->setCurrentCell(0, colCode);
    m_moving = false;
    lblMessage->setText(hint(colCode));
    enterCell();
}

void frmPHEntry::appendEntryRow()
{
    const int row = mshflexEntry->rowCount();
    mshflexEntry->insertRow(row);
    // Every cell gets an item at once, because several methods use the item of the hidden column
    // without testing it.
    for (int c = 0; c < kEntryColumns; ++c)
        mshflexEntry->setItem(row, c, new QTableWidgetItem);
    ++m_intRowCount;
    setCell(row, colNumber, QString::number(m_intRowCount));
}

int frmPHEntry::entryRowCount() const { return mshflexEntry->rowCount(); }

QString frmPHEntry::cellText(int row, int column) const
{
    const QTableWidgetItem* item = mshflexEntry->item(row, column);
    return item ? item->text() : QString();
}

void frmPHEntry::setCell(int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = mshflexEntry->item(row, column))
        item->setText(text);
}

void frmPHEntry::clearCells(int row, int fromColumn, int toColumn)
{
    for (int c = fromColumn; c <= toColumn; ++c)
        setCell(row, c, QString());
    // The price goes with the flag. Left behind, it would give the next entry on this row an
    // amount from the old item.
    if (toColumn >= colHidden)
        mshflexEntry->item(row, colHidden)->setData(kUnitPriceRole, QVariant());
}

void frmPHEntry::renumber()
{
    // After the second of three rows is removed the rest read 1 and 2, and the counter falls to 2
    // so that the next append is numbered 3.
    for (int r = 0; r < entryRowCount(); ++r)
        setCell(r, colNumber, QString::number(r + 1));
    m_intRowCount = entryRowCount();
}

// True for a column the editor has to skip. It judges the grid's current row, so the move to a row
// must come before the question. A "00" row opens all columns from code to remarks; on other rows
// the amount is computed and the description comes from the drug once m_descriptionFixed is set.
bool frmPHEntry::ExcemptCol(int column) const
{
    if (column <= colNumber || column >= colHidden)
        return true;
    const int row = mshflexEntry->currentRow();
    if (row >= 0 && cellText(row, colCode) == kFreeItemCode)
        return false;
    return column == colAmount || (column == colDescription && m_descriptionFixed);
}

void frmPHEntry::PutTextBox(int column, int row)
{
    // On a skipped column nothing is shown, and the editor stays hidden as leaveCell left it.
    if (ExcemptCol(column))
        return;
    const QRect cell = mshflexEntry->visualRect(mshflexEntry->model()->index(row, column));
    txtEntry->setGeometry(cell.left() + 1, cell.top() + 1, std::max(10, cell.width() - 1), cell.height() - 1);
    // The limit must be set before the text: coming from quantity, a limit of 3 would cut a
    // description short.
    txtEntry->setMaxLength(kMaxLength[column] > 0 ? kMaxLength[column] : 32767);
    txtEntry->setText(cellText(row, column));
    txtEntry->show();
}

bool frmPHEntry::CompleteRow(int row) const
{
    QStringList cells;
    for (int c = 0; c < kEntryColumns; ++c)
        cells << cellText(row, c);
    return isCompleteRow(cells);
}

bool frmPHEntry::QualifiedRow(int row) const
{
    QStringList cells;
    for (int c = 0; c < kEntryColumns; ++c)
        cells << cellText(row, c);
    return isQualifiedRow(cells);
}

bool frmPHEntry::hasTypedRows() const
{
    for (int r = 0; r < entryRowCount(); ++r)
        if (QualifiedRow(r))
            return true;
    return false;
}

void frmPHEntry::AddRow(int row)
{
    // Keeps a single unfinished row at the end. With row 1 complete and row 2 blank, pressing
    // Enter on row 1 again adds nothing. It also makes the second call harmless when enterPressed
    // has added a row and leaveCell then asks again.
    const int last = entryRowCount() - 1;
    if (entryRowCount() > 1 && !CompleteRow(last))
        return;
    if (CompleteRow(row))
        appendEntryRow();
}

void frmPHEntry::DeleteRow(int row)
{
    // This is the F3 path and asks no question. The first row is emptied rather than removed, so
    // the grid keeps at least one row.
    if (row < 0)
        return;
    m_moving = true;
    if (row == 0) {
        clearCells(row, colCode, colHidden);
    } else {
        mshflexEntry->removeRow(row);
        // Numbers stay unique: the rows below move up one.
        renumber();
    }
    m_moving = false;
    moveTo(entryRowCount() - 1, colCode);
    txtEntry->setText(cellText(entryRowCount() - 1, colCode));
}

bool frmPHEntry::Check_Code(const QString& code) const
{
    // The rule needs just the code column, so the rows passed are two cells long. The current row
    // is excluded, which lets the user confirm its own code again.
    QList<QStringList> rows;
    for (int r = 0; r < entryRowCount(); ++r)
        rows << QStringList{QString(), cellText(r, colCode)};
    return isCodeOnOtherRow(rows, mshflexEntry->currentRow(), code);
}

void frmPHEntry::setHint(int column)
{
    const QString text = hint(column);
    if (!text.isEmpty())
        lblMessage->setText(text);
}

void frmPHEntry::moveTo(int row, int column)
{
    // Setting the cell that is already current emits no signal, and the editor would stay hidden,
    // so it is entered directly.
    if (row == mshflexEntry->currentRow() && column == mshflexEntry->currentColumn())
        enterCell();
    else
        mshflexEntry->setCurrentCell(row, column); // leaves and enters through the signal
}

void frmPHEntry::enterCell()
{
    const int row = mshflexEntry->currentRow();
    const int column = mshflexEntry->currentColumn();
    if (row < 0 || column < 0)
        return;
    txtEntry->setMaxLength(kMaxLength[column] > 0 ? kMaxLength[column] : 32767);
    PutTextBox(column, row);
    // The editor is not visible on a skipped column, nor while the window or its tab is hidden, so
    // filling the grid in the background does not take the focus.
    if (txtEntry->isVisible())
        txtEntry->setFocus();
}

void frmPHEntry::leaveCell(int row, int column)
{
    // Text typed without Enter is dropped here: the steps behind enterPressed are what writes the
    // editor's text into the grid.
    txtEntry->hide();
    txtEntry->clear();
    // The row being left may just have been removed, hence the test against the row count.
    if (column < colHidden && row < entryRowCount() && CompleteRow(row))
        AddRow(row);
}

bool frmPHEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblReports3 && event->type() == QEvent::MouseButtonRelease) {
        printRequests();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F3) {
            // Only while the entry tab is in front.
            if (SSTab1->currentIndex() == 0)
                DeleteRow(mshflexEntry->currentRow());
            // F3 is swallowed even with the other tab in front, where it deletes nothing.
            return true;
        }
        if (watched == txtEntry)
            return editorKey(key);
    }
    return QWidget::eventFilter(watched, event);
}

bool frmPHEntry::editorKey(QKeyEvent* key)
{
    const int row = mshflexEntry->currentRow();
    const int column = mshflexEntry->currentColumn();
    // True from this method means the key is used up, and false lets the line edit handle it as
    // usual.
    const auto editable = [this](int c) { return !ExcemptCol(c); };
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterPressed();
        return true;
    case Qt::Key_Home:
        // Home goes to the nearest open cell on the left, not to the start of the text. On an item
        // row it steps from dosage over the description to the code.
        for (int c = column - 1; c >= colCode; --c)
            if (editable(c)) {
                moveTo(row, c);
                break;
            }
        return true;
    case Qt::Key_End:
        // End stops at the amount. The remarks are reached by Enter from the cell before them.
        for (int c = column + 1; c <= colAmount; ++c)
            if (editable(c)) {
                moveTo(row, c);
                break;
            }
        return true;
    case Qt::Key_Up:
        if (row > 0)
            moveTo(row - 1, column);
        return true;
    case Qt::Key_Down:
        if (row < entryRowCount() - 1)
            moveTo(row + 1, column);
        return true;
    default:
        break;
    }
    const QString text = key->text();
    // Cursor keys, deletions and control combinations carry no printable text and go through to
    // the line edit.
    if (text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || !text.at(0).isPrint())
        return false;
    // This filters single keys, not the whole text: "1//2" can still be typed and is refused by
    // the parsing at Enter. The amount takes "/" as a key too, but parseAmount refuses it.
    if (column == colQuantity || column == colAmount) {
        // Digits, "." and "/" only.
        for (const QChar ch : text)
            if (!ch.isDigit() && ch != QLatin1Char('.') && ch != QLatin1Char('/'))
                return true;
        return false;
    }
    if (text.size() == 1) {
        const int code = text.at(0).unicode();
        const int upper = dietary::session().objKeyPress2 ? dietary::session().objKeyPress2->AllUppers(code) : Ovalix::KeyPress::ToUpper(code);
        if (upper != code) {
            // The capital is sent to the editor as a new key press. It passes this filter again
            // and goes through once the conversion leaves it unchanged, which ends the loop.
            QKeyEvent upperKey(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(upper)));
            QCoreApplication::sendEvent(txtEntry, &upperKey);
            return true;
        }
    }
    return false;
}

void frmPHEntry::enterPressed()
{
    const int row = mshflexEntry->currentRow();
    const int column = mshflexEntry->currentColumn();
    if (row < 0)
        return;
    try {
        // A step that returns false keeps the user on the row and has shown its own message where
        // one is due. A step that returns true has written its cells already.
        switch (column) {
        case colCode:
            if (!codeStep(row))
                return;
            break;
        case colDosage:
            if (!dosageStep(row))
                return;
            break;
        case colQuantity:
            if (!quantityStep(row))
                return;
            break;
        case colAmount:
            if (!amountStep(row))
                return;
            break;
        case colDescription:
        case colRemarks:
            setCell(row, column, txtEntry->text());
            break;
        default:
            return;
        }
    } catch (const DbError& e) {
        trappedError(e.description(), QStringLiteral("txtEntry_KeyDown"));
        return;
    }
    // Runs before the move, so that a row completed by this Enter already has a blank row below it
    // to go to.
    if (column < colHidden && CompleteRow(row))
        AddRow(row);
    if (column == colRemarks) {
        // Remarks are the last column. A complete row leads on to the code of the next row, while
        // an incomplete last row leads back to its own code.
        moveTo(row < entryRowCount() - 1 ? row + 1 : row, colCode);
        return;
    }
    // From quantity an item row skips the computed amount and lands on remarks, while a "00" row
    // stops at amount.
    for (int c = column + 1; c < colHidden; ++c)
        if (!ExcemptCol(c)) {
            moveTo(row, c);
            return;
        }
    enterCell();
}

// ---------------------------------------------------------------------------
// Item, dosage and quantity

bool frmPHEntry::codeStep(int row)
{
    const QString typed = txtEntry->text();
    // A "00" row takes no part in the drug lookup. Flag and price are cleared, so the stock test
    // passes it by and the amount is the one typed.
    if (typed.trimmed() == kFreeItemCode) {
        setCell(row, colCode, typed.trimmed());
        setCell(row, colHidden, QString());
        mshflexEntry->item(row, colHidden)->setData(kUnitPriceRole, QVariant());
        return true;
    }
    // Set for the whole window, not for this row: from the first item code on, the description is
    // closed on item rows.
    m_descriptionFixed = true;
    if (cellText(row, colCode).isEmpty())
        setCell(row, colCode, typed);
    // Text that starts with a number above zero is looked up directly. Anything else opens the
    // drug list, whose pick replaces the typed text, and an empty pick leaves the user on the
    // cell.
    if (leadingNumber(typed) <= 0) {
        if (!dietary::session().objListDrugs2)
            throw DbError(QStringLiteral("The drug list component was not created."));
        const QString picked = dietary::session().objListDrugs2->ShowList(txtEntry, false);
        txtEntry->setText(picked);
        if (picked.isEmpty())
            return false;
    }
    if (!dietary::session().objDrug)
        throw DbError(QStringLiteral("The drug component was not created."));
    auto& drug = dietary::session().objDrug->Drug;
    if (!drug.SearchDrug(txtEntry->text())) {
        suite::ui::message(QStringLiteral("Code Not Exists!"), QMessageBox::Ok, QString(), QMessageBox::NoIcon, this);
        return false;
    }
    if (drug.Status) {
        suite::ui::message(QStringLiteral("Record is inactive...please reenter..."), QMessageBox::Ok,
                           QStringLiteral("Message"), QMessageBox::Warning, this);
        return false;
    }
    // From here on the drug's own code is used, so the stock lookup, the duplicate check and the
    // cell agree however the item was typed or picked.
    txtEntry->setText(drug.DrugCode);
    GetOnHand(txtEntry->text(), kPharmacyLocation);
    // The stock has been through plainNumber, so 0.004 on hand reads as 0 and is refused as well.
    if (!(m_strOnHand.toDouble() > 0)) {
        suite::ui::message(drug.DrugName + QStringLiteral(" has no stocks left. The system can't process the specified item."),
                           QMessageBox::Ok, QString(), QMessageBox::Information, this);
        txtEntry->clear();
        // Clearing the flag keeps the row from counting as complete with an item that was refused.
        for (int c : {colDescription, colDosage, colAmount, colHidden})
            setCell(row, c, QString());
        mshflexEntry->item(row, colHidden)->setData(kUnitPriceRole, QVariant());
        return false;
    }
    // Can be tested only after the lookup, because the same item may have been picked by name on
    // one row and typed by code on another.
    if (Check_Code(txtEntry->text())) {
        suite::ui::message(QStringLiteral("Can't Request the Same Medicine!"), QMessageBox::Ok, QString(),
                           QMessageBox::NoIcon, this);
        txtEntry->clear();
        return false;
    }
    const double price = drug.Invent.SellingPriceIn;
    setCell(row, colCode, txtEntry->text());
    setCell(row, colDescription, drug.DrugName);
    // A quantity already on the row keeps the amount its line amount.
    const auto quantity = parseQuantity(cellText(row, colQuantity));
    // With a price of 12.5 and a quantity of "1/2" the amount is "6.25"; without a quantity it is
    // the unit price, "12.5".
    setCell(row, colAmount, plainNumber(quantity ? *quantity * price : price));
    // The "0" is what isCompleteRow looks for. The unit price is stored apart because the amount
    // cell may hold a product already, and multiplying that again would be wrong.
    setCell(row, colHidden, QStringLiteral("0"));
    mshflexEntry->item(row, colHidden)->setData(kUnitPriceRole, price);
    return true;
}

bool frmPHEntry::dosageStep(int row)
{
    auto search = dietary::session().objCodeSearch2;
    if (!search)
        throw DbError(QStringLiteral("The code search component was not created."));
    search->SearchMode = true;
    if (!search->SearchListing(txtEntry->text(), Tarquil::dosage::kKind)) {
        suite::ui::message(QStringLiteral("Dosage Code Does not Exist !"), QMessageBox::Ok, QString(), QMessageBox::NoIcon,
                           this);
        return false;
    }
    setCell(row, colDosage, search->DosageRecord.ResultCode);
    // The dosage record's Frequency replaces any quantity typed before, so the stock has to be
    // tested again right here.
    setCell(row, colQuantity, search->DosageRecord.Frequency);
    return stockTest(row);
}

bool frmPHEntry::quantityStep(int row)
{
    const auto quantity = parseQuantity(txtEntry->text());
    if (!quantity) {
        suite::ui::message(QStringLiteral("Quantity should be greater than zero!"), QMessageBox::Ok, QString(),
                           QMessageBox::NoIcon, this);
        return false;
    }
    // Written before the stock test because that test reads the quantity from the grid. The text
    // stays as typed, so "1/2" is kept as a fraction.
    setCell(row, colQuantity, txtEntry->text().trimmed());
    // A quantity the stock refuses never shows an amount, not even behind
    // its message.
    if (!stockTest(row))
        return false;
    // A price is there for accepted items only. Three at 12.5 show "37.5", while a "00" row has no
    // price and keeps its typed amount.
    const QVariant price = mshflexEntry->item(row, colHidden)->data(kUnitPriceRole);
    if (price.isValid())
        setCell(row, colAmount, plainNumber(*quantity * price.toDouble()));
    return true;
}

bool frmPHEntry::amountStep(int row)
{
    // Only "00" rows reach the amount: what is typed is the line amount.
    const auto amount = parseAmount(txtEntry->text());
    if (!amount) {
        suite::ui::message(QStringLiteral("Amount should be a number, zero or more!"), QMessageBox::Ok, QString(),
                           QMessageBox::NoIcon, this);
        return false;
    }
    // Stored in the grid's own form, so ".5" becomes "0.5". It is not multiplied by the quantity.
    setCell(row, colAmount, plainNumber(*amount));
    return true;
}

bool frmPHEntry::stockTest(int row)
{
    // "00" rows and rows without an accepted item have no stock to test.
    if (cellText(row, colHidden).trimmed() != QLatin1String("0") || cellText(row, colCode) == kFreeItemCode)
        return true;
    // The stock is read afresh rather than taken from the code step. A blank or unreadable
    // quantity passes, as there is nothing to compare. With 2 on hand, "2" passes and "5/2" is
    // refused.
    const auto quantity = parseQuantity(cellText(row, colQuantity));
    GetOnHand(cellText(row, colCode), kPharmacyLocation);
    const double stock = m_strOnHand.toDouble();
    if (!quantity || *quantity <= stock)
        return true;
    suite::ui::message(QStringLiteral("There is no enough stock left for ") + cellText(row, colDescription)
                           + QStringLiteral(". Remaining stock is ") + m_strOnHand
                           + QStringLiteral(". The system can't process the specified item."),
                       QMessageBox::Ok, QStringLiteral("Notification"), QMessageBox::Critical, this);
    // Without dosage and quantity the row is incomplete, so a refused request cannot be posted by
    // Save.
    setCell(row, colDosage, QString());
    setCell(row, colQuantity, QString());
    // The refused quantity leaves no amount behind: the row shows its unit
    // price again, as before a quantity was given.
    const QVariant price = mshflexEntry->item(row, colHidden)->data(kUnitPriceRole);
    if (price.isValid())
        setCell(row, colAmount, plainNumber(price.toDouble()));
    txtEntry->clear();
    txtEntry->hide();
    // After a dosage step this cell is already current, and moveTo then brings the hidden editor
    // back itself. The false returned next keeps enterPressed from moving on.
    moveTo(row, colDosage);
    return false;
}

void frmPHEntry::GetOnHand(const QString& itemCode, const QString& location)
{
    // Set first, so that a failing query does not leave the stock of the previous item behind.
    m_strOnHand = QStringLiteral("0");
    m_strOnHand = plainNumber(onHand(connection(), itemCode, location));
}

// ---------------------------------------------------------------------------
// Buttons

void frmPHEntry::cmdMedOption_Click(int index)
{
    switch (index) {
    case 0:
        Save();
        break;
    case 2:
        deleteClicked();
        break;
    // Serves both Exit buttons. Agreeing closes the window, and WA_DeleteOnClose then deletes it.
    default:
        if (suite::ui::message(QStringLiteral("Are you sure to close this form?"), QMessageBox::Ok | QMessageBox::Cancel,
                               kTitle, QMessageBox::Question, this)
            != QMessageBox::Cancel)
            close();
        break;
    }
}

void frmPHEntry::deleteClicked()
{
    const int row = mshflexEntry->currentRow();
    // A row with nothing but its number has nothing to delete, so the question is not asked.
    if (row < 0 || !QualifiedRow(row)) {
        suite::ui::message(QStringLiteral("Row cannot be deleted because there are no entries yet."), QMessageBox::Ok,
                           QStringLiteral("MESSAGE"), QMessageBox::Information, this);
        return;
    }
    const bool yes = suite::ui::message(QStringLiteral("Are you sure to delete the request?"),
                                        QMessageBox::Yes | QMessageBox::No, QStringLiteral("MESSAGE"),
                                        QMessageBox::Question, this)
                     == QMessageBox::Yes;
    m_moving = true;
    if (yes) {
        // The last remaining row is emptied, not removed, so that there is still a row to type in.
        // Unlike F3, this button does remove the first row when others follow.
        if (entryRowCount() == 1) {
            txtEntry->clear();
            clearCells(0, colCode, colHidden);
        } else {
            mshflexEntry->removeRow(row);
        }
    }
    renumber();
    m_moving = false;
    // The signal was muted during the removal, so the editor has to be placed on the new current
    // cell here.
    if (yes)
        enterCell();
}

void frmPHEntry::Save()
{
    // Unfinished rows neither block the save nor are posted: RefreshForm carries them over
    // afterwards.
    QList<int> complete;
    for (int r = 0; r < entryRowCount(); ++r)
        if (CompleteRow(r))
            complete << r;
    if (complete.isEmpty()) {
        suite::ui::message(QStringLiteral("There is no complete request to post: nothing was posted."), QMessageBox::Ok,
                           QStringLiteral("Message"), QMessageBox::Information, this);
        return;
    }
    if (m_strHospNum.isEmpty()) {
        suite::ui::message(QStringLiteral("Admission %1 has no patient record: its requests cannot be posted.").arg(m_idNum),
                           QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Warning, this);
        return;
    }
    if (suite::ui::message(QStringLiteral("Proceed Request/s?"), QMessageBox::Ok | QMessageBox::Cancel, kTitle,
                           QMessageBox::Question, this)
        == QMessageBox::Cancel)
        return;
    try {
        const QString employee = dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeCode() : QString();
        // Goes on only when the validation returns the current user's own code. Any other answer
        // ends the save quietly, with nothing posted and the rows still in the grid.
        if (employee.isEmpty() || dietary::session().objCurrentUser->ValidateUserID(employee, false) != employee.trimmed())
            return;
        // The doctor of this form's own admission.
        if (!dietary::session().objPatientSearch)
            throw DbError(QStringLiteral("The patient search component was not created."));
        auto& admission = dietary::session().objPatientSearch->Admission;
        // The search component is shared by the session and may stand on another admission by now,
        // so it is positioned again. If the admission is not found the doctor is left empty.
        const QString doctor = admission.openadmission(m_idNum) ? admission.AttendingDoctor1.CODE : QString();
        QVector<RequestPosting> postings;
        for (int r : complete) {
            RequestPosting posting;
            posting.hospNum = m_strHospNum;
            posting.idNum = m_idNum;
            posting.itemCode = cellText(r, colCode);
            posting.amount = cellText(r, colAmount);
            posting.quantity = cellText(r, colQuantity);
            posting.dosage = cellText(r, colDosage);
            posting.requestTime = requestTimeText(QDateTime::currentDateTime());
            posting.doctor = doctor;
            posting.employee = employee;
            posting.remarks = cellText(r, colRemarks);
            posting.description = cellText(r, colDescription);
            posting.hiddenFlag = cellText(r, colHidden);
            postings.push_back(posting);
        }
        // The token outlives a failed try. If that try did commit although the form saw an error,
        // the next Save meets the same token and gets AlreadySaved instead of posting the requests
        // twice. A new token on each click would lose this protection.
        if (m_saveToken.isEmpty())
            m_saveToken = dietary::newSaveToken();
        postRequests(connection(), postings, m_saveToken);
        suite::ui::message(QStringLiteral("Request successful. "), QMessageBox::Ok, QString(), QMessageBox::Information, this);
    } catch (const dietary::AlreadySaved& earlier) {
        // An earlier try whose end the form never heard of went through.
        suite::ui::message(QStringLiteral("These requests were posted already as request %1: they are not posted again.")
                               .arg(earlier.reference),
                           QMessageBox::Ok, QString(), QMessageBox::Information, this);
    } catch (const DbError& e) {
        // The transaction is rolled back before the box shows, unless the
        // connection went as it committed: then its identity tells.
        const auto found = dietary::explainFailedSave(this, connection(), m_saveToken, e,
                                                      QStringLiteral("The requests were posted as request "));
        if (!found)
            suite::ui::message(QStringLiteral("Error While Posting Request  ") + e.description(), QMessageBox::Ok, QString(),
                               QMessageBox::NoIcon, this);
        // Unless the save turns out to have landed, both the rows and the token stay for another
        // try.
        if (!found || found->outcome != dietary::SaveOutcome::Landed)
            return;
    }
    // Reached after a normal post, an earlier one found again, or a failure that had landed. The
    // next save is a new one and needs its own token.
    m_saveToken.clear();
    // Has its own try, so that a failed reload is not reported as a failed post.
    try {
        RefreshForm();
    } catch (const DbError& e) {
        suite::ui::message(e.description(), QMessageBox::Ok, QString(), QMessageBox::NoIcon, this);
    }
}

// ---------------------------------------------------------------------------
// Request lists

void frmPHEntry::LoadRequests()
{
    fillList(mshflexProcessed[0], false);
    fillList(mshflexProcessed[1], true);
}

void frmPHEntry::fillList(QTableWidget* grid, bool pending)
{
    static const QStringList titles{QString(), QStringLiteral("ITEM DESCRIPTION"), QStringLiteral("QTY"),
                                    QStringLiteral("DEPT"), QStringLiteral("REQUEST DATE/TIME"), QStringLiteral("Code"),
                                    QStringLiteral("REQUESTED BY"), QStringLiteral("PROCESS DATE/TIME"),
                                    QStringLiteral("PROCESSED BY"), QStringLiteral("RESULT DATE/TIME"),
                                    QStringLiteral("RESULT BY"), QStringLiteral("REMARKS"), QStringLiteral("REQUESTNUM")};
    grid->clear();
    const auto lines = loadRequests(connection(), m_idNum, pending ? RequestStatus::Pending : RequestStatus::Processed);
    // An empty list becomes a disabled grid with one blank row and six columns. cancelRequest
    // relies on that state to ignore it.
    if (lines.isEmpty()) {
        grid->setColumnCount(6);
        grid->setRowCount(1);
        grid->setHorizontalHeaderLabels({QStringLiteral(" "), QStringLiteral("ITEM DESCRIPTION"), QStringLiteral("QTY"),
                                         QStringLiteral("DEPT"), QStringLiteral("DATE/TIME"), QStringLiteral("Code")});
        grid->setColumnWidth(0, 1);
        grid->setColumnWidth(1, 220);
        grid->setColumnWidth(4, 140);
        grid->setEnabled(false);
        return;
    }
    grid->setEnabled(true);
    grid->setColumnCount(13);
    grid->setHorizontalHeaderLabels(titles);
    // This gives 560 pixels, so quantity and department get 43 each and the columns naming people
    // 112.
    const int w = px(8400); // the grid's width in the design
    // The item code whole ("PH0001").
    const int widths[13] = {1, px(3001), w / 13, w / 13, px(2001), px(1000), w / 5, px(2001), w / 5, px(2001), w / 5,
                            pending ? px(2001) : px(3001), 80};
    for (int c = 0; c < 13; ++c)
        grid->setColumnWidth(c, widths[c]);
    grid->setRowCount(int(lines.size()));
    const auto show = suite::db::RecordSet::displayText;
    for (int r = 0; r < lines.size(); ++r) {
        const RequestLine& l = lines[r];
        // The order must match the titles above, with a blank first column. The request number has
        // to stay in column 12, where cancelRequest reads it.
        const QStringList cells{QString(),   l.description,      show(l.quantity),    l.dept,
                                show(l.requestDate), l.code,     l.requestedBy,       show(l.processDate),
                                l.processedBy, show(l.resultDate), l.resultBy,        l.remarks,
                                l.requestNum};
        for (int c = 0; c < 13; ++c)
            grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

void frmPHEntry::cancelRequest(int row)
{
    QTableWidget* pending = mshflexProcessed[1];
    if (!pending->isEnabled() || pending->columnCount() < 13 || !pending->item(row, 12))
        return;
    const QString requestNum = pending->item(row, 12)->text();
    try {
        if (suite::ui::message(QStringLiteral("Are you sure you want to Cancel this request?"),
                               QMessageBox::Yes | QMessageBox::No, QString(), QMessageBox::Question, this)
            == QMessageBox::Yes) {
            // The list may be older than the database, so the status test inside the update
            // decides, not the row on the screen.
            if (!revokeRequest(connection(), requestNum, dietary::session().audit().employee))
                suite::ui::message(QStringLiteral("This request was processed or cancelled meanwhile: nothing was cancelled."),
                                   QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Information, this);
        }
        // Also runs when the answer was No, which brings the lists up to date in any case.
        LoadRequests();
    } catch (const DbError& e) {
        suite::ui::message(QStringLiteral("Error While Canceling Request  ") + e.description(), QMessageBox::Ok, QString(),
                           QMessageBox::NoIcon, this);
    }
}

void frmPHEntry::printRequests()
{
    // The report file and the admission number are given here. Show_Report receives neither, so it
    // has to come second.
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("List_of_RequestOrders.rpt")),
                            {m_idNum});
    modGlobals::Show_Report(false, QStringLiteral("List of Request Orders"));
}

void frmPHEntry::trappedError(const QString& description, const QString& procedure)
{
    // Callers pass the bare procedure name: "txtEntry_KeyDown" is reported as
    // "frmPHEntry.txtEntry_KeyDown".
    dietary::ShowApplicationError(description, QStringLiteral("frmPHEntry.") + procedure, 10);
}
