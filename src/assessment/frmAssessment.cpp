/*
 * Runs the entry window in which a patient's cash charges are typed line by line, priced,
 * totalled, saved and, on request, printed as a slip. open() lets one window exist at a time and
 * shows it modally for a walk-in, modelessly otherwise. The constructor builds the controls and
 * hands the table to ChargeEntryGrid, which gets the form itself as its policy and so reaches
 * methods such as enterKey, validateCode and passOver. A line runs from department to code, price
 * and quantity; confirming the quantity works out the amount and the total, and the save buttons
 * refuse to go on while that total box is empty. Saving collects the rows under one token kept for
 * the life of the form, so that a repeated try can be recognised.
 */
#include "assessment/frmAssessment.h"
#include "assessment/AssessmentQueries.h"
#include "core/ChargeComponents.h"
#include "core/ChargeSlip.h"
#include "core/ChargeDepartments.h"

#include "core/AppErrors.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "core/SaveIdentity.h"
#include "core/Shell.h"
#include "lookups/clsDietSearcher.h"
#include "lookups/clsRevenueCode.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using suite::ui::twips;

namespace charges {

// Set by the constructor and cleared by QPointer itself when the window is destroyed, so open()
// can test it without any clean-up code.
QPointer<frmAssessment> frmAssessment::s_instance;

namespace {

// Makes a box that only the program fills: NoFocus keeps Tab and clicks from stopping there, while
// setText still works. The parent widget owns it.
QLineEdit* readOnlyBox(QWidget* parent, const char* name, const QRect& where)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(where);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

void warn(const QString& text, const QString& title = QString())
{
    suite::ui::message(text, QMessageBox::Ok, title, QMessageBox::Warning);
}

} // namespace

// Only the walk-in branch waits for the form and can report a save. The modeless branch returns an
// empty result at once, before the user has typed anything.
dietary::AssessmentResult frmAssessment::open(const dietary::AssessmentInput& input)
{
    if (input.WalkIn) {
        // From the walk-in register: a second entry form is never opened.
        if (s_instance) {
            suite::ui::message(QStringLiteral("The Cash Assessment Entry is already open. Please close it first."), QMessageBox::Ok,
                               QStringLiteral("Message"), QMessageBox::Information);
            return {};
        }
        // The form lives on the stack, so savedNumber() has to be read before this block ends. An
        // empty number means the form was closed without a save.
        frmAssessment form(input, QApplication::activeWindow());
        suite::ui::execModal(&form);
        return {!form.savedNumber().isEmpty()};
    }
    // With a window open, the new input is dropped and the existing window comes forward still
    // holding its own patient. This test comes before the one for a missing patient, so a call
    // without an ID number also raises it.
    if (s_instance) {
        s_instance->raise();
        s_instance->activateWindow();
        return {};
    }
    if (input.IdNum.trimmed().isEmpty()) {
        suite::ui::message(QStringLiteral("No patient selected."), QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Information);
        return {};
    }
    auto* form = new frmAssessment(input, dietary::shellWindow());
    // The modeless form outlives this function, so it has to delete itself on closing; that
    // deletion also empties s_instance and lets the next call open a new form.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return {};
}

// The window hints ask for a title bar without a close button, and reject() does nothing, so the
// user leaves through cmdClose or a successful save.
frmAssessment::frmAssessment(const dietary::AssessmentInput& patient, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    s_instance = this;
    setObjectName(QStringLiteral("frmAssessment"));
    setWindowTitle(QStringLiteral("   Cash Assessment Entry"));
    setFixedSize(suite::ui::twipsToPixels(12000), suite::ui::twipsToPixels(8000));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    setFont(verdana);

    const auto label = [this](const QString& text, const QRect& where) {
        auto* l = new QLabel(text, this);
        l->setGeometry(where);
        return l;
    };
    label(QStringLiteral("Patient Name:"), twips(120, 150, 1500, 300));
    txtxPatientName = readOnlyBox(this, "txtxPatientName", twips(1700, 120, 5200, 330));
    label(QStringLiteral("Hospnum :"), twips(7100, 150, 1000, 300));
    txtHospnum = readOnlyBox(this, "txtHospnum", twips(8100, 120, 1500, 330));
    label(QStringLiteral("Idnum :"), twips(9750, 150, 800, 300));
    txtIdnum = readOnlyBox(this, "txtIdnum", twips(10500, 120, 1350, 330));
    label(QStringLiteral("Requesting Doctor"), twips(120, 570, 1600, 300));
    txtDocID = new QLineEdit(this);
    txtDocID->setObjectName(QStringLiteral("txtDocID"));
    txtDocID->setGeometry(twips(1700, 540, 1300, 330));
    txtDocID->setMaxLength(20);
    // Sends the box's key presses through eventFilter, where Enter looks the doctor up.
    txtDocID->installEventFilter(this);
    // The name shown belongs to the code found: editing the code drops it
    // until Enter finds a doctor again.
    connect(txtDocID, &QLineEdit::textEdited, this, [this] { txtDoctor->clear(); });
    txtDoctor = readOnlyBox(this, "txtDoctor", twips(3050, 540, 3850, 330));

    auto* fraExams = new QGroupBox(QStringLiteral("Examinations"), this);
    fraExams->setObjectName(QStringLiteral("Frame1"));
    fraExams->setGeometry(twips(120, 1000, 11760, 4900));
    grdTable = new QTableWidget(fraExams);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setGeometry(twips(120, 280, 11520, 4500));
    txtEntry = new QLineEdit(fraExams);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setAccessibleName(QStringLiteral("Examination entry"));

    auto* fraDept = new QGroupBox(QStringLiteral("Department"), this);
    fraDept->setObjectName(QStringLiteral("Frame2"));
    fraDept->setGeometry(twips(120, 6000, 6000, 1300));
    for (int i = 0; i < 4; ++i) {
        lblRevenues[i] = new QLabel(fraDept);
        lblRevenues[i]->setObjectName(QStringLiteral("lblRevenues_%1").arg(i));
        // Lays the four labels out two by two: i = 3 gives column 1 and row 1, so left is 120 +
        // 2900 = 3020 and top is 280 + 420 = 700.
        lblRevenues[i]->setGeometry(twips(120 + (i % 2) * 2900, 280 + (i / 2) * 420, 2800, 330));
        lblRevenues[i]->setVisible(false);
    }

    auto* fraTotal = new QGroupBox(QStringLiteral("Total Amount"), this);
    fraTotal->setObjectName(QStringLiteral("fraInfo_0"));
    fraTotal->setGeometry(twips(6240, 6000, 2700, 1300));
    txtGross = readOnlyBox(fraTotal, "txtGross", twips(120, 330, 2460, 700));
    txtGross->setAlignment(Qt::AlignCenter);
    txtGross->setAccessibleName(QStringLiteral("Total Amount"));
    QFont big = txtGross->font();
    big.setPointSize(18);
    big.setBold(true);
    txtGross->setFont(big);
    txtGross->setStyleSheet(QStringLiteral("color: red;"));

    // The hidden patient search: kept out of reach (hidden, disabled, no
    // focus, no access keys), so nothing changes the patient class by accident.
    const char* const options[] = {"In Patient", "OPD", "Walk-IN"};
    for (int i = 0; i < 3; ++i) {
        optType[i] = new QRadioButton(QString::fromLatin1(options[i]), fraTotal);
        optType[i]->setObjectName(QStringLiteral("optType_%1").arg(i));
    }
    txtInfo = new QLineEdit(fraTotal);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    CmdSearchPatient = new QPushButton(QStringLiteral("Search"), fraTotal);
    CmdSearchPatient->setObjectName(QStringLiteral("CmdSearchPatient"));
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    for (QWidget* w : std::initializer_list<QWidget*>{optType[0], optType[1], optType[2], txtInfo, CmdSearchPatient, cmdSearch}) {
        w->setGeometry(-2000, -2000, 10, 10);
        w->setFocusPolicy(Qt::NoFocus);
        w->setEnabled(false);
        w->hide();
    }

    const auto button = [this](const char* name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(left, 6900, 900 + 0 * left, 450));
        // In a dialog Enter presses an auto-default button. Turned off, Enter stays free for
        // confirming cells and cannot save or close the form by accident.
        b->setAutoDefault(false);
        return b;
    };
    cmdPrint = button("cmdPrint", QStringLiteral("Save/&Print"), 9060);
    cmdPrint->setGeometry(twips(9060, 6300, 1400, 450));
    cmdSave = button("cmdSave", QStringLiteral("&Save"), 10560);
    cmdSave->setGeometry(twips(10560, 6300, 1300, 450));
    cmdClose = button("cmdClose", QStringLiteral("&Close"), 10560);
    cmdClose->setGeometry(twips(10560, 6850, 1300, 450));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &frmAssessment::cmdClose_Click);

    // The grid must exist before the two connections below, whose handlers use m_grid. They are
    // made after InitGrid, so cell changes during the set-up do not reach emptyCellToDepartment.
    m_grid = std::make_unique<ChargeEntryGrid>(grdTable, txtEntry, *this, this);
    m_grid->InitGrid();
    // A cell the user reaches that holds nothing brings the Department
    // column: by a click, or by the grid's own arrow keys.
    connect(grdTable, &QTableWidget::cellClicked, this, [this] { emptyCellToDepartment(); });
    // Moves the grid makes itself are left alone. Otherwise a step from a confirmed cell to the
    // still empty next one would be thrown back to Department and the line could never be filled.
    connect(grdTable, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_grid->movingItself())
            emptyCellToDepartment();
    });

    try {
        LoadDepartments();
        Module1::Refresh_ServerDate();
        if (patient.WalkIn) {
            // A walk-in gets the fixed text CASH as ID number, so no requesting doctor is looked
            // up by it. The name is joined from its two parts with a space before the comma, as in
            // "LAST ,FIRST"; other patients arrive with the whole name ready.
            txtIdnum->setText(QStringLiteral("CASH"));
            txtHospnum->setText(patient.HospNum);
            txtxPatientName->setText(patient.LastName + QStringLiteral(" ,") + patient.FirstName);
        } else {
            txtxPatientName->setText(patient.PatientName);
            txtIdnum->setText(patient.IdNum);
            txtHospnum->setText(patient.HospNum);
            // Reads the ID number back from the box, so it has to follow the line that fills it.
            LoadDoctor(txtIdnum->text());
        }
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmAssessment.Form_Load"), 10);
    }
}

