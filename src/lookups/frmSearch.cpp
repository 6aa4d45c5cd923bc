/*
 * Runs one modal pick list in two modes chosen by blnSearchRemarks: code candidates or diet
 * remarks. A caller sets the inputs, calls Form_Load and then shows the window; both the load and
 * typed text reach the list through SearchRecords, which hands its rows to bindRows. The search
 * box and the grid feed each other, so two flags keep them from looping: m_typed lets only keyed
 * changes start a query, and m_binding mutes row changes while rows are filled. Keys pass through
 * eventFilter first, and a pick or a cancel ends in finish.
 */
#include "lookups/frmSearch.h"
#include "lookups/LookupQueries.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "suite/components/SuiteComponents.h"
#include "suite/ui/Twips.h"
#include "suite/ui/Dialogs.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

namespace {
using suite::ui::twips;
// Pixel widths taken from twips: at 96 pixels an inch, 1440 twips make 96 pixels, so 15 twips are
// one. Integer division drops the fraction: 4100 / 15 gives 273 and 800 / 15 gives 53.
constexpr int kCodeNameWidth = 4100 / 15;
constexpr int kCodeCodeWidth = 1800 / 15;
constexpr int kRemarkCodeWidth = 800 / 15;
constexpr int kRemarkTextWidth = 4500 / 15;

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are tested.
bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
} // namespace

frmSearch& frmSearch::instance()
{
    // One window object for the run; never owned by another widget.
    static QPointer<frmSearch> window;
    // The QPointer turns null if the window is ever destroyed, so the next call makes a new one
    // instead of returning a dangling reference.
    if (!window)
        window = new frmSearch;
    return *window;
}

frmSearch::frmSearch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSearch"));
    buildLayout();
}

void frmSearch::buildLayout()
{
    setFixedSize(8790 / 15, 6855 / 15);

    lblSTitle = new QLabel(this);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    lblSTitle->setGeometry(twips(200, 100, 5475, 765));
    lblSTitle->setFont(QFont(QStringLiteral("Tahoma"), 18, QFont::Bold));
    lblSTitle->setStyleSheet(QStringLiteral("color: palette(highlighted-text); background: transparent;"));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(twips(240, 120, 5640, 600));
    lblTitle->setFont(QFont(QStringLiteral("Tahoma"), 18, QFont::Bold));
    lblTitle->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128); background: transparent;"));

    lblHospital = new QLabel(this);
    lblHospital->setObjectName(QStringLiteral("lblHospital"));
    lblHospital->setGeometry(twips(240, 720, 5850, 255));
    lblHospital->setFont(QFont(QStringLiteral("Verdana"), 9, QFont::Bold));
    lblHospital->setStyleSheet(QStringLiteral("background: transparent;"));

    txtSearchStr = new QLineEdit(this);
    txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    txtSearchStr->setAccessibleName(QStringLiteral("Search"));
    txtSearchStr->setGeometry(twips(210, 1095, 6525, 375));
    txtSearchStr->setFont(QFont(QStringLiteral("Verdana"), 9));
    txtSearchStr->setStyleSheet(QStringLiteral("color: blue;"));
    txtSearchStr->installEventFilter(this);
    connect(txtSearchStr, &QLineEdit::textChanged, this, [this] { searchTextChanged(); });

    fraDispWinFrame = new QGroupBox(QStringLiteral("Records List"), this);
    fraDispWinFrame->setObjectName(QStringLiteral("fraDispWinFrame"));
    fraDispWinFrame->setGeometry(twips(210, 1500, 6525, 5175));

    grdDispWindow = new QTableWidget(fraDispWinFrame);
    grdDispWindow->setObjectName(QStringLiteral("grdDispWindow"));
    grdDispWindow->setGeometry(twips(135, 240, 6270, 4530));
    grdDispWindow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDispWindow->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDispWindow->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDispWindow->verticalHeader()->hide();
    grdDispWindow->installEventFilter(this);
    connect(grdDispWindow, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                if (row != previousRow)
                    currentRowChanged();
            });
    // cmdSelect is still null at this point; the lambda reads the member only when a double-click
    // comes, after the layout is built.
    connect(grdDispWindow, &QTableWidget::cellDoubleClicked, this, [this] {
        if (cmdSelect->isEnabled())
            cmdSelect_Click();
    });

    lblTotalCap = new QLabel(QStringLiteral("Total Records:"), fraDispWinFrame);
    lblTotalCap->setObjectName(QStringLiteral("lblTotalCap"));
    lblTotalCap->move(3720 / 15, 4830 / 15);
    lblTotal = new QLabel(QStringLiteral("0"), fraDispWinFrame);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->move(5250 / 15, 4830 / 15);

    const QFont buttonFont(QStringLiteral("Verdana"), 9, QFont::Bold);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setGeometry(twips(6840, 1080, 1815, 735));
    cmdSelect->setFont(buttonFont);
    // A QPushButton in a dialog is auto-default unless told otherwise, and Enter could then click
    // it; here Enter is left to eventFilter.
    cmdSelect->setAutoDefault(false);
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });

    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twips(6840, 1840, 1815, 735));
    cmdCancel->setFont(buttonFont);
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    lblHelpTip = new QLabel(QStringLiteral("Help Tip"), this);
    lblHelpTip->setObjectName(QStringLiteral("lblHelpTip"));
    lblHelpTip->move(750 / 15, 6405 / 15);

    // Must come last, because bindRows also writes to cmdSelect and lblTotal. It leaves an empty
    // list, a total of 0 and Select disabled.
    bindRows({}, {});
}

