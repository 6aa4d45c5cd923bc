/*
 * Lists the enteral feeding entries and edits one of them in a panel that is hidden until needed.
 * Add takes a patient from frmOFPatient, while Edit copies the current grid row into the panel.
 * Both set m_new and m_efNum, which decide whether Save creates an entry or updates one and
 * whether Revoke is allowed. After a save or a completed revoke, ClearEntry resets this state and
 * reloads the list. Rows are read back from the grids by column number, so the order of the
 * query's fields, the headers and the widths must stay in step.
 */
#include "nutrition/frmEnteral.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "nutrition/CarePlanRules.h"
#include "nutrition/NutritionQueries.h"
#include "nutrition/RecordBinding.h"
#include "suite/db/DbError.h"
#include "suite/ui/CappedText.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace nutrition;

namespace {
// AmountPerFeeding holds at most this many characters.
constexpr int kFeedingLength = 40;

// Both grids select whole rows, one at a time, and can't be edited in place. The callers act on
// currentRow(), so the selection is what Edit and Select work with.
QTableWidget* makeGrid(QWidget* parent, const char* name)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

// Columns 1.. of the grid from the rows; column 0 stays empty.
// Lists the rows from the grid's second column on (the first is the row's
// marker); `cellText(row, column)` gives a result column's text as shown.
template <class CellText>
void fillGrid(QTableWidget* grid, int rowCount, int fieldCount, const CellText& cellText)
{
    // Shrinking the count deletes the surplus rows, and setItem replaces what the others held, so
    // no old text survives in the columns being filled. The column test drops fields that don't
    // fit: with 9 columns, at most 8 fields are shown, field 0 in column 1 and field 7 in column
    // 8.
    grid->setRowCount(rowCount);
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < fieldCount && c + 1 < grid->columnCount(); ++c)
            grid->setItem(r, c + 1, new QTableWidgetItem(cellText(r, c)));
    // Makes the first row current, so Edit or Select works right after a load without a click. An
    // empty result leaves no current row, which the callers test for.
    if (rowCount > 0)
        grid->setCurrentCell(0, 1);
}

void fillGrid(QTableWidget* grid, const suite::db::RecordSet& rs)
{
    fillGrid(grid, rs.recordCount(), rs.fieldCount(),
             [&](int r, int c) { return suite::db::RecordSet::displayText(rs.valueAt(r, c)); });
}

void fillGrid(QTableWidget* grid, const dietary::TypedRows& rows)
{
    fillGrid(grid, rows.recordCount(), rows.fieldCount(), [&](int r, int c) { return rows.text(r, c); });
}

// A cell without an item reads as empty text, so callers needn't test for null.
QString cellText(const QTableWidget* grid, int row, int column)
{
    const auto* item = grid->item(row, column);
    return item ? item->text() : QString();
}
} // namespace

// Builds the patient picker and loads its list at once. The result is kept in members that the
// caller reads after the dialog has closed, so the picker must outlive the modal call.
frmOFPatient::frmOFPatient(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOFPatient"));
    setWindowTitle(QStringLiteral("Search Patient"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Search Patient"), this), 1);
    auto* closer = new QToolButton(this);
    closer->setObjectName(QStringLiteral("imgClose"));
    closer->setText(QStringLiteral("X"));
    connect(closer, &QToolButton::clicked, this, [this] {
        // Marks the dialog as closed without a choice before it is left.
        m_picked = false;
        reject();
    });
    top->addWidget(closer);
    outer->addLayout(top);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("LastName :"), this));
    auto* lastName = new QLineEdit(this);
    lastName->setObjectName(QStringLiteral("LastName"));
    lastName->setMaxLength(60);
    search->addWidget(lastName);
    auto* find = new QPushButton(QStringLiteral("Search"), this);
    find->setObjectName(QStringLiteral("cmdSearch"));
    find->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, [this] { Fn_LoadInPatient(); });
    search->addWidget(find);
    outer->addLayout(search);
    m_grid = makeGrid(this, "GridEntPatient");
    m_grid->setColumnCount(9);
    m_grid->setHorizontalHeaderLabels({QString(), QStringLiteral("IDNum "), QStringLiteral("HospNum "), QStringLiteral("PatientName   "),
                                       QStringLiteral("AdmissionDate "), QStringLiteral("Religion "), QStringLiteral("Diet "),
                                       QStringLiteral("DietCode "), QString()});
    // A width of 0 hides the column but keeps its data. Column 8 is such a column, and pick()
    // takes the room number from it.
    const int widths[] = {0, 1000, 1000, 3500, 1100, 1100, 3000, 0, 0};
    for (int c = 0; c < 9; ++c) {
        m_grid->setColumnHidden(c, widths[c] == 0);
        m_grid->setColumnWidth(c, suite::ui::twipsToPixels(widths[c]));
    }
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { pick(); });
    outer->addWidget(m_grid, 1);
    auto* select = new QPushButton(QStringLiteral("Select"), this);
    select->setObjectName(QStringLiteral("cmdSelect"));
    select->setAutoDefault(false);
    connect(select, &QPushButton::clicked, this, [this] { pick(); });
    outer->addWidget(select, 0, Qt::AlignRight);
    resize(760, 380);
    // The LastName box is still empty here, so the first list is the query's answer to an empty
    // name.
    Fn_LoadInPatient();
}

