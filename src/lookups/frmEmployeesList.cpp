/*
 * Lets the user search for an employee and hands back the account number in CompanyID. Form_Load
 * clears the result and starts the first listing from Search, so Search has to be set before it
 * runs. Each change of the search box queries again and refills the grid, and OK takes the account
 * number from the current row. eventFilter moves the focus between box and grid, with
 * m_topRowCounter deciding when an upward key leaves the grid.
 */
#include "lookups/frmEmployeesList.h"
#include "lookups/LookupQueries.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "suite/components/SuiteComponents.h"
#include "suite/ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
using suite::ui::twips;

// The grid's heading: five columns, the account number last (column 4).
const QStringList& headings()
{
    static const QStringList h{QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                               QStringLiteral("MiddleName"), QStringLiteral("Account #")};
    return h;
}
// Index of "Account #" in headings(). Cells are filled by position, so the query has to return its
// columns in the same order.
constexpr int kAccountColumn = 4;
} // namespace

frmEmployeesList::frmEmployeesList(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmEmployeesList"));
    setWindowTitle(QStringLiteral("Employees List"));
    // Measures are in twips at 15 to the pixel: 7005 / 15 gives a width of 467 and 6060 / 15 a
    // height of 404.
    setFixedSize(7005 / 15, 6060 / 15);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(0, 0, 6915, 5595));

    Label1 = new QLabel(QStringLiteral("&Search"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(180 / 15, 300 / 15);

    txtSearch = new QLineEdit(Frame1);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setGeometry(twips(840, 240, 5955, 375));
    txtSearch->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    Label1->setBuddy(txtSearch);
    txtSearch->installEventFilter(this);
    // The signal also comes when the text is set by code, which Form_Load relies on.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { searchChanged(); });

    flexMSHList = new QTableWidget(Frame1);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    flexMSHList->setGeometry(twips(120, 840, 6675, 4755));
    flexMSHList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexMSHList->setSelectionBehavior(QAbstractItemView::SelectRows);
    flexMSHList->setSelectionMode(QAbstractItemView::SingleSelection);
    flexMSHList->verticalHeader()->hide();
    flexMSHList->installEventFilter(this);
    // Mouse events in a table go to its viewport, so filtering the table alone would miss the
    // clicks.
    flexMSHList->viewport()->installEventFilter(this);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(4620, 5760, 915, 375));
    // An auto-default button can become the dialog's default, and Enter in the search box would
    // then click it.
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    cmdCancel = new QPushButton(QStringLiteral("E&xit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twips(6000, 5760, 915, 375));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    // Designed at OK's place and without an action: kept hidden so that it
    // does not cover OK.
    cmdRegister = new QPushButton(QStringLiteral("&Register"), this);
    cmdRegister->setObjectName(QStringLiteral("cmdRegister"));
    cmdRegister->setGeometry(twips(4620, 5760, 1335, 375));
    cmdRegister->setAutoDefault(false);
    cmdRegister->hide();

    flexMSHList->setColumnCount(int(headings().size()));
    flexMSHList->setHorizontalHeaderLabels(headings());
}

void frmEmployeesList::Form_Load()
{
    // Cleared first, because rejecting the dialog does not touch CompanyID and an earlier choice
    // would remain.
    CompanyID.clear();
    m_topRowCounter = 0;
    if (Search.isEmpty()) {
        // Without a new text the box sends no signal, so the list is loaded directly. A database
        // error here goes to the caller and not through searchChanged.
        LoadEmployee(txtSearch->text());
    } else {
        // The change of the box lists the employees.
        txtSearch->setText(Search);
    }
}

void frmEmployeesList::LoadEmployee(const QString& strSearch)
{
    // Queried before the grid is touched, so a failing query leaves the former rows in place.
    const suite::db::RecordSet rs = lookups::queries::employeesMatching(dietary::currentConnection(), strSearch);
    flexMSHList->clearContents();
    flexMSHList->setColumnCount(int(headings().size()));
    flexMSHList->setHorizontalHeaderLabels(headings());
    // A search that finds nobody leaves no stale rows to pick from.
    flexMSHList->setRowCount(rs.recordCount());
    // The inner loop stops at the smaller column count: a result with 4 columns leaves the account
    // cell without an item. The table takes ownership of the items.
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < headings().size() && c < rs.fieldCount(); ++c)
            flexMSHList->setItem(r, c, new QTableWidgetItem(suite::db::RecordSet::displayText(rs.valueAt(r, c))));
    // Makes the first match current, so OK can take it without a click in the grid.
    if (rs.recordCount() > 0)
        flexMSHList->setCurrentCell(0, 0);
}

void frmEmployeesList::searchChanged()
{
    try {
        // The error is caught here because an exception must not pass through Qt's signal
        // delivery.
        LoadEmployee(txtSearch->text());
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmEmployeesList.txtSearch_Change"), 10);
    }
}

void frmEmployeesList::cmdOK_Click()
{
    const int row = flexMSHList->currentRow();
    // No current row, or a cell without an item, gives an empty CompanyID while the dialog is
    // still accepted, so acceptance alone does not prove a choice.
    const QTableWidgetItem* item = row >= 0 ? flexMSHList->item(row, kAccountColumn) : nullptr;
    CompanyID = item ? item->text() : QString();
    done(QDialog::Accepted);
}

void frmEmployeesList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmEmployeesList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearch) {
        if (event->type() == QEvent::FocusIn) {
            txtSearch->selectAll();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Down) {
                if (flexMSHList->isEnabled())
                    flexMSHList->setFocus();
                // Consumed even when the grid is disabled, so the box does not handle Down itself.
                return true;
            }
            if (Ovalix::KeyPress::ForwardInUpperCase(txtSearch, key))
                return true;
        }
    } else if (watched == flexMSHList || watched == flexMSHList->viewport()) {
        // Read before the table handles the event, so for a key it is the row the selection is
        // about to leave.
        const bool onTopRow = flexMSHList->currentRow() == 0;
        // Entering or clicking the grid on its top row sets the counter, so the next upward key
        // there returns to the box.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) {
            if (onTopRow)
                m_topRowCounter = 1;
        } else if (event->type() == QEvent::KeyPress && watched == flexMSHList) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && onTopRow) {
                // With the counter at 0, the first Up or Page Up on row 0 only raises it to 1; the
                // second resets it and moves the focus to the box. This way, arriving at the top
                // with a run of Up keys does not leave the grid at once.
                if (m_topRowCounter == 1) {
                    m_topRowCounter = 0;
                    txtSearch->setFocus();
                    return true;
                }
                ++m_topRowCounter;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