void frmSearch::setRemarkTargets(QLineEdit* txtRemarkCode, QPlainTextEdit* txtNewRemark)
{
    m_remarkCode = txtRemarkCode;
    m_remarkText = txtNewRemark;
}

void frmSearch::Form_Load(const std::optional<QString>& boxText)
{
    // The controls start afresh at every load.
    m_typed = false;
    {
        const QSignalBlocker quiet(txtSearchStr);
        // SearchRecords reads this box in remarks mode, so emptying it makes the first list cover
        // every remark; in code mode the first list follows m_criteria instead.
        txtSearchStr->clear();
    }

    lblHospital->setText(dietary::session().strHospitalName);
    setWindowTitle(m_caption);
    lblSTitle->setText(m_caption);
    lblTitle->setText(m_caption);
    txtSearchStr->setAccessibleName(m_caption.isEmpty() ? QStringLiteral("Search") : m_caption);

    try {
        SearchRecords();
    } catch (...) {
        bindRows({}, {}); // a list that cannot be read shows no rows
        throw;
    }
    if (blnSearchRemarks) {
        grdDispWindow->setColumnWidth(1, kRemarkCodeWidth);
        grdDispWindow->setColumnWidth(2, kRemarkTextWidth);
    } else {
        QFont bold = grdDispWindow->horizontalHeader()->font();
        bold.setBold(true);
        for (int c = 1; c < grdDispWindow->columnCount(); ++c)
            if (auto* h = grdDispWindow->horizontalHeaderItem(c))
                h->setFont(bold);
        if (gridRows() > 1) {
            // Row 1 is made current (binding the rows made it so already),
            // which writes its name into the search box, unless the caller's
            // text goes there: laying a text out in the box costs about as
            // much as listing the rows.
            if (gridRow() != 1)
                setGridRow(1);
            // setGridRow leads to currentRowChanged only when the row really changes, so the name
            // is written here for a row 1 that became current while m_binding muted the reaction.
            if (!boxText)
                currentRowChanged();
        }
        grdDispWindow->setColumnWidth(1, kCodeNameWidth);
        grdDispWindow->setColumnWidth(2, kCodeCodeWidth);
    }
    // m_typed is still false, so this write does not start a second query.
    if (boxText)
        txtSearchStr->setText(*boxText);
}

