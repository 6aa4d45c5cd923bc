/*
 * Shows two typed-in grids, one of meals and one of dietary instructions, and keeps the totals of
 * the meals grid. Each grid has a Sheet record pairing it with one line edit that is laid over the
 * current cell while typing. Key presses of both widgets pass through eventFilter, which finds the
 * Sheet and moves, edits, commits or refuses. Changes of the current cell go through enterCell,
 * which closes the editor, moves the highlight and remembers the cell's text for Escape. Enter or
 * Tab in the meals editor recomputes the totals through computeMealTotals.
 */
#include "reports/frmProfessionalServices.h"
#include "reports/StatisticsSheet.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace reports::statistics;

namespace {

// The same colour as the editor's style sheet, so the box blends into the highlighted cell.
const QColor kCurrentCell(0xFF, 0xFF, 0xC0); // &H00C0FFFF&

} // namespace

// One grid with its editor and editing state. The widgets belong to their Qt parents; the record
// itself is deleted by the destructor.
struct frmProfessionalServices::Sheet {
    QTableWidget* grid = nullptr;
    QLineEdit* editor = nullptr;
    // True when leaving the editor with Enter or Tab must run computeTotals, which works on FG1
    // only.
    bool totals = false;
    // The current cell's text as it was on entering the cell; Escape puts it back.
    QString remembered;
};