// Runs the query with the text of the LastName box. A database error is reported and the list
// stays as it was.
void frmOFPatient::Fn_LoadInPatient()
{
    try {
        const auto rs = enteralInPatients(dietary::currentConnection(), findChild<QLineEdit*>(QStringLiteral("LastName"))->text());
        if (!rs.isEmpty())
            fillGrid(m_grid, rs); // no match keeps the list shown
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmOFPatient.Fn_LoadInPatient"), 0);
    }
}

// Serves the double-click and the Select button. With no current row, or a row without an
// admission number, nothing is picked and the dialog stays open. The column numbers are one higher
// than the query's field numbers, because column 0 is the marker.
void frmOFPatient::pick()
{
    const int row = m_grid->currentRow();
    if (row < 0 || cellText(m_grid, row, 1).isEmpty())
        return;
    m_idNum = cellText(m_grid, row, 1).trimmed();
    m_patientName = cellText(m_grid, row, 3).trimmed();
    m_roomNo = cellText(m_grid, row, 8).trimmed();
    m_picked = true;
    accept();
}

// Builds the search row, the list and the entry panel, then loads the list. The panel's boxes are
// found by objectName in the other methods, so a renamed box must be renamed there too.
frmEnteral::frmEnteral(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEnteral"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("ENTERAL FEEDING DAILY CENSUS"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    title->setFont(f);
    top->addWidget(title, 1);
    auto* closer = new QToolButton(this);
    closer->setObjectName(QStringLiteral("imgClose"));
    closer->setText(QStringLiteral("X"));
    connect(closer, &QToolButton::clicked, this, &QDialog::reject);
    top->addWidget(closer);
    outer->addLayout(top);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Last Name :"), this));
    auto* txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setMaxLength(60);
    search->addWidget(txtSearch);
    auto* command2 = new QPushButton(QStringLiteral("Search"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    command2->setAutoDefault(false);
    connect(command2, &QPushButton::clicked, this, [this] { InitTable(); });
    search->addWidget(command2);
    outer->addLayout(search);

    m_grid = makeGrid(this, "grdEnteral");
    m_grid->setColumnCount(9);
    m_grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Adm. No."), QStringLiteral("Room"), QStringLiteral("Patient Name"),
                                       QStringLiteral("Total Calories"), QStringLiteral("Milk"), QStringLiteral("Amount/ Feeding"),
                                       QString(), QStringLiteral("EFNum")});
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { cmdEdit_Click(); });
    outer->addWidget(m_grid, 1);
    outer->addWidget(new QLabel(QStringLiteral("Double-click on the patient you want to edit."), this));

    auto* commands = new QHBoxLayout;
    commands->addStretch();
    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    add->setObjectName(QStringLiteral("cmdadd"));
    auto* edit = new QPushButton(QStringLiteral("&Edit"), this);
    edit->setObjectName(QStringLiteral("cmdEdit"));
    for (auto* b : {add, edit}) {
        b->setAutoDefault(false);
        commands->addWidget(b);
    }
    connect(add, &QPushButton::clicked, this, [this] { cmdadd_Click(); });
    connect(edit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    outer->addLayout(commands);

    auto* panel = new QGroupBox(QStringLiteral(" Patient Information"), this);
    panel->setObjectName(QStringLiteral("pctPatientInfo"));
    m_panel = panel;
    auto* pg = new QGridLayout(panel);
    const struct {
        const char* name;
        const char* caption;
        bool editable;
        int maxLength;
    } boxes[] = {{"txtIDNum", "Admission No.", false, 20}, {"txtRoomNo", "Room No.", false, 20},
                 {"txtPatientName", "Patient Name", false, 200}, {"txtCalories", "Total Calories", true, 40},
                 {"txtMilk", "Milk", true, 100}};
    // Counts the panel's grid rows as they are used. The five boxes take rows 0 to 4, the feeding
    // box 5, the entry number 6 and the buttons 7.
    int row = 0;
    for (const auto& b : boxes) {
        pg->addWidget(new QLabel(QString::fromLatin1(b.caption), panel), row, 0);
        auto* e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(b.name));
        e->setReadOnly(!b.editable);
        e->setMaxLength(b.maxLength);
        pg->addWidget(e, row++, 1);
    }
    pg->addWidget(new QLabel(QStringLiteral("Amount/ Feeding"), panel), row, 0);
    // Several lines, no longer than the column that keeps them.
    auto* feeding = new QPlainTextEdit(panel);
    feeding->setObjectName(QStringLiteral("txtFeeding"));
    // Tab would otherwise be typed into the text instead of moving to the next control.
    feeding->setTabChangesFocus(true);
    // Room for three lines plus 12 pixels for the frame and margins. With a line spacing of 16
    // pixels that makes 60.
    feeding->setFixedHeight(feeding->fontMetrics().lineSpacing() * 3 + 12);
    suite::ui::capLength(feeding, kFeedingLength);
    pg->addWidget(feeding, row++, 1);
    pg->addWidget(new QLabel(QStringLiteral("EFNnumber:"), panel), row, 0);
    m_label11 = new QLabel(panel);
    m_label11->setObjectName(QStringLiteral("Label11"));
    pg->addWidget(m_label11, row++, 1);
    auto* panelButtons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&Save"), panel);
    ok->setObjectName(QStringLiteral("cmdOk"));
    auto* revoke = new QPushButton(QStringLiteral("&Revoke"), panel);
    revoke->setObjectName(QStringLiteral("cmdRevoke"));
    auto* hide = new QToolButton(panel);
    hide->setObjectName(QStringLiteral("imgHidePanel"));
    hide->setText(QStringLiteral("X"));
    for (auto* b : {ok, revoke})
        b->setAutoDefault(false);
    panelButtons->addWidget(ok);
    panelButtons->addWidget(revoke);
    panelButtons->addStretch();
    panelButtons->addWidget(hide);
    pg->addLayout(panelButtons, row, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(revoke, &QPushButton::clicked, this, [this] { cmdRevoke_Click(); });
    // Only hides the panel. The boxes, m_new and m_efNum keep their values.
    connect(hide, &QToolButton::clicked, this, [this] { showPanel(false); });
    outer->addWidget(panel);
    panel->hide();
    resize(820, 560);

    InitTable();
    m_new = false;
}