frmAssessment::~frmAssessment() = default;

void frmAssessment::LoadDepartments()
{
    showDepartmentLegend(lblRevenues, activeDepartments(dietary::currentConnection()));
}

// When no doctor is on record both boxes stay as they are, and the user may type a code.
void frmAssessment::LoadDoctor(const QString& idNum)
{
    if (const auto doctor = assessment::loadDoctor(dietary::currentConnection(), idNum)) {
        txtDocID->setText(doctor->id);
        txtDoctor->setText(doctor->name);
    }
}

// Looks up what was typed in the doctor box. An empty box does nothing; a code that is not found
// stays in place for correction, its name already dropped by the edit.
void frmAssessment::searchDoctor()
{
    if (txtDocID->text().isEmpty())
        return;
    try {
        auto& search = codeSearch();
        if (search.SearchListing(txtDocID->text(), Tarquil::clsCodeSearch::Doctor)) {
            // The code found replaces the typed text. setText does not raise textEdited, so this
            // does not clear the doctor's name the way typing does.
            txtDocID->setText(search.DoctorRecord.ResultCode);
            txtDoctor->setText(search.DoctorRecord.LastName + QStringLiteral(" , ") + search.DoctorRecord.FirstName);
            return;
        }
        suite::ui::message(QStringLiteral("Requesting Doctor not in the list!"), QMessageBox::Ok, QStringLiteral("Information"),
                           QMessageBox::Critical, this);
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmAssessment.txtDocID_KeyPress"), 10);
    }
}

