/*
 * Builds the common window of the code-table editors and drives its cycle from list to entry and
 * back. LoadList() fills the grid through the editor's listRows(), and a double click, Enter or
 * the Edit button passes the current row's code to LoadRecord(). A save or cancel empties the
 * entry, returns to the list tab and reloads it. Database steps run inside guarded(), which turns
 * their failures into message boxes. Flags shared by the event handlers separate typing from text
 * set by code, and a real return to the window from the closing of its own boxes.
 */
#include "admin/CodeTableEditor.h"

#include "core/AppErrors.h"
#include "core/CommandRights.h"
#include "suite/components/SuiteComponents.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/EnterMovesFocus.h"
#include "suite/ui/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace dietary::admin {

using suite::ui::twips;

namespace {

QPushButton* button(const char* name, const QString& caption, QWidget* parent, const QRect& at)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(at);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
    // could then press one of them.
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const QString& caption, QWidget* parent, const QRect& at)
{
    auto* l = new QLabel(caption, parent);
    l->setGeometry(at);
    return l;
}

} // namespace

// Without a control box the window keeps its title but has no close button, so Close() is the way
// out. The list is not loaded here, because listRows() is pure virtual until the derived
// constructor runs.
CodeTableEditor::CodeTableEditor(const Look& look, QWidget* parent)
    : QDialog(parent, look.hasControlBox ? Qt::Dialog | Qt::WindowCloseButtonHint
                                         : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_look(look)
{
    setObjectName(QString::fromLatin1(look.objectName));
    setWindowTitle(look.caption);
    setFixedSize(twips(0, 0, 10800, 6600).size());

    lblHead = label(look.head, this, twips(120, 60, 8000, 420));
    lblHead->setObjectName(QStringLiteral("lblHead"));
    QFont headFont = lblHead->font();
    headFont.setPointSize(14);
    headFont.setBold(true);
    lblHead->setFont(headFont);

    fraOptions = new QGroupBox(QStringLiteral("Options"), this);
    fraOptions->setObjectName(QStringLiteral("fraOptions"));
    fraOptions->setGeometry(twips(9120, 600, 1560, 2520));
    cmdNew = button("cmdNew", QStringLiteral("&New"), fraOptions, twips(120, 300, 1320, 450));
    cmdEdit = button("cmdEdit", QStringLiteral("&Edit"), fraOptions, twips(120, 840, 1320, 450));
    cmdRefresh = button("cmdRefresh", QStringLiteral("&Refresh"), fraOptions, twips(120, 1380, 1320, 450));
    cmdClose = button("cmdClose", QStringLiteral("&Close"), fraOptions, twips(120, 1920, 1320, 450));

    tabBuild = new QTabWidget(this);
    tabBuild->setObjectName(QStringLiteral("tabBuild"));
    tabBuild->setGeometry(twips(120, 600, 8880, 5880));
    auto* listing = new QWidget;
    auto* entry = new QWidget;
    tabBuild->addTab(listing, QStringLiteral("Listings     "));
    tabBuild->addTab(entry, QStringLiteral("Add / Edit     "));

    lblSearch = label(QStringLiteral("Search"), listing, twips(120, 150, 800, 300));
    txtSearch = new QLineEdit(listing);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setGeometry(twips(960, 120, 7680, 330));
    lblSearch->setBuddy(txtSearch);
    grdTable = new QTableWidget(listing);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setGeometry(twips(120, 540, 8520, 4800));
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTable->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTable->verticalHeader()->hide();
    keepEnter(grdTable);

    lblCode = label(QStringLiteral("Code:"), entry, twips(240, 420, 1400, 300));
    txtCode = new QLineEdit(entry);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtCode->setGeometry(twips(1680, 390, 1800, 330));
    // The code box opens for typing only when startNewEntry() is told that the user supplies the
    // code.
    txtCode->setEnabled(false);
    lblName = label(look.nameLabel, entry, twips(240, 900, 1400, 300));
    txtName = new QLineEdit(entry);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setGeometry(twips(1680, 870, 6840, 330));
    cmdSave = button("cmdSave", QStringLiteral("&Save"), entry, twips(5760, 4620, 1320, 450));
    cmdCancel = button("cmdCancel", QStringLiteral("Ca&ncel"), entry, twips(7200, 4620, 1320, 450));

    txtSearch->installEventFilter(this);
    grdTable->installEventFilter(this);
    // In the TypedUpperCase style a text change reloads the list only if eventFilter() saw a typed
    // key before it, so text set from code causes no query. The flag is used up by each reload.
    // The other styles reload on every change.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] {
        if (m_searchStyle == SearchStyle::TypedUpperCase && !m_typed)
            return;
        m_typed = false;
        LoadList();
    });
    connect(grdTable, &QTableWidget::cellDoubleClicked, this, [this] { Edit(); });
    // The slots call the virtual methods when clicked, so they reach the derived editor's versions
    // although they are connected in the base constructor.
    connect(cmdNew, &QPushButton::clicked, this, [this] { New(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { Edit(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { LoadList(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Close(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    enterMovesFocus(this);
}

void CodeTableEditor::keepEnter(QWidget* widget) { widget->setProperty(dietary::kKeepsEnter, true); }

void CodeTableEditor::LoadList()
{
    guarded("LoadList", [this] {
        // The query runs before the grid is touched, so if it fails the old rows stay on screen.
        const suite::db::RecordSet rs = listRows(txtSearch->text());
        grdTable->setUpdatesEnabled(false);
        grdTable->clear();
        // One column more than the list has fields: 4 fields give 5 columns, and field 0, the
        // code, lands in column 1, where currentCode() looks for it.
        grdTable->setColumnCount(rs.fieldCount() + 1);
        grdTable->setHorizontalHeaderLabels(QStringList{QString()} + rs.columnNames());
        grdTable->setRowCount(rs.recordCount());
        for (int r = 0; r < rs.recordCount(); ++r)
            for (int c = 0; c < rs.fieldCount(); ++c)
                grdTable->setItem(r, c + 1, new QTableWidgetItem(suite::db::RecordSet::displayText(rs.valueAt(r, c))));
        // The first row becomes current, so Edit works at once after a load. With no rows there is
        // no current row and currentCode() returns an empty text.
        if (rs.recordCount() > 0)
            grdTable->setCurrentCell(0, 1);
        afterList();
        grdTable->setUpdatesEnabled(true);
    });
}

QString CodeTableEditor::currentCode() const
{
    const int row = grdTable->currentRow();
    const QTableWidgetItem* item = row >= 0 ? grdTable->item(row, 1) : nullptr;
    return item ? item->text() : QString();
}

// Widths are in twips and start at grid column 0, the empty one. A width of 15 or less hides its
// column: {200, 1100, 0} shows columns 0 and 1 and hides column 2. Surplus widths are ignored, and
// columns without a width stay as they are. Call it after a load, since an unfilled grid has no
// columns to set.
void CodeTableEditor::setColumnWidths(const QList<int>& widths)
{
    for (int c = 0; c < widths.size() && c < grdTable->columnCount(); ++c) {
        grdTable->setColumnHidden(c, widths[c] <= 15);
        if (widths[c] > 15)
            grdTable->setColumnWidth(c, suite::ui::twipsToPixels(widths[c]));
    }
}

void CodeTableEditor::Edit()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    LoadRecord(code);
}

// An empty code box marks an idle entry tab: Cancel() then leaves without asking.
void CodeTableEditor::ClearEntry()
{
    txtCode->clear();
    txtName->clear();
}

void CodeTableEditor::startNewEntry(const QString& code, bool codeTyped)
{
    // Clearing is virtual, so an editor's additional boxes are emptied too. It has to come before
    // the new code is set, or it would wipe that code.
    ClearEntry();
    selectTab(1);
    if (chkNew)
        chkNew->setChecked(true);
    txtCode->setEnabled(codeTyped);
    txtCode->setText(code);
    // A code given by the numbering sits in a disabled box, which cannot take the focus, so the
    // cursor goes to the name instead.
    if (codeTyped)
        txtCode->setFocus();
    else
        txtName->setFocus();
}

// Call it once the boxes are filled; it changes no text except through the "new" tick, which tells
// a later save that the record exists.
void CodeTableEditor::showForEditing(QWidget* firstBox)
{
    if (chkNew)
        chkNew->setChecked(false);
    selectTab(1);
    txtCode->setEnabled(false);
    firstBox->setFocus();
}

void CodeTableEditor::entrySaved(const QString& message)
{
    say(message, QMessageBox::Information);
    ClearEntry();
    txtCode->setEnabled(false);
    selectTab(0);
    // The reload still uses the text in the search box, so a saved record that does not match it
    // will not appear in the list.
    LoadList();
}

void CodeTableEditor::selectTab(int index) { tabBuild->setCurrentIndex(index); }

void CodeTableEditor::Cancel()
{
    // Any answer but Yes keeps the entry and the tab as they are.
    if (!txtCode->text().isEmpty()
        && say(QStringLiteral("Current entry will not be saved! Do you want to continue?"), QMessageBox::Question,
               QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    ClearEntry();
    selectTab(0);
    LoadList();
}

void CodeTableEditor::Close()
{
    m_inOwnBox = true;
    const bool close = ConfirmClose(this);
    m_inOwnBox = false;
    // done() is called directly because reject() is overridden to do nothing in windows without a
    // control box.
    if (close)
        done(QDialog::Accepted);
}

QMessageBox::StandardButton CodeTableEditor::say(const QString& text, QMessageBox::Icon icon,
                                                 QMessageBox::StandardButtons buttons, const QString& title)
{
    // The flag is up while the box is open, so event() does not take the lost activation for the
    // user going to another window.
    m_inOwnBox = true;
    const QMessageBox::StandardButton answer = suite::ui::message(text, buttons, title, icon, this);
    m_inOwnBox = false;
    return answer;
}

// Only database errors and missing rights are caught; other exceptions pass through. True means
// that the step ended without either, not that it did its work: a step that returns early, as
// after "not found", also gives true.
bool CodeTableEditor::guarded(const char* procedure, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const suite::db::DbError& e) {
        m_inOwnBox = true;
        // The place shown is the window's object name and the procedure, for example
        // "frmBuildDietList.LoadList".
        ShowApplicationError(e.description(), objectName() + QLatin1Char('.') + QLatin1String(procedure), 10);
        m_inOwnBox = false;
        return false;
    } catch (const dietary::NoRight& e) {
        say(e.text, QMessageBox::Information, QMessageBox::Ok, QStringLiteral("Message"));
        return false;
    }
}

void CodeTableEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the hook runs, so hiding and showing the window again does not repeat
    // firstShown(). event() also reads it and ignores activations before the first showing.
    m_shown = true;
    firstShown();
}

bool CodeTableEditor::event(QEvent* event)
{
    // Qt activates the window again when its own message box goes: only an
    // activation after the user went to another window counts as a return.
    if (event->type() == QEvent::WindowDeactivate && !m_inOwnBox)
        m_leftElsewhere = true;
    if (event->type() == QEvent::WindowActivate && m_shown && m_leftElsewhere && !m_inOwnBox) {
        // Cleared first, so a further activation while reactivated() runs does not call it again.
        m_leftElsewhere = false;
        reactivated();
    }
    return QDialog::event(event);
}

bool CodeTableEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == txtSearch) {
            // Down moves from the search box into the list, except in the as-typed style, where
            // the box handles all its keys itself.
            if (key->key() == Qt::Key_Down && m_searchStyle != SearchStyle::EveryChangeAsTyped) {
                grdTable->setFocus();
                return true;
            }
            if (m_searchStyle != SearchStyle::EveryChangeAsTyped) {
                // Keys without text, such as the arrows, do not count as typing. The flag must be
                // set before the key is passed on, because the textChanged handler reads it while
                // the key is being processed.
                if (!key->text().isEmpty())
                    m_typed = true;
                if (Ovalix::KeyPress::ForwardInUpperCase(txtSearch, key))
                    return true;
            }
        } else if (watched == grdTable && grdTable->property(dietary::kKeepsEnter).toBool()
                   && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Enter is consumed here after opening the row, so neither the grid nor the dialog
            // acts on it as well.
            Edit();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CodeTableEditor::reject()
{
    // Esc closes only a window with a control box; the others close by
    // their Close button.
    if (m_look.hasControlBox)
        QDialog::reject();
}

} // namespace dietary::admin