frmProfessionalServices::frmProfessionalServices(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProfessionalServices"));
    setWindowTitle(QStringLiteral("Monthly Professional Services"));
    setAttribute(Qt::WA_DeleteOnClose);

    // Header: boxes nothing fills or reads, a date and Refresh that do nothing.
    auto* header = new QGroupBox(this);
    auto* h = new QGridLayout(header);
    h->addWidget(new QLabel(QStringLiteral("Number of Persons Serverd"), header), 0, 0, 1, 2);
    const char* persons[] = {"Pay Patients", "Service Patients", "Personnel", "Out Patients", "Total"};
    for (int i = 0; i < 5; ++i) {
        txtNumPatientServe[i] = new QLineEdit(header);
        txtNumPatientServe[i]->setObjectName(QStringLiteral("txtNumPatientServe_%1").arg(i));
        h->addWidget(new QLabel(QString::fromLatin1(persons[i]), header), i + 1, 0);
        h->addWidget(txtNumPatientServe[i], i + 1, 1);
    }
    h->addWidget(new QLabel(QStringLiteral("Number of Meals Served"), header), 0, 2, 1, 2);
    const char* mealsServed[] = {"Regular Diets", "Therapeutic Diets", "Total"};
    for (int i = 0; i < 3; ++i) {
        txtNumMealsServed[i] = new QLineEdit(header);
        txtNumMealsServed[i]->setObjectName(QStringLiteral("txtNumMealsServed_%1").arg(i));
        h->addWidget(new QLabel(QString::fromLatin1(mealsServed[i]), header), i + 1, 2);
        h->addWidget(txtNumMealsServed[i], i + 1, 3);
    }
    dtpDate = new QDateEdit(QDate::currentDate(), header);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setAccessibleName(QStringLiteral("Date"));
    cmdRefresh = new QPushButton(QStringLiteral("&Refresh"), header);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    h->addWidget(dtpDate, 0, 4);
    h->addWidget(cmdRefresh, 1, 4);

    auto makeSheet = [this](const char* gridName, const char* editorName, int rows, int cols, bool totals) {
        auto* s = new Sheet;
        s->grid = new QTableWidget(rows, cols, this);
        s->grid->setObjectName(QString::fromLatin1(gridName));
        s->grid->horizontalHeader()->setVisible(false);
        s->grid->verticalHeader()->setVisible(false);
        // The table's own editing is off, so that text enters cells only through the editor box
        // and eventFilter.
        s->grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        s->grid->setSelectionMode(QAbstractItemView::SingleSelection);
        s->grid->installEventFilter(this);
        // A child of the viewport, so the rectangle from visualItemRect can be used for it
        // unchanged.
        s->editor = new QLineEdit(s->grid->viewport());
        s->editor->setObjectName(QString::fromLatin1(editorName));
        s->editor->setMaxLength(20);
        s->editor->setFrame(false);
        s->editor->setStyleSheet(QStringLiteral("background: #FFFFC0"));
        s->editor->hide();
        s->editor->installEventFilter(this);
        s->totals = totals;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                auto* item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                // Row 0 and column 0 hold the captions: they cannot be selected and are painted
                // like a button.
                if (r == 0 || c == 0) {
                    item->setFlags(Qt::ItemIsEnabled);
                    item->setBackground(palette().button());
                }
                s->grid->setItem(r, c, item);
            }
        // The lambdas hold the Sheet pointer itself, so the record has to stay at one address
        // while the grid can still signal.
        connect(s->grid, &QTableWidget::currentCellChanged, this,
                [this, s](int row, int col, int oldRow, int oldCol) { enterCell(*s, row, col, oldRow, oldCol); });
        // What is typed in the box shows in its cell at once.
        connect(s->editor, &QLineEdit::textEdited, this, [s](const QString& text) {
            if (QTableWidgetItem* item = s->grid->currentItem())
                item->setText(text);
        });
        m_sheets << s;
        return s;
    };
    Sheet* meals = makeSheet("FG1", "T1", 7, 5, true);
    Sheet* instructions = makeSheet("FG2", "T2", 12, 4, false);
    FG1 = meals->grid;
    T1 = meals->editor;
    FG2 = instructions->grid;
    T2 = instructions->editor;
    // Both layout methods write into existing items, so they can run only after makeSheet has
    // filled the grids.
    LayoutMealsGrid();
    LayoutInstructionsGrid();
    for (Sheet* s : m_sheets) {
        // Fires enterCell with no previous cell, which highlights the first cell below and right
        // of the captions and remembers its text.
        s->grid->setCurrentCell(1, 1);
        // Rows one line high, so both sheets fit a 768-pixel screen.
        s->grid->verticalHeader()->setDefaultSectionSize(s->grid->fontMetrics().height() + 6);
        // Room for every row plus 4 pixels: with a 16-pixel font height, rows are 22 and the
        // 12-row grid needs 268.
        s->grid->setMinimumHeight(s->grid->rowCount() * s->grid->verticalHeader()->defaultSectionSize() + 4);
    }

    cmdProfServices[1] = new QPushButton(QStringLiteral("&Save/Print"), this);
    cmdProfServices[1]->setObjectName(QStringLiteral("cmdProfServices_1"));
    cmdProfServices[0] = new QPushButton(QStringLiteral("&Exit"), this);
    cmdProfServices[0]->setObjectName(QStringLiteral("cmdProfServices_0"));
    connect(cmdProfServices[0], &QPushButton::clicked, this, [this] {
        // Inside an MDI area the frame around the sheet is closed, and the sheet is deleted with
        // it. Otherwise the sheet is itself the window.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdProfServices[1]);
    buttons->addWidget(cmdProfServices[0]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(FG1, 3);
    layout->addWidget(FG2, 5);
    layout->addLayout(buttons);
    resize(1000, 700);
}

// Sheet records have no Qt parent, so they are freed here; the grids and editors are child widgets
// and are deleted by the base class.
frmProfessionalServices::~frmProfessionalServices() { qDeleteAll(m_sheets); }

void frmProfessionalServices::LayoutMealsGrid()
{
    const int widths[] = {3500, 1800, 1800, 1800, 2500};
    const char* top[] = {"Number of Meals", "In-Patients", "Out-Patients", "Others", "Total"};
    const char* side[] = {"Breakfast", "Lunch", "Supper", "Snack", "Tubefeeding", "Total"};
    for (int c = 0; c < 5; ++c) {
        // The listed widths are divided by 15 as whole numbers: 3500 becomes 233 pixels.
        FG1->setColumnWidth(c, widths[c] / 15);
        FG1->item(0, c)->setText(QString::fromLatin1(top[c]));
    }
    for (int r = 0; r < 6; ++r)
        FG1->item(r + 1, 0)->setText(QString::fromLatin1(side[r]));
}

// Unlike the meals grid, this one is made with totals off: its Total row and column are ordinary
// cells that hold what is typed.
void frmProfessionalServices::LayoutInstructionsGrid()
{
    const int widths[] = {4300, 1800, 1800, 2300};
    const char* top[] = {"Dietary Instruction", "In-Patients", "Out-Patients", "Total"};
    const char* side[] = {"Modified Protein and Modified Protein WOR", "Diabetic and Diabetic WOR", "Modified Na and Modified Na",
                          "Low Purine and Other WOR", "Tube Feeding", "Full Diet", "NPO", "No Added Salt",
                          "Liquid Diet GL/CL", "Others", "Total"};
    for (int c = 0; c < 4; ++c) {
        FG2->setColumnWidth(c, widths[c] / 15);
        FG2->item(0, c)->setText(QString::fromLatin1(top[c]));
    }
    for (int r = 0; r < 11; ++r)
        FG2->item(r + 1, 0)->setText(QString::fromLatin1(side[r]));
}

frmProfessionalServices* frmProfessionalServices::ShowWindow(QWidget* mainWindow)
{
    // One sheet at a time: opening it again brings the open one forward with
    // what was typed in it; a closed sheet is gone and the next one starts empty.
    static QPointer<frmProfessionalServices> open;
    // The window to bring forward is the MDI frame when there is one, else the sheet itself. The
    // pointer is null before the first opening and after the sheet is deleted.
    QWidget* frame = open ? (qobject_cast<QMdiSubWindow*>(open->parentWidget()) ? open->parentWidget() : open.data()) : nullptr;
    // isHidden looks at this window's own state, so a sheet whose main window is not visible at
    // the moment still counts as open.
    if (frame && !frame->isHidden()) { // a closed window is on its way out
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
            sub->mdiArea()->setActiveSubWindow(sub);
        else
            frame->activateWindow();
        frame->raise();
        return open;
    }
    auto* sheet = new frmProfessionalServices;
    open = sheet;
    // Without a main window, or without an MDI area in it, the sheet opens as a separate top-level
    // window.
    QMdiArea* mdi = mainWindow ? mainWindow->findChild<QMdiArea*>() : nullptr;
    if (mdi) {
        QMdiSubWindow* sub = mdi->addSubWindow(sheet);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    } else {
        sheet->setWindowFlag(Qt::Window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->show();
    }
    return sheet;
}

// Finds the record for either of its two widgets; any other object gives null, which callers must
// check.
frmProfessionalServices::Sheet* frmProfessionalServices::sheetOf(QObject* o)
{
    for (Sheet* s : m_sheets)
        if (s->grid == o || s->editor == o)
            return s;
    return nullptr;
}

// Runs on each change of the current cell, by mouse, key or code. Callers that move the cell rely
// on it to hide the editor and return the focus to the grid.
void frmProfessionalServices::enterCell(Sheet& s, int row, int col, int oldRow, int oldCol)
{
    // The caption row and column are fixed: a click on a caption leaves the
    // current cell where it was, so a caption is never typed over.
    if (row == 0 || col == 0) {
        // This call enters the function again. From (2,3), a click on (2,0) comes back as a move
        // from (2,0) to (2,3), which does the normal work below. With no earlier cell, row or
        // column 1 is used.
        s.grid->setCurrentCell(oldRow > 0 ? oldRow : 1, oldCol > 0 ? oldCol : 1);
        return;
    }
    s.editor->hide();
    // The previous cell may be absent (-1) or a caption, as after the jump back above; a caption
    // must keep its own background.
    if (QTableWidgetItem* old = s.grid->item(oldRow, oldCol); old && oldRow > 0 && oldCol > 0)
        old->setBackground(palette().window());
    if (QTableWidgetItem* item = s.grid->item(row, col)) {
        // Taken before any typing in the cell, as Escape must restore the text from before the
        // edit.
        s.remembered = item->text();
        if (row > 0 && col > 0)
            item->setBackground(kCurrentCell);
    }
    s.grid->setFocus();
}

// Lays the editor over the current cell with the cell's present text. Callers that want a changed
// text set it in the cell first.
void frmProfessionalServices::ShowCellEditor(QTableWidget* grid)
{
    Sheet* s = sheetOf(grid);
    QTableWidgetItem* item = grid->currentItem();
    if (!s || !item)
        return;
    s->editor->setGeometry(grid->visualItemRect(item));
    s->editor->setText(item->text());
    s->editor->show();
    // At the end, so typing goes on after the first key: "1" opens the box holding "1", and a
    // following "2" makes "12".
    s->editor->setCursorPosition(int(s->editor->text().size()));
    s->editor->setFocus();
}

// Moves right, then to column 1 of the next row, passing over the captions. In the 7 by 5 grid
// (1,4) goes to (2,1), and the last cell (6,4) stays where it is.
void frmProfessionalServices::AdvanceCell(QTableWidget* grid)
{
    const int row = grid->currentRow(), col = grid->currentColumn();
    if (col < grid->columnCount() - 1)
        grid->setCurrentCell(row, col + 1);
    else if (row < grid->rowCount() - 1)
        grid->setCurrentCell(row + 1, 1);
}

// Copies the whole meals grid, captions included, so that row and column numbers match those
// computeMealTotals expects, then writes back all but the captions.
void frmProfessionalServices::computeTotals()
{
    QVector<QStringList> cells(FG1->rowCount());
    for (int r = 0; r < FG1->rowCount(); ++r)
        for (int c = 0; c < FG1->columnCount(); ++c)
            cells[r] << FG1->item(r, c)->text();
    computeMealTotals(cells);
    for (int r = 1; r < FG1->rowCount(); ++r)
        for (int c = 1; c < FG1->columnCount(); ++c)
            FG1->item(r, c)->setText(cells[r][c]);
}

void frmProfessionalServices::commitEditor(Sheet& s)
{
    // Must come before AdvanceCell, which changes the current cell; later the text would land in
    // the next one.
    if (QTableWidgetItem* item = s.grid->currentItem())
        item->setText(s.editor->text());
    // Hidden and refocused here as well as in enterCell, because in the last cell AdvanceCell
    // moves nothing and enterCell does not run.
    s.editor->hide();
    AdvanceCell(s.grid);
    s.grid->setFocus();
    // Last, so that the sums include the value just stored.
    if (s.totals)
        computeTotals();
}

// Handles key presses for a grid or its editor. Returning true ends the key there; passing it to
// the base class lets the widget handle it as usual. The order of the tests matters: Tab first,
// then the grid's keys, then the editor's.
bool frmProfessionalServices::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    Sheet* s = sheetOf(watched);
    if (!s)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    QTableWidget* grid = s->grid;
    const int row = grid->currentRow(), col = grid->currentColumn();

    // Tab and Shift+Tab move on to the next or previous control, as anywhere
    // else; a value being typed is kept as it stands.
    if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
        if (watched == s->editor) {
            if (QTableWidgetItem* item = grid->currentItem())
                item->setText(s->editor->text());
            // The box is closed before the focus moves on; the current cell stays the same, so
            // enterCell does not do it.
            s->editor->hide();
            if (s->totals)
                computeTotals();
        }
        focusNextPrevChild(k == Qt::Key_Tab);
        return true;
    }

    if (watched == grid) {
        if (k == Qt::Key_F2) {
            ShowCellEditor(grid);
            return true;
        }
        if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right) {
            const int r = k == Qt::Key_Up ? row - 1 : k == Qt::Key_Down ? row + 1 : row;
            const int c = k == Qt::Key_Left ? col - 1 : k == Qt::Key_Right ? col + 1 : col;
            // A step onto a caption or past the edge is ignored, but the key is still used up so
            // the table does not act on it.
            if (r >= 1 && r < grid->rowCount() && c >= 1 && c < grid->columnCount())
                grid->setCurrentCell(r, c);
            return true;
        }
        if (!acceptsKey(k, key->text()))
            return true; // refused
        QTableWidgetItem* item = grid->currentItem();
        if (!item)
            return true;
        // On the grid, Enter only moves on; the cell's text is already in place.
        if (enter) {
            AdvanceCell(grid);
        } else if (k == Qt::Key_Backspace) {
            // Removes the last character and goes on editing: "125" opens as "12". An empty cell
            // stays empty.
            QString text = item->text();
            text.chop(1);
            item->setText(text);
            ShowCellEditor(grid);
        } else {
            item->setText(key->text()); // typing on a cell starts a new value
            ShowCellEditor(grid);
        }
        return true;
    }

    // The editor box.
    QLineEdit* box = s->editor;
    if (k == Qt::Key_Escape) {
        // setText does not fire textEdited, so the cell is restored separately below. The box
        // stays open for a new value.
        box->setText(s->remembered);
        box->setCursorPosition(int(box->text().size()));
        if (QTableWidgetItem* item = grid->currentItem())
            item->setText(s->remembered);
        return true;
    }
    // At the start of the text, Left goes to the cell before, wrapping to the end of the row
    // above: in the four-column grid (3,1) goes to (2,3). In (1,1) nothing moves. The typed text
    // is already in the cell, so nothing needs storing.
    if (k == Qt::Key_Left && box->cursorPosition() == 0) {
        if (col > 1)
            grid->setCurrentCell(row, col - 1);
        else if (row > 1)
            grid->setCurrentCell(row - 1, grid->columnCount() - 1);
        return true;
    }
    // The counterpart at the end of the text: the next cell, or column 1 of the row below. In the
    // last cell the key has no effect.
    if (k == Qt::Key_Right && box->cursorPosition() == box->text().size()) {
        if (col < grid->columnCount() - 1)
            grid->setCurrentCell(row, col + 1);
        else if (row < grid->rowCount() - 1)
            grid->setCurrentCell(row + 1, 1);
        return true;
    }
    // Up and Down leave the cell from wherever the cursor stands, keeping the column; above row 1
    // or below the last row the box stays open.
    if (k == Qt::Key_Up || k == Qt::Key_Down) {
        const int r = k == Qt::Key_Up ? row - 1 : row + 1;
        if (r >= 1 && r < grid->rowCount())
            grid->setCurrentCell(r, col);
        return true;
    }
    // Left and Right inside the text, and the other keys named here, work as in any line edit.
    // They have to pass before acceptsKey, which would refuse them.
    if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_Delete)
        return QWidget::eventFilter(watched, event);
    if (!acceptsKey(k, key->text()))
        return true; // refused
    // acceptsKey lets Enter through, so it is picked out here; digits, "." and Backspace go on to
    // the line edit, whose textEdited signal updates the cell.
    if (enter) {
        commitEditor(*s);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