// Takes both the main Enter key and the one on the keypad. Returning true ends the key press here,
// so neither the box nor the dialog acts on it again.
bool frmAssessment::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtDocID && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            searchDoctor();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- the grid ---------------------------------------------------------------

QVector<ChargeGridColumn> frmAssessment::columns() const
{
    // An entry's position is its column number, so the order must agree with the col constants by
    // which the form reads and writes cells. Six columns have a width; the five of width 0 are not
    // seen by the user and can carry working values of the line.
    return {
        {QString(), 0, true, false, kfNone},
        {QStringLiteral("Department"), 1300, false, false, kfUpper},
        {QStringLiteral("Code"), 1000, false, true, kfUpper},
        {QStringLiteral("Particular"), 5100, true, false, kfNone},
        {QStringLiteral("Price"), 1200, false, false, kfUnsigned},
        {QStringLiteral("Quantity"), 1000, false, false, kfQuantity},
        {QStringLiteral("Amount"), 1700, false, false, kfNone}, // eight digits and cents
        {QStringLiteral("With Items"), 0, true, false, kfNone},
        {QString(), 0, true, false, kfNone},
        {QString(), 0, true, false, kfNone},
        {QString(), 0, true, false, kfNone},
    };
}

QString frmAssessment::filterCharacters(int kind) const
{
    // Quantity takes digits only, and "/" for a fraction; Price digits and a point.
    if (kind == kfQuantity)
        return QStringLiteral("1234567890/");
    if (kind == kfUnsigned)
        return QStringLiteral("1234567890.");
    return ChargeGridPolicy::filterCharacters(kind);
}