void frmSearch::DietRemarksPick(QLineEdit* txtRemarkCode, QPlainTextEdit* txtNewRemark)
{
    frmSearch& w = instance();
    // The mode has to be set before Form_Load, which chooses the query and the column widths by
    // it.
    w.blnSearchRemarks = true;
    w.setRemarkTargets(txtRemarkCode, txtNewRemark);
    try {
        w.Form_Load();
    } catch (...) {
        // The window is shared, so a mode left on here would turn the next code lookup into a
        // remarks list.
        w.blnSearchRemarks = false;
        throw;
    }
    // These follow Form_Load because it writes m_caption into the same three places.
    w.lblTitle->setText(QStringLiteral("DIET REMARKS"));
    w.lblSTitle->setText(QStringLiteral("DIET REMARKS"));
    w.setWindowTitle(QStringLiteral("Search Diet Remarks"));
    suite::ui::execModal(&w);
}

void frmSearch::SearchRecords()
{
    if (blnSearchRemarks) {
        // Every remark, active or not, that begins with the box's text.
        const suite::db::RecordSet rs = lookups::queries::dietRemarksStartingWith(dietary::currentConnection(), txtSearchStr->text());
        bindRows({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Status")}, rs);
        return;
    }
    // m_criteria holds the caller's filter at the load and the typed text afterwards.
    const suite::db::RecordSet rs =
        m_query.runWithCriteria(lookups::requireConnection(dietary::session().dbSearchConnection), m_criteria);
    bindRows(rs.columnNames(), rs);
}

// Brings the grid to the given headings and rows by reusing what it holds. Field c of a record
// lands in grid column c + 1, so three headings make four columns.
void frmSearch::bindRows(const QStringList& headings, const suite::db::RecordSet& rs)
{
    // Without this, the current-cell change below would reach currentRowChanged and overwrite what
    // the user is typing with the first row's name.
    m_binding = true;
    // The headings are made anew only when they change: a list rebuilt as
    // the user types keeps its columns, whose sizes the header would
    // otherwise measure again.
    if (headings != m_headings || grdDispWindow->columnCount() != 1 + headings.size()) {
        grdDispWindow->clear();
        grdDispWindow->setColumnCount(1 + int(headings.size()));
        // Column 0 is the grid's fixed column, of width 0.
        grdDispWindow->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
        grdDispWindow->setColumnHidden(0, true);
        for (int c = 0; c < headings.size(); ++c)
            grdDispWindow->setHorizontalHeaderItem(c + 1, new QTableWidgetItem(headings[c]));
        m_headings = headings;
    }
    // The rows already there keep their items and take the new texts (a
    // text that stays changes nothing), and a current cell that stays where
    // it is moves no header: rebuilding the list as the user types costs
    // little beside the list query. The hidden fixed column holds no items:
    // an empty cell reads as "".
    const QVector<QVariantList>& rows = rs.rows();
    const int columns = int(std::min(headings.size(), qsizetype(rs.fieldCount())));
    // Shrinking deletes the items of the surplus rows; added rows start without items, which the
    // loop then creates.
    grdDispWindow->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < headings.size(); ++c) {
            QTableWidgetItem* item = grdDispWindow->item(r, c + 1);
            if (c >= columns) {
                // A heading without a matching field gets an empty cell. takeItem gives up the
                // grid's ownership, so the item is deleted here; deleting null does nothing.
                delete grdDispWindow->takeItem(r, c + 1);
                continue;
            }
            const QString text = suite::db::RecordSet::displayText(rows[r][c]);
            if (item)
                item->setText(text);
            else
                grdDispWindow->setItem(r, c + 1, new QTableWidgetItem(text));
        }
    }
    // As a bound grid does, the first record is the current row.
    if (rs.recordCount() > 0)
        grdDispWindow->setCurrentCell(0, 1);
    m_binding = false;

    cmdSelect->setEnabled(rs.recordCount() > 0);
    lblTotal->setText(QString::number(rs.recordCount()));
}

// Grid rows count the heading as row 0, so three records give 4 rows, and grid row 3 is table row
// 2.
int frmSearch::gridRows() const { return grdDispWindow->rowCount() + 1; }

// Qt reports -1 when no cell is current, which becomes 0 here.
int frmSearch::gridRow() const { return grdDispWindow->currentRow() + 1; }