// Reads line boxes and the several-line feeding box alike, since boxText handles both kinds.
QString frmEnteral::text(const char* name) const { return boxText(findChild<QWidget*>(QString::fromLatin1(name))); }

void frmEnteral::setText(const char* name, const QString& text)
{
    setBoxText(findChild<QWidget*>(QString::fromLatin1(name)), text);
}

void frmEnteral::showPanel(bool on) { m_panel->setVisible(on); }

void frmEnteral::Show(const dietary::NoInput&)
{
    frmEnteral form(dietary::shellWindow());
    suite::ui::execModal(&form);
}

// Reloads the census for the name in the search box. When the query fails, the rows already listed
// stay, because fillGrid is never reached.
void frmEnteral::InitTable()
{
    try {
        fillGrid(m_grid, enteralCensus(dietary::currentConnection(), text("txtSearch")));
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmEnteral.InitTable"), 0);
    }
    // A width of 1 or less hides the column, here 0, 7 and 8. Column 8 holds the entry number that
    // cmdEdit_Click needs, so it must stay in the grid although it isn't seen. The widths are set
    // again after each load, which undoes a change the user made by dragging.
    const int widths[] = {1, 1000, 800, 3500, 1600, 1200, 3000, 0, 0};
    for (int c = 0; c < 9; ++c) {
        m_grid->setColumnHidden(c, widths[c] <= 1);
        m_grid->setColumnWidth(c, suite::ui::twipsToPixels(widths[c]));
    }
}

// Starts a new entry for a patient from the picker. m_efNum is emptied along with setting m_new,
// so the number of an entry edited before can't be carried into the new one.
void frmEnteral::cmdadd_Click()
{
    frmOFPatient picker(this);
    suite::ui::execModal(&picker);
    // A picker closed without a pick leaves the panel as it was.
    if (!picker.NewEnteralFeeding())
        return;
    m_new = true;
    m_efNum.clear();
    m_label11->clear();
    setText("txtIDNum", picker.IdNum());
    setText("txtPatientName", picker.PatientName());
    setText("txtRoomNo", picker.RoomNo());
    showPanel(true);
}