// Returns the character to accept it or a null QChar to refuse it. An apostrophe is refused in
// every column.
QChar frmAssessment::filterChar(ChargeEntryGrid& grid, int column, QChar ch)
{
    if (ch == QLatin1Char('\''))
        return QChar();
    // Selected text is left out of the test because the new character will replace it. With
    // "12.50" and nothing selected a second point is refused; with all of it selected the point is
    // accepted and starts a new price.
    if (column == colPrice && ch == QLatin1Char('.') && grid.entry()->text().remove(grid.entry()->selectedText()).contains(QLatin1Char('.')))
        return QChar();
    return ch;
}

// Moves the entry box one line up or down in the same column. Lines start at row 1, so Up from row
// 1 gives target 0 and nothing moves; the key still counts as handled, so no one else acts on it.
bool frmAssessment::otherKey(ChargeEntryGrid& grid, int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const int target = grid.row() + (key == Qt::Key_Up ? -1 : 1);
    if (target >= 1 && target < grid.Rows()) {
        // The old cell is left before the current cell changes, and the entry box is placed only
        // afterwards, since it has to appear over the new cell.
        grid.leaveCell();
        grid.setCurrentCell(target, grid.col());
        grid.placeEntry();
        emptyCellToDepartment();
    }
    return true;
}

// A line is filled starting from its department, so reaching an empty cell further right brings
// the user back there. The test for colDepartment also stops this method from repeating itself
// when its own move raises another cell change.
void frmAssessment::emptyCellToDepartment()
{
    const int row = m_grid->row(), column = m_grid->col();
    if (column == colDepartment || !m_grid->text(row, column).isEmpty())
        return;
    m_grid->hideEntry();
    m_grid->setCurrentCell(row, colDepartment);
    m_grid->placeEntry();
}

// True makes the grid skip the cell. The "N" in colFlag is written by SearchItem for a service
// with a fixed rate; a doctor's fee line is always let into Price, as its price is typed by hand.
bool frmAssessment::passOver(ChargeEntryGrid& grid, int row, int column)
{
    // A service's price is typed only when its rate is zero; the amount of a
    // department with items never.
    if (column == colPrice)
        return grid.text(row, colFlag) == QLatin1String("N") && !isDoctorsFee(grid, row);
    if (column == colAmount)
        return grid.text(row, colItems) == QLatin1String("Y");
    return false;
}

// Ends the line at Quantity once SearchItem has taken an item from stock. Amount is locked as
// well, since it follows from price and quantity.
bool frmAssessment::leavesRow(ChargeEntryGrid& grid, int column)
{
    if (column != colQuantity || !StockItemHandled)
        return false;
    grid.lockedCols[colAmount] = true;
    return true;
}