void frmSearch::setGridRow(int row)
{
    // Out-of-range rows are ignored, so the 0 that topVisibleRow returns for an empty list moves
    // nothing.
    if (row < 1 || row >= gridRows())
        return;
    // Keeps the current column but never goes below 1: column 0 is hidden, and currentColumn is -1
    // when nothing is current.
    grdDispWindow->setCurrentCell(row - 1, std::max(1, grdDispWindow->currentColumn()));
}

QString frmSearch::gridText(int row, int column) const
{
    if (row == 0) {
        const auto* h = grdDispWindow->horizontalHeaderItem(column);
        return h ? h->text() : QString();
    }
    const auto* item = grdDispWindow->item(row - 1, column);
    return item ? item->text() : QString();
}

int frmSearch::topVisibleRow() const
{
    if (gridRows() <= 1)
        return 0;
    // Asks for the row at the top edge of the viewport: index 4 there gives grid row 5. When no
    // row lies there the answer is -1, and row 1 is taken.
    const int index = grdDispWindow->rowAt(0);
    return index < 0 ? 1 : index + 1;
}

void frmSearch::currentRowChanged()
{
    if (m_binding)
        return;
    const int row = gridRow();
    if (row >= 1)
        txtSearchStr->setText(gridText(row, 1));
}

void frmSearch::searchTextChanged()
{
    // Only a change that follows a key press rebuilds the list; the program's
    // own writes into the box do not.
    if (!m_typed)
        return;
    // Cleared before the query, so that one key press accounts for one change and later writes by
    // the program do not count as typing.
    m_typed = false;
    m_criteria = txtSearchStr->text();
    try {
        SearchRecords();
    } catch (const suite::db::DbError& e) {
        // The window stays open with its previous rows.
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmSearch.txtSearchStr_Change"), 10);
    }
}

// Remarks go straight into the caller's boxes, while a code is kept for ResultCode and Valid. The
// mode is reset before closing, so the shared window is back in code mode for its next user.
void frmSearch::cmdSelect_Click()
{
    if (gridRows() <= 1)
        return;
    const int row = gridRow();
    if (row == 0)
        return; // the heading row
    if (blnSearchRemarks) {
        // The targets are QPointers: a box destroyed in the meantime reads as null and is skipped.
        if (m_remarkCode)
            m_remarkCode->setText(gridText(row, 1));
        if (m_remarkText)
            m_remarkText->setPlainText(gridText(row, 2));
    } else {
        m_resultCode = gridText(row, 2);
        m_valid = true;
    }
    blnSearchRemarks = false;
    finish(QDialog::Accepted);
}

void frmSearch::cmdCancel_Click()
{
    // m_resultCode keeps its last value after a cancel, so callers must go by Valid.
    m_valid = false;
    blnSearchRemarks = false;
    finish(QDialog::Rejected);
}

// done() closes the dialog with its result directly; reject() is overridden to do nothing and
// could not close it.
void frmSearch::finish(int result) { done(result); }

void frmSearch::reject()
{
    // Escape does not close the window: only Select and Cancel do.
}

void frmSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus arriving in the box selects its text through eventFilter, so the first typed character
    // replaces what was there.
    txtSearchStr->setFocus();
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearchStr) {
        if (event->type() == QEvent::FocusIn) {
            txtSearchStr->selectAll();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Down) {
                setGridRow(topVisibleRow());
                grdDispWindow->setFocus();
                return true;
            }
            if (isEnterKey(key->key())) {
                if (gridRows() > 1) {
                    // Enter in the box takes the top visible row, which must be made current first
                    // because cmdSelect_Click reads the current row.
                    setGridRow(topVisibleRow());
                    cmdSelect_Click();
                }
                return true;
            }
            // Set before the key is forwarded: a text change made during forwarding runs
            // searchTextChanged at once, and it must find the flag up.
            m_typed = true;
            if (Ovalix::KeyPress::ForwardInUpperCase(txtSearchStr, key))
                return true;
        }
    } else if (watched == grdDispWindow && event->type() == QEvent::KeyPress) {
        if (isEnterKey(static_cast<QKeyEvent*>(event)->key())) {
            if (cmdSelect->isEnabled())
                cmdSelect_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