void frmEnteral::cmdEdit_Click()
{
    const int row = m_grid->currentRow();
    if (row < 0 || cellText(m_grid, row, 1).isEmpty())
        return;
    showPanel(true);
    // The order follows the grid's columns 1 to 6, so names[0] is filled from column 1 and
    // names[5], the feeding text, from column 6. Moving a column means moving its name here.
    const char* names[] = {"txtIDNum", "txtRoomNo", "txtPatientName", "txtCalories", "txtMilk", "txtFeeding"};
    for (int c = 0; c < 6; ++c)
        setText(names[c], cellText(m_grid, row, c + 1));
    // This number identifies the entry when it is saved or revoked, and the label only displays
    // it.
    m_efNum = cellText(m_grid, row, 8);
    m_label11->setText(m_efNum);
    m_new = false;
}

void frmEnteral::cmdOk_Click()
{
    // The panel is hidden before the checks, so each path that stops early has to show it again or
    // the user would lose sight of the input.
    showPanel(false);
    const struct {
        const char* name;
        const char* message;
    } required[] = {{"txtCalories", " Please enter amount of calories."},
                    {"txtMilk", "Please enter amount of milk."},
                    {"txtFeeding", "Please enter Amount of Feeding"}};
    // Stops at the first empty box, in the order listed, so the user gets one message at a time.
    for (const auto& r : required)
        if (StringLen(text(r.name)) == 0) {
            suite::ui::message(QString::fromLatin1(r.message), QMessageBox::Ok, QString(), QMessageBox::Critical, this);
            showPanel(true);
            return;
        }
    // Only the calories have to be a number. Milk and feeding are taken as typed.
    if (const QString refusal = entryRefusal(EntryKind::Number, text("txtCalories")); !refusal.isEmpty()) {
        suite::ui::message(refusal, QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Information, this);
        showPanel(true);
        return;
    }
    // This is the state after ClearEntry: not new, and no number to update.
    if (!m_new && m_efNum.isEmpty()) {
        showPanel(true);
        return; // neither a picked patient nor a listed entry
    }
    try {
        // The values are matched by position, and feeding comes before milk here, unlike in the
        // grid. A new entry passes "0" as its number together with m_new set, and an existing one
        // passes its own number.
        saveEnteralEntry(dietary::currentConnection(),
                         {text("txtIDNum"), text("txtRoomNo"), text("txtPatientName"),
                          text("txtCalories"), text("txtFeeding"), text("txtMilk"),
                          m_new ? QStringLiteral("0") : m_efNum, m_new});
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmEnteral.cmdOk_Click"), 0);
        // The boxes still hold the input, so the user can try again.
        showPanel(true);
        return;
    }
    suite::ui::message(QStringLiteral("Data Successfully Saved."), QMessageBox::Ok, QStringLiteral("Message"),
                       QMessageBox::Information, this);
    ClearEntry();
}

// Takes back a saved entry after the user confirms. An entry being added has no number yet and is
// refused. Any answer but Yes ends here with the panel unchanged.
void frmEnteral::cmdRevoke_Click()
{
    if (m_new || m_efNum.isEmpty()) {
        suite::ui::message(QStringLiteral("Only a saved entry can be revoked."), QMessageBox::Ok, QStringLiteral("Message"),
                           QMessageBox::Information, this);
        return;
    }
    if (suite::ui::message(QStringLiteral("Do you want to revoke this entry?"), QMessageBox::Yes | QMessageBox::No, QString(),
                           QMessageBox::NoIcon, this) != QMessageBox::Yes)
        return;
    // Receives the count returned by the query, so that 0 can be told apart from success. After a
    // database error the panel stays open and the list isn't reloaded.
    int revoked = 0;
    try {
        revoked = revokeEnteralEntry(dietary::currentConnection(), text("txtIDNum"), m_efNum);
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmEnteral.cmdRevoke_Click"), 0);
        return;
    }
    if (revoked == 0) {
        suite::ui::message(QStringLiteral("The entry was not revoked: it is no longer in the census."), QMessageBox::Ok,
                           QStringLiteral("Message"), QMessageBox::Information, this);
    } else {
        suite::ui::message(QStringLiteral("Data Successfully Saved."), QMessageBox::Ok, QStringLiteral("Message"),
                           QMessageBox::Information, this);
    }
    // Runs for both outcomes, so an entry that had already gone also disappears from the list.
    ClearEntry();
}

// Returns the form to its state after opening, with no entry chosen and the panel hidden. The
// search text is kept, so the reloaded list is still limited to the same name.
void frmEnteral::ClearEntry()
{
    for (const char* name : {"txtIDNum", "txtRoomNo", "txtPatientName", "txtCalories", "txtMilk", "txtFeeding"})
        setText(name, QString());
    m_label11->clear();
    m_efNum.clear();
    showPanel(false);
    m_new = false;
    InitTable();
}