// Handles Enter by column. A value that cannot be read puts the entry box back on the same cell,
// and only a good one goes on through commonStep. Department picks its next cell itself.
void frmAssessment::enterKey(ChargeEntryGrid& grid, int column)
{
    const int r = grid.row();
    switch (column) {
    case colDepartment:
        departmentEntered(grid);
        return;
    case colPrice:
    case colAmount: {
        const auto value = typedMoney(grid.text(r, column), column == colPrice ? QStringLiteral("Price") : QStringLiteral("Amount"));
        if (!value.value) {
            warn(value.problem, QStringLiteral("Information"));
            grid.placeEntry();
            return;
        }
        // Writes the value back in the form Money gives it, so later sums read a uniform text. A
        // new price does not change Amount here; that happens when Quantity is confirmed.
        grid.setText(r, column, value.value->toString());
        if (column == colAmount)
            ComputeTotal();
        grid.commonStep();
        return;
    }
    case colQuantity: {
        const QString typed = grid.text(r, colQuantity).trimmed();
        if (typed.isEmpty()) {
            suite::ui::message(QStringLiteral("Input quantity."), QMessageBox::Ok, QString(), QMessageBox::Warning, this);
            grid.hideEntry();
            grid.setCurrentCell(r, colQuantity);
            grid.placeEntry();
            return;
        }
        // The quantity is read first and the amount only from a valid one. Both are checked before
        // any cell is written, so a refused entry leaves the line's amount and the total as they
        // were.
        const auto quantity = typedQuantity(typed);
        const auto amount = quantity.value ? lineAmount(Money::leading(grid.text(r, colPrice)), *quantity.value) : Typed<Money>{};
        if (!quantity.value || !amount.value) {
            // Picks the message by what failed: a good quantity whose amount is refused shows the
            // amount's problem, a quantity that is too large shows its own, and anything else
            // unreadable is called invalid.
            warn(quantity.value ? amount.problem : quantity.tooLarge ? quantity.problem : QStringLiteral("Invalid Quantity!"),
                 QStringLiteral("Information"));
            grid.placeEntry();
            return;
        }
        // The order matters: ComputeAmount reads the quantity back from this cell, and
        // ComputeTotal then adds up the amounts, including the one just written.
        grid.setText(r, colQuantity, quantity.value->toString());
        ComputeAmount();
        ComputeTotal();
        grid.commonStep();
        return;
    }
    default:
        grid.commonStep();
    }
}

void frmAssessment::departmentEntered(ChargeEntryGrid& grid)
{
    const int r = grid.row();
    if (!m_revenue)
        m_revenue = std::make_unique<clsRevenueCode>();
    // Department is the starting choice, so an unknown code or a database error leaves the user in
    // the same cell. Only a valid department lets enterDepartment name the column to go to.
    int next = colDepartment;
    try {
        if (m_revenue->ValidateRevenue(grid.text(r, colDepartment))) {
            next = grid.enterDepartment(r, {m_revenue->RevenueID(), m_revenue->Revenue(), m_revenue->WithItems(),
                                            m_revenue->SearchInventory(), m_revenue->LocationID()});
        }
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmAssessment.grdTable_Department"), 10);
    }
    grid.hideEntry();
    grid.setCurrentCell(r, next);
    grid.placeEntry();
}

// Checks a typed code in one of two ways, chosen by the line's department: as a doctor for a fee
// line, otherwise as a service or stock item through SearchItem.
void frmAssessment::validateCode(ChargeEntryGrid& grid, const QString& code)
{
    const int r = grid.row();
    if (isDoctorsFee(grid, r)) {
        bool found = false;
        try {
            found = SearchDoctorPF(code);
        } catch (const suite::db::DbError& e) {
            suite::ui::message(e.description(), QMessageBox::Ok, QString(), QMessageBox::Critical, this);
        }
        if (found) {
            // The doctor's fee is typed as the line's price.
            grid.hideEntry();
            grid.setCurrentCell(r, colPrice);
            grid.placeEntry();
        } else {
            suite::ui::message(QStringLiteral("Invalid Code"), QMessageBox::Ok, QString(), QMessageBox::NoIcon, this);
            grid.placeEntry();
        }
        return;
    }
    // SearchItem returns false when the code names no service, even if an item was picked from
    // stock. StockItemHandled covers that case, so the stock line moves on too.
    if (SearchItem(code) || StockItemHandled) {
        grid.hideEntry();
        grid.MoveNextCell();
        grid.placeEntry();
        return;
    }
    // The entry box comes back only if the user is still on the code cell of the same line.
    if (grid.row() == r && grid.col() == colCode)
        grid.placeEntry();
}

// Tells whether another line already has this department and code. The current line is left out
// because it may hold the very code being checked. Both must match after trimming, so the same
// code under two departments is no duplicate.
bool frmAssessment::IsExamSelected(const QString& department, const QString& code) const
{
    const int current = m_grid->row();
    for (int i = 1; i < m_grid->Rows(); ++i) {
        if (i != current && m_grid->text(i, colDepartment).trimmed() == department.trimmed()
            && m_grid->text(i, colCode).trimmed() == code.trimmed())
            return true;
    }
    return false;
}

// Fills the current line from a typed code. True means a service was found and written; false
// covers an unknown service, a duplicate and a database error. A stock item is reported through
// StockItemHandled instead of the result.
bool frmAssessment::SearchItem(const QString& code)
{
    ChargeEntryGrid& grid = *m_grid;
    const int r = grid.row();
    const QString department = grid.text(r, colDepartment).trimmed();
    try {
        auto& search = codeSearch();
        search.SearchMode = true;
        // The searcher is shared with the doctor lookups, so its mode and department are set again
        // before the listing is asked for.
        search.OtherSectionID = department;
        const bool found = search.SearchListing(code, Tarquil::clsCodeSearch::OtherRevenue);
        // Taken as a copy, so later use of the shared searcher cannot change the service while
        // this method is still writing it.
        const Tarquil::OtherRevenueRec service = search.OtherRevenueRecord;

        // A department that keeps stock: the item comes from its pick list.
        const DepartmentStock stock = departmentStock(dietary::currentConnection(), department);
        if (stock.exists && stock.stocked()) {
            const QString location = grid.text(r, colLocation);
            QLineEdit* entry = grid.entry();
            entry->setText(drugList().ShowList(entry, false, location));
            auto& drug = drugComponent().Drug;
            if (!drug.SearchDrug(entry->text(), location)) {
                suite::ui::message(QStringLiteral("Code Not Exists!"), QMessageBox::Ok, QString(), QMessageBox::NoIcon, this);
            } else {
                entry->setText(drug.DrugCode);
                grid.setText(r, colCode, drug.DrugCode);
                grid.setText(r, colQuantity, QStringLiteral("1"));
                if (grid.Check_Code(entry->text())) {
                    suite::ui::message(QStringLiteral("Can't charge the same Medicine/Supply !"), QMessageBox::Ok, QString(),
                                       QMessageBox::NoIcon, this);
                    grid.setText(r, colDescription, QString());
                } else {
                    grid.setText(r, colDescription, drug.DrugName);
                    grid.setText(r, colPrice, drug.Invent.SellingPriceOut);
                    grid.setText(r, colItems, location);
                }
                // Read by validateCode, which then moves on from the code cell, and by leavesRow,
                // which ends the line after Quantity.
                StockItemHandled = true;
            }
        }
        // Tested only after the stock part, so a code that names no service still gets the pick
        // list in a department that keeps stock.
        if (!found)
            return false;
        // Checked before any service value is written. The code is cleared and the user stays on
        // the line to type another.
        if (IsExamSelected(department, service.ResultCode)) {
            suite::ui::message(QStringLiteral("Exam already selected."), QMessageBox::Ok, QStringLiteral("Assessment"),
                               QMessageBox::Warning, this);
            grid.hideEntry();
            grid.setText(r, colCode, QString());
            grid.placeEntry();
            return false;
        }
        const Money rate = Money::leading(service.RateA);
        grid.setText(r, colCode, service.ResultCode);
        grid.setText(r, colDescription, service.OtherRevenue);
        grid.setText(r, colPrice, rate.toString());
        // Decides whether passOver skips Price: a rate of 250.00 gives "N" and the price stands as
        // listed, a rate of zero gives "Y" and the price has to be typed.
        grid.setText(r, colFlag, rate.isZero() ? QStringLiteral("Y") : QStringLiteral("N"));
        grid.setText(r, colQuantity, QStringLiteral("1"));
        return true;
    } catch (const suite::db::DbError& e) {
        suite::ui::message(e.description(), QMessageBox::Ok, QString(), QMessageBox::Critical, this);
        return false;
    }
}

// Finds the doctor whose fee the line charges and writes code and name. Price and quantity are
// emptied so that nothing from an earlier code remains; the user types them next. Database errors
// pass to validateCode, which shows them.
bool frmAssessment::SearchDoctorPF(const QString& code)
{
    auto& search = codeSearch();
    search.SearchMode = true;
    if (!search.SearchListing(code, Tarquil::clsCodeSearch::Doctor))
        return false;
    const int r = m_grid->row();
    m_grid->setText(r, colCode, search.DoctorRecord.ResultCode);
    m_grid->setText(r, colDescription,
                    QStringLiteral("(PF) DR. ") + search.DoctorRecord.LastName + QStringLiteral(", ") + search.DoctorRecord.FirstName);
    m_grid->setText(r, colPrice, QString());
    m_grid->setText(r, colQuantity, QString());
    return true;
}

// Works on the current line only and takes both factors from its cells: a price of 150.00 and a
// quantity of 2 give 300.00.
void frmAssessment::ComputeAmount()
{
    const int r = m_grid->row();
    m_grid->setText(r, colAmount, (Money::leading(m_grid->text(r, colPrice)) * Quantity::leading(m_grid->text(r, colQuantity))).toString());
}

// With amounts of 300.00 and 75.00 the box shows 375.00. It stays empty until an amount or a
// quantity is first confirmed, and the save buttons take that emptiness to mean there is no entry.
void frmAssessment::ComputeTotal() { txtGross->setText(m_grid->ComputeTotal().toString()); }

// --- saving -----------------------------------------------------------------

bool frmAssessment::cmdSave_Click()
{
    if (txtGross->text().isEmpty()) {
        warn(QStringLiteral("Cant Proceed no data entry!"), QStringLiteral("Information"));
        return false;
    }
    return save(false);
}

// Asks for more than a plain save does: a slip needs a requesting doctor, while cmdSave_Click lets
// the entry through without one.
bool frmAssessment::cmdPrint_Click()
{
    if (txtDocID->text().isEmpty()) {
        warn(QStringLiteral("Cant Proceed without requesting doctor!"), QStringLiteral("Information"));
        return false;
    }
    if (txtGross->text().isEmpty()) {
        warn(QStringLiteral("Cant Proceed without data entry!"), QStringLiteral("Information"));
        return false;
    }
    return save(true);
}

// Stores the entry and closes the form; true means it is stored, now or by an earlier try. On
// false the form stays open with its lines, so the user can correct them or try again.
bool frmAssessment::save(bool print)
{
    // What was typed but never confirmed is not saved.
    m_grid->leaveCell();
    assessment::Assessment a;
    a.patientName = txtxPatientName->text();
    a.idNum = txtIdnum->text();
    a.hospNum = txtHospnum->text();
    a.doctorId = txtDocID->text();
    // A name never goes without its code.
    a.doctorName = a.doctorId.trimmed().isEmpty() ? QString() : txtDoctor->text();
    // Sends every row below the header, blank ones included. The values go by position, with
    // amount before price, which differs from the order of the grid's columns.
    for (int r = 1; r < m_grid->Rows(); ++r)
        a.lines.push_back({m_grid->text(r, colDepartment), m_grid->text(r, colCode), m_grid->text(r, colDescription),
                           m_grid->text(r, colQuantity), m_grid->text(r, colAmount), m_grid->text(r, colPrice)});
    // Made on the first try and kept for later ones. If a save went through but its answer was
    // lost, the next try carries the same token and is recognised; a new token each time would
    // store the entry twice.
    if (m_saveToken.isEmpty())
        m_saveToken = dietary::newSaveToken();
    a.saveToken = m_saveToken;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    assessment::SaveOutcome outcome;
    bool savedNow = false;
    try {
        outcome = assessment::save(dietary::currentConnection(), a, dietary::session().audit());
        QApplication::restoreOverrideCursor();
        // Stays false when the number comes from an earlier try, so "Successfully saved" appears
        // only for a save that returned normally in this call.
        savedNow = true;
    } catch (const dietary::AlreadySaved& earlier) {
        // An earlier try whose end the form never heard of went through.
        QApplication::restoreOverrideCursor();
        outcome.number = earlier.reference;
        warn(QStringLiteral("This assessment was saved already as %1: it is not saved again.").arg(earlier.reference),
             QStringLiteral("Assessment"));
    } catch (const suite::db::DbError& e) {
        QApplication::restoreOverrideCursor();
        // An error does not prove that nothing was stored, so the token is used to find out.
        // Landed goes on below with the number found, as after a normal save; any other answer
        // keeps the form open.
        const auto found = dietary::explainFailedSave(this, dietary::currentConnection(), m_saveToken, e,
                                                      QStringLiteral("The assessment was saved as "));
        // Otherwise nothing was saved: the lines stay for another try.
        if (!found)
            dietary::ShowApplicationError(e.description(), QStringLiteral("frmAssessment.SaveAssessment"), 40);
        if (!found || found->outcome != dietary::SaveOutcome::Landed)
            return false;
        outcome.number = found->reference;
    }
    // A refusal comes back as a normal result, not as an exception, so it has to be tested before
    // the number is kept. Otherwise open() could report a refused walk-in entry as saved.
    if (outcome.refusal) {
        warn(outcome.refusal->text, outcome.refusal->title);
        return false;
    }
    m_savedNumber = outcome.number;
    if (print) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        PrintChargeSlip(assessment::slipTitle(m_savedNumber), m_savedNumber, txtIdnum->text());
        QApplication::restoreOverrideCursor();
    } else if (savedNow) {
        suite::ui::message(QStringLiteral("Successfully saved"), QMessageBox::Ok, QString(), QMessageBox::Information, this);
    }
    // Saved lines are never offered for a second save.
    done(QDialog::Accepted);
    // done() has already hidden the window, so this close is accepted. While the window is
    // visible, QDialog turns a close into reject(), which does nothing here, and the close would
    // be ignored.
    close();
    return true;
}

void frmAssessment::cmdClose_Click()
{
    if (!txtInfo->text().isEmpty()
        && suite::ui::message(QStringLiteral("Abandon current entry?"), QMessageBox::Yes | QMessageBox::No, QString(),
                              QMessageBox::Question, this)
               == QMessageBox::No)
        return;
    // Must come before close() for the same reason as in save(): the window has to be hidden
    // first. Rejected is the result a modal run ends with.
    done(QDialog::Rejected);
    close();
}

// Left empty so that Escape, which QDialog sends here, cannot throw away a half-typed entry.
void frmAssessment::reject() {}

// --- the hidden patient search --------------------------------------------

void frmAssessment::optType_Click(int index)
{
    // The letters follow the order of the option buttons: 0 In Patient, 1 OPD, 2 Walk-IN. The
    // choice goes into the session, so it reaches beyond this form, and it unlocks the search box
    // and its button.
    static const char* const classes[] = {"I", "O", "W"};
    if (index < 0 || index > 2)
        return;
    m_patientClass = index;
    dietary::session().strPatientClass = QString::fromLatin1(classes[index]);
    txtInfo->setEnabled(true);
    CmdSearchPatient->setEnabled(true);
}

void frmAssessment::CmdSearchPatient_Click()
{
    const QString text = txtInfo->text();
    // m_patientClass is used as an index into types below, so a class that was never chosen, a
    // negative value, has to stop here.
    if (text.trimmed().isEmpty() || m_patientClass < 0)
        return;
    auto& searcher = dietary::objDietSearcher();
    // In the same order as the letters in optType_Click and the cases below; a change to one has
    // to be made in all three.
    static const qint32 types[] = {stInpatient, stRegularPatient, stWalkInpatient};
    if (!searcher.PatientListing(text, types[m_patientClass], true))
        return;
    const lookups::clsPatientRecord* found = nullptr;
    switch (m_patientClass) {
    case 0: found = &searcher.Inpatient(); break;
    case 1: found = &searcher.RegularPatient(); break;
    default: found = &searcher.WalkInpatient(); break;
    }
    // Replaces the typed text with the name of the patient found, as "LAST, FIRST". When the
    // listing finds no one, the method has already returned and the text stays.
    txtInfo->setText(found->LastName() + QStringLiteral(", ") + found->FirstName());
}

} // namespace charges
