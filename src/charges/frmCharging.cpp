/*
 * Runs the modal window in which charges are entered for one admission and posted as a slip. open
 * builds the form, lets Form_Load fetch the patient and the inventory switches, and shows the
 * window only if that worked. The form supplies the column rules and key handling for
 * ChargeEntryGrid: a department is entered first, then a code, a price and a quantity, from which
 * the amount and total follow. Line values live as text in the grid cells and are parsed again,
 * strictly, by save. The last drug found and m_location are shared between the look-up methods, so
 * their order matters.
 */
#include "charges/frmCharging.h"

#include "core/ChargeComponents.h"
#include "core/ChargeSlip.h"
#include "charges/frnLessAmount.h"
#include "core/AdmissionNumbers.h"
#include "core/AppErrors.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "core/SaveIdentity.h"
#include "core/Shell.h"
#include "core/Session.h"
#include "lookups/clsRevenueCode.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace charges {

namespace {

const QString kCheckAmounts = QStringLiteral("Please check Unit Price, Amount and Quantity enter..!");
const QString kNoEntry = QStringLiteral("Cant Proceed no data entry!");
const QString kCashBasis = QStringLiteral("The Patient's account has been placed under cash basis by the billing officer. "
                                          "Please refer to billing department for further instructions.");

void info(const QString& text, const QString& title = QStringLiteral("Information"))
{
    suite::ui::message(text, QMessageBox::Ok, title, QMessageBox::Warning);
}

} // namespace

// Copies the input and builds the widgets. The lists, the grid setup and the patient data are left
// to Form_Load, so the form is not ready for use before that succeeds.
frmCharging::frmCharging(const dietary::ChargingInput& input, QWidget* parent) : QDialog(parent), header(this)
{
    setObjectName(QStringLiteral("frmCharging"));
    setWindowTitle(QStringLiteral(" Charge Patient"));
    // The hints leave out the close button, so the user leaves through cmdClose and its
    // confirmation; reject at the end of the file covers the Escape key.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_idNum = input.IdNum;
    m_patientType = input.PatientType.trimmed();
    // A blank patient type is derived from the admission number: "O" for an out-patient number,
    // otherwise "I".
    if (m_patientType.isEmpty())
        m_patientType = dietary::isOutPatientNumber(m_idNum) ? QStringLiteral("O") : QStringLiteral("I");
    m_listed = input.Listed;
    m_request = input.Request;
    m_entryId = input.EntryID;
    m_requestName = input.RequestName;
    m_requestHeader = input.RequestHeader;

    auto* legend = new QGroupBox(QStringLiteral("Department"), this);
    auto* legendLayout = new QVBoxLayout(legend);
    // All four labels are created up front because LoadDepartments passes the whole array on;
    // until then the first one alone is visible.
    for (int i = 0; i < 4; ++i) {
        lblRevenues[i] = new QLabel(i == 0 ? QStringLiteral("DT - Dietary Charges") : QStringLiteral("DI - Dietary Charges"), legend);
        lblRevenues[i]->setObjectName(QStringLiteral("lblRevenues%1").arg(i));
        lblRevenues[i]->setVisible(i == 0);
        legendLayout->addWidget(lblRevenues[i]);
    }
    auto* tray = new QGroupBox(QStringLiteral("Tray"), this);
    auto* trayLayout = new QVBoxLayout(tray);
    const QString trays[] = {QStringLiteral("Breakfast"), QStringLiteral("Lunch"), QStringLiteral("Supper")};
    for (int i = 0; i < 3; ++i) {
        optTray[i] = new QRadioButton(trays[i], tray);
        optTray[i]->setObjectName(QStringLiteral("optTray%1").arg(i));
        trayLayout->addWidget(optTray[i]);
    }
    // One tray is selected from the start, so a slip gets a tray code even if the user never
    // touches the buttons.
    optTray[0]->setChecked(true);

    auto* chargesFrame = new QGroupBox(QStringLiteral("Charges"), this);
    auto* chargesLayout = new QVBoxLayout(chargesFrame);
    grdTable = new QTableWidget(chargesFrame);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    chargesLayout->addWidget(grdTable);
    txtEntry = new QLineEdit(chargesFrame);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setAccessibleName(QStringLiteral("Charge entry"));
    txtEntry->setFont(QFont(QStringLiteral("Verdana"), 9));
    // The grid works on the table and entry box made above and takes this form as the source of
    // its rules, so both widgets must exist first.
    m_grid = std::make_unique<ChargeEntryGrid>(grdTable, txtEntry, *this, this);

    cmdPrint = new QPushButton(QStringLiteral("Save/&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdAccount = new QPushButton(QStringLiteral("..."), this);
    cmdAccount->setObjectName(QStringLiteral("cmdAccount"));
    cmdAccount->hide();
    // Push buttons in a QDialog are auto-default, so Enter could press one of them. Enter confirms
    // cells and the account box here, and must not save or close the form by accident.
    for (QPushButton* b : {cmdPrint, cmdSave, cmdClose})
        b->setAutoDefault(false);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(header.txtAccountNum, &QLineEdit::returnPressed, this, [this] { accountSearch(); });

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(header.fraName);
    left->addWidget(header.fraPersonal);
    top->addLayout(left);
    top->addWidget(header.fraAdmission, 1);
    auto* middle = new QHBoxLayout;
    auto* side = new QVBoxLayout;
    side->addWidget(legend);
    side->addWidget(tray);
    side->addStretch();
    middle->addLayout(side);
    middle->addWidget(chargesFrame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(1000, 680);
}

// Destroying a unique_ptr needs the complete type it points to, and this file includes
// clsRevenueCode.h for m_revenue.
frmCharging::~frmCharging() = default;

// The form lives on the stack for the length of the dialog. After a failed load the window is not
// shown and the slip number comes back empty, which tells the caller that nothing was charged.
dietary::ChargingResult frmCharging::open(const dietary::ChargingInput& input)
{
    frmCharging form(input, dietary::shellWindow());
    if (!form.Form_Load())
        return {input.IdNum, QString()};
    suite::ui::execModal(&form);
    return {input.IdNum, form.slipNumber()};
}

// Writes the hand-over on top of whatever the boxes show, empty texts included. Civil status and
// sex arrive as list indexes, so they depend on the order of entries in
// PatientHeaderView::fillLists.
void frmCharging::showRequestHeader(const dietary::ChargeRequestHeader& h)
{
    const QList<QPair<QLineEdit*, QString>> boxes{{header.txtSname, h.LastName}, {header.txtFname, h.FirstName},
                                                  {header.txtMname, h.MiddleName}, {header.txtBirth, h.BirthDate},
                                                  {header.txtAge, h.Age},           {header.txtAdmNo, h.AdmNo},
                                                  {header.txtHospNo, h.HospNo},     {header.txtRoomNo, h.RoomNo},
                                                  {header.txtAdmDate, h.AdmDate},   {header.txtDiet, h.Diet}};
    for (const auto& [box, text] : boxes)
        box->setText(text);
    header.cmbCivilStatus->setCurrentIndex(h.CivilStatus);
    header.cmbSex->setCurrentIndex(h.Sex);
}

// Returns false after telling the user why, and open then drops the form. The steps go from
// defaults to more specific data: the identifier, the loaded header, the request's header and last
// the request's diet, each overwriting the one before.
bool frmCharging::Form_Load()
{
    if (m_idNum.trimmed().isEmpty()) {
        suite::ui::message(QStringLiteral("No patient selected."), QMessageBox::Ok, QString(), QMessageBox::Warning);
        return false;
    }
    try {
        Module1::Refresh_ServerDate();
        // Stands in for the name until the header is loaded; if the admission is not found, the
        // number stays visible here.
        header.txtSname->setText(m_idNum);
        // Must precede both header.show and showRequestHeader, which select entries in these
        // lists.
        header.fillLists();
        m_grid->InitGrid();
        // Sets the admission number ahead of the load, so that it is there even when no header is
        // found; save refuses to post without one.
        if (m_listed || m_request) {
            header.txtAdmNo->setText(m_idNum);
            if (m_request) {
                header.lblCurrentDiet->setText(QStringLiteral("Request :"));
                header.txtDiet->setText(m_requestName);
            }
        }
        LoadDepartments();
        header.show(LoadPatientInfo(dietary::searchConnection(), m_idNum));
        // A request hands over the header of its own look-up of the admission.
        if (m_requestHeader)
            showRequestHeader(*m_requestHeader);
        // The box under "Request :" keeps the requested diet, whatever the
        // header load or the hand-over put there.
        if (m_request)
            header.txtDiet->setText(m_requestName);
        // When set, this switch turns the stock checks on: SearchItem can refuse an item with
        // nothing on hand, and refuseMoreThanOnHand compares the quantity with the stock.
        m_allowZeroOnhand = allowZeroOnhand(dietary::currentConnection());
        m_invSwitch89 = inventorySwitch89(dietary::currentConnection());
    } catch (const std::exception& e) {
        dietary::ShowApplicationError(QString::fromLocal8Bit(e.what()), QStringLiteral("frmCharging.Form_Load"), 1);
        return false;
    }
    grdTable->setFocus();
    return true;
}

void frmCharging::LoadDepartments()
{
    showDepartmentLegend(lblRevenues, activeDepartments(dietary::currentConnection()));
}

// Replaces what was typed with the company's code and shows its name. When the search finds
// nothing, both boxes and the focus stay as they are.
void frmCharging::accountSearch()
{
    auto& search = codeSearch();
    if (search.SearchListing(header.txtAccountNum->text(), Tarquil::clsCodeSearch::Company)) {
        header.txtCompany->setText(search.CompanyRecord.CompanyName);
        header.txtAccountNum->setText(search.CompanyRecord.ResultCode);
        grdTable->setFocus();
    }
}

// --- the grid ---------------------------------------------------------------

QVector<ChargeGridColumn> frmCharging::columns() const
{
    // The position in this list is the column number, so the order has to agree with the col
    // constants used throughout. The untitled columns of width 0 carry working values that the
    // user does not see, such as the stock location.
    return {
        {QString(), 0, true, false, kfNone},
        {QStringLiteral("Department"), 1400, false, false, kfUpper},
        {QStringLiteral("Code"), 1000, false, true, kfUpper},
        {QStringLiteral("Description"), 5000, true, false, kfNone},
        {QStringLiteral("Price"), 1200, false, false, kfUnsigned},
        {QStringLiteral("Quantity"), 1200, false, false, kfQuantity},
        // Amounts are typed as digits and a point only.
        {QStringLiteral("Amount"), 1700, false, false, kfUnsigned}, // eight digits and cents
        {QString(), 0, true, false, kfNone},
        {QString(), 0, true, false, kfNone},
        {QString(), 0, true, false, kfNone},
        {QString(), 0, true, false, kfNone},
    };
}

// Handles Enter in the current row. Each case checks the cell first and hands over to commonStep
// only when the value is accepted; a refused value puts the entry box back on the same cell.
void frmCharging::enterKey(ChargeEntryGrid& grid, int column)
{
    const int r = grid.row();
    switch (column) {
    case colDepartment:
        departmentEntered(grid);
        return;
    case colPrice:
        if (!priceOrAmountEntered(grid, colPrice))
            return;
        grid.commonStep();
        return;
    case colQuantity: {
        // The amount is tried out before anything is written. It is calculated only for a valid
        // quantity, so the message below can name the first problem: the quantity's own, or else
        // the amount's.
        const auto quantity = typedQuantity(grid.text(r, colQuantity));
        const auto amount = quantity.value ? lineAmount(Money::leading(grid.text(r, colPrice)), *quantity.value) : Typed<Money>{};
        if (!quantity.value || !amount.value) {
            suite::ui::message(quantity.value ? amount.problem : quantity.problem);
            grid.placeEntry();
            return;
        }
        // Comes before the cell is rewritten and the amount calculated, so a refused quantity
        // never reaches the total.
        if (refuseMoreThanOnHand(grid, r, *quantity.value)) {
            grid.placeEntry();
            return;
        }
        // ComputeAmount reads the quantity back from the cell, and ComputeTotal needs the new
        // amount, so these three steps must stay in this order.
        grid.setText(r, colQuantity, quantity.value->toString());
        ComputeAmount();
        ComputeTotal();
        grid.commonStep();
        return;
    }
    case colAmount:
        if (!priceOrAmountEntered(grid, colAmount))
            return;
        // priceOrAmountEntered updates the total only when it reprices a line, so a typed amount
        // needs it here.
        ComputeTotal();
        grid.commonStep();
        return;
    default:
        grid.commonStep();
    }
}

// Returns true when the value was accepted and written. Price and recalculated amount are both
// checked before either is stored, so a refusal does not leave the line with a new price beside an
// old amount. With a confirmed quantity of 3, changing the price to 12.50 sets the amount to
// 37.50.
bool frmCharging::priceOrAmountEntered(ChargeEntryGrid& grid, int column)
{
    const int r = grid.row();
    const auto value = typedMoney(grid.text(r, column), column == colPrice ? QStringLiteral("Price") : QStringLiteral("Amount"));
    // A new price reprices a line whose quantity is already confirmed.
    const bool reprice = column == colPrice && dietary::session().strClientCode != QLatin1String("JRW")
                         && Quantity::leading(grid.text(r, colQuantity)).isPositive() && !grid.text(r, colAmount).isEmpty();
    // Without repricing, `amount` merely repeats `value`, so the one test below serves both cases.
    const auto amount = value.value && reprice ? lineAmount(*value.value, Quantity::leading(grid.text(r, colQuantity)))
                                               : Typed<Money>{value.value, QString()};
    if (!value.value || !amount.value) {
        info(value.value ? amount.problem : value.problem);
        grid.placeEntry();
        return false;
    }
    grid.hideEntry();
    grid.setText(r, column, value.value->toString());
    if (reprice) {
        grid.setText(r, colAmount, amount.value->toString());
        ComputeTotal();
    }
    return true;
}

// An unknown department keeps `next` on the same column, which sends the cursor back to it. For a
// valid one enterDepartment fills in the row and says which column follows.
void frmCharging::departmentEntered(ChargeEntryGrid& grid)
{
    const int r = grid.row();
    // Created at the first department entered and kept for later rows.
    if (!m_revenue)
        m_revenue = std::make_unique<clsRevenueCode>();
    int next = colDepartment;
    if (m_revenue->ValidateRevenue(grid.text(r, colDepartment))) {
        next = grid.enterDepartment(r, {m_revenue->RevenueID(), m_revenue->Revenue(), m_revenue->WithItems(),
                                        m_revenue->SearchInventory(), m_revenue->LocationID()});
    }
    grid.hideEntry();
    grid.setCurrentCell(r, next);
    grid.placeEntry();
}

void frmCharging::validateCode(ChargeEntryGrid& grid, const QString& code)
{
    // A doctor's fee is looked up among the doctors, not the items. A failed search keeps the
    // cursor on the code.
    if (isDoctorsFee(grid, grid.row())) {
        if (SearchDoctorPF(code)) {
            // The doctor's fee is typed as the line's price.
            grid.hideEntry();
            grid.setCurrentCell(grid.row(), colPrice);
            grid.placeEntry();
        } else {
            suite::ui::message(QStringLiteral("Invalid Code"));
            grid.placeEntry();
        }
        return;
    }
    // SearchItem reports its own problems and returns nothing, so the cursor moves on in either
    // case; a line left without a code, price or amount is caught later by CompleteRowSaving.
    SearchItem(code);
    grid.hideEntry();
    grid.MoveNextCell();
    grid.placeEntry();
}

bool frmCharging::passOver(ChargeEntryGrid& grid, int row, int column)
{
    // A fixed rate cannot be edited: the cursor goes on to Quantity. A
    // doctor's fee has no rate: it is typed.
    return column == colPrice && !isDoctorsFee(grid, row)
           && !Module1::IsNotFixRate(grid.text(row, colDepartment).trimmed(), grid.text(row, colCode).trimmed());
}

// Quantity is the last cell typed in a row. Amount is locked from then on, since it follows from
// price and quantity.
bool frmCharging::leavesRow(ChargeEntryGrid& grid, int column)
{
    if (column != colQuantity)
        return false;
    grid.lockedCols[colAmount] = true;
    return true;
}

// Works in two stages. The code is first looked up among the department's own charges, which fills
// in a rate. If the department keeps stock, a drug look-up follows and its code, name and selling
// price replace those values. Each early return leaves the row as far as it was filled.
void frmCharging::SearchItem(const QString& code)
{
    ChargeEntryGrid& grid = *m_grid;
    const int r = grid.row();
    const QString department = grid.text(r, colDepartment).trimmed();
    const QString admission = header.txtAdmNo->text();
    auto& search = codeSearch();
    // Both settings must be in place before SearchListing, which is given just the code and the
    // kind of record.
    search.SearchMode = true;
    search.OtherSectionID = department;
    if (search.SearchListing(code, Tarquil::clsCodeSearch::OtherRevenue)) {
        const auto& rec = search.OtherRevenueRecord;
        QString rate;
        // With HMO rates allowed, an HMO admission pays RateH and everyone else RateA. Otherwise
        // the room class chooses: " c " becomes "C" and takes that class's rate, while a class
        // that is not a single letter from A to G gives a price of 0.
        if (dietary::session().settings.IsAllowedHMORate) {
            rate = CheckIfHMO(admission) == QLatin1String("True") ? rec.RateH : rec.RateA;
        } else {
            const QString roomClass = Module1::GetRoomClassification(admission).trimmed().toUpper();
            rate = roomClass.size() == 1 && roomClass[0] >= QLatin1Char('A') && roomClass[0] <= QLatin1Char('G')
                       ? rec.rate(roomClass[0])
                       : QStringLiteral("0");
        }
        grid.setText(r, colCode, rec.ResultCode);
        grid.setText(r, colDescription, rec.OtherRevenue);
        grid.setText(r, colPrice, rate);
        // A starting value; the amount stays open until the quantity is confirmed in enterKey.
        grid.setText(r, colQuantity, QStringLiteral("1"));
    }
    // Departments without stock are finished here. For the others this call also sets m_location
    // and m_stockCardDept, which the rest of the method uses.
    if (!Check_LocationID(department))
        return;

    // A reference to the shared record that SearchDrug fills. refuseInactiveItem and
    // fillStockedLine read the same record, so no other drug look-up may come between the search
    // and those calls.
    auto& drug = drugComponent().Drug;
    QLineEdit* entry = grid.entry();
    auto setEntry = [&](const QString& text) {
        entry->setText(text);
        grid.setText(r, colCode, text);
    };
    if (m_invSwitch89) {
        // Text that does not begin with a number of at least 1 opens the list: "PARA" reads as 0
        // and does, "1025" goes straight to the search.
        if (!Quantity::leading(entry->text()).isPositive() || Quantity::leading(entry->text()) < Quantity::whole(1)) {
            entry->setText(drugList().ShowList(entry, false, m_location));
            // Leaving the list without a choice ends the look-up quietly.
            if (entry->text().trimmed().isEmpty())
                return;
        }
        if (!drug.SearchDrug(entry->text(), m_location, QVariant(), admission)) {
            suite::ui::message(QStringLiteral("Code Not Exists!"));
            return;
        }
        // Puts the code that was found in place of the typed one; CheckPostedToday below reads it
        // back from the entry box.
        setEntry(drug.DrugCode);
        grid.setText(r, colQuantity, QStringLiteral("1"));
        if (refuseInactiveItem(grid, r))
            return;
        if (CheckPostedToday(admission, entry->text(), m_location))
            return;
        if (m_allowZeroOnhand && drug.Invent.StockOnHand <= 0) {
            suite::ui::message(QStringLiteral("There is no stock left for ") + drug.DrugName
                                   + QStringLiteral(". The system can't process the specified item."),
                               QMessageBox::Ok, QStringLiteral("Notification"), QMessageBox::Critical);
            for (int c = colCode; c < kChargeColumns; ++c)
                grid.setText(r, c, QString());
            entry->clear();
            return;
        }
        if (grid.Check_Code(m_stockCardDept ? drug.DrugCode : code)) {
            suite::ui::message(QStringLiteral("Can't charge the same Medicine/Supply !"));
            grid.setText(r, colDescription, QString());
            return;
        }
        fillStockedLine(grid, r);
        return;
    }
    // Here the row's own location replaces the one Check_LocationID just set, and the list opens
    // whatever was typed.
    m_location = grid.text(r, colLocation);
    const QString picked = drugList().ShowList(entry, false, m_location);
    if (!drug.SearchDrug(picked, m_location)) {
        suite::ui::message(QStringLiteral("Code Not Exists!"));
        return;
    }
    setEntry(drug.DrugCode);
    grid.setText(r, colQuantity, QStringLiteral("1"));
    if (refuseInactiveItem(grid, r))
        return;
    if (grid.Check_Code(drug.DrugCode)) {
        suite::ui::message(QStringLiteral("Can't charge the same Medicine/Supply !"));
        grid.setText(r, colDescription, QString());
        return;
    }
    fillStockedLine(grid, r);
}

// Returns true when the item was refused, and the caller must then stop. A set Status marks an
// item that is no longer active.
bool frmCharging::refuseInactiveItem(ChargeEntryGrid& grid, int r)
{
    const auto& drug = drugComponent().Drug;
    if (!drug.Status)
        return false;
    suite::ui::message(drug.DrugName + QStringLiteral(" is no longer active. The system can't process the specified item."),
                       QMessageBox::Ok, QStringLiteral("Notification"), QMessageBox::Critical);
    // The department's columns stay, so the line can take another item.
    for (int c = colCode; c <= colAmount; ++c)
        grid.setText(r, c, QString());
    grid.entry()->clear();
    return true;
}

// Returns true when the quantity was refused. False also covers the cases with nothing to compare:
// the check is switched off, the department keeps no stock, or the item is not found.
bool frmCharging::refuseMoreThanOnHand(ChargeEntryGrid& grid, int r, const Quantity& quantity)
{
    if (!m_allowZeroOnhand)
        return false;
    const DepartmentStock d = departmentStock(dietary::currentConnection(), grid.text(r, colDepartment));
    auto& drug = drugComponent().Drug;
    // Looks the row's item up again, because the shared record may hold another line's item by
    // now. This replaces that record.
    if (!d.stocked() || !drug.SearchDrug(grid.text(r, colCode), grid.text(r, colItems)))
        return false;
    // The tolerance is half the smallest quantity step of 0.000001. It absorbs the error of
    // comparing doubles, so using up the exact stock passes while one millionth more is refused.
    if (quantity.toDouble() <= drug.Invent.StockOnHand + 0.0000005)
        return false;
    suite::ui::message(QStringLiteral("There is no enough stock left for %1: %2 on hand. The system can't process the specified quantity.")
                           .arg(drug.DrugName, Quantity::fromVariant(drug.Invent.StockOnHand).toString()),
                       QMessageBox::Ok, QStringLiteral("Notification"), QMessageBox::Critical);
    return true;
}

// Copies the drug found last into the row, so it must follow directly on a successful search. The
// location stored in colItems goes onto the slip line and is used again for the stock check.
void frmCharging::fillStockedLine(ChargeEntryGrid& grid, int r)
{
    const auto& drug = drugComponent().Drug;
    grid.setText(r, colCode, drug.DrugCode);
    grid.setText(r, colDescription, drug.DrugName);
    grid.setText(r, colPrice, drug.Invent.SellingPriceOut);
    grid.setText(r, colItems, m_location);
}

bool frmCharging::SearchDoctorPF(const QString& code)
{
    auto& search = codeSearch();
    if (!search.SearchListing(code, Tarquil::clsCodeSearch::Doctor))
        return false;
    ChargeEntryGrid& grid = *m_grid;
    const int r = grid.row();
    grid.setText(r, colCode, search.DoctorRecord.ResultCode);
    grid.setText(r, colDescription,
                 QStringLiteral("(PF) DR. ") + search.DoctorRecord.LastName + QStringLiteral(", ") + search.DoctorRecord.FirstName);
    // Empties what an earlier item left in the row, so its price or amount cannot be charged as
    // the doctor's fee.
    for (int c : {colPrice, colQuantity, colAmount})
        grid.setText(r, c, QString());
    return true;
}

// Returns true when the item must not be charged again: it was posted today and the user answered
// No. An item not yet posted passes without a question.
bool frmCharging::CheckPostedToday(const QString& idNum, const QString& itemCode, const QString& locationId)
{
    const auto at = postedTodayAt(dietary::currentConnection(), idNum, itemCode, locationId);
    if (!at)
        return false;
    return suite::ui::message(QStringLiteral("This Item has been POSTED TODAY AT ") + *at
                                  + QStringLiteral(". Do you wish to REPEAT it ?"),
                              QMessageBox::Yes | QMessageBox::No, QStringLiteral("Message "), QMessageBox::Critical)
           == QMessageBox::No;
}

// Usually the amount is price times quantity, rounded to the cent. For the client code tested here
// a dialog settles the amount of the row instead; save tells the posting about it through
// lessAmount.
void frmCharging::ComputeAmount()
{
    ChargeEntryGrid& grid = *m_grid;
    const int r = grid.row();
    if (dietary::session().strClientCode != QLatin1String("JRW")) {
        grid.setText(r, colAmount,
                     (Money::leading(grid.text(r, colPrice)) * Quantity::leading(grid.text(r, colQuantity))).toString());
        return;
    }
    frnLessAmount::ask(grid, r, this);
    grid.entry()->setFocus();
}

// The label is more than display: save takes an empty text as a sign that nothing has been
// entered.
void frmCharging::ComputeTotal() { header.lblTotalAmount17->setText(m_grid->ComputeTotal().toString()); }

// Sets m_location and m_stockCardDept on success only. After false they still hold the values of
// an earlier department, so callers must not go on to use them.
bool frmCharging::Check_LocationID(const QString& revenueId)
{
    const DepartmentStock d = departmentStock(dietary::currentConnection(), revenueId);
    if (!d.exists || !d.stocked())
        return false;
    m_location = d.locationId;
    m_stockCardDept = d.stockCardRevenueId == QLatin1String("CS");
    return true;
}

// Gives the words "True" and "False" because SearchItem compares the result with "True".
QString frmCharging::CheckIfHMO(const QString& idNum) { return isHmoAdmission(dietary::currentConnection(), idNum) ? QStringLiteral("True") : QStringLiteral("False"); }

// Decides whether a row is worth posting. The price must be filled in but may be zero, whereas
// quantity and amount must be positive. The numbers are read leniently here; save parses them
// strictly afterwards.
bool frmCharging::CompleteRowSaving(int row) const
{
    const ChargeEntryGrid& grid = *m_grid;
    return Quantity::leading(grid.text(row, colQuantity)).isPositive() && Money::leading(grid.text(row, colAmount)).cents() > 0
           && !grid.text(row, colPrice).trimmed().isEmpty() && !grid.text(row, colCode).trimmed().isEmpty()
           && !grid.text(row, colDepartment).trimmed().isEmpty();
}

// Breakfast is "1", lunch "2" and supper "3"; with no button checked the result is "1".
QString frmCharging::trayCode() const
{
    return optTray[1]->isChecked() ? QStringLiteral("2") : optTray[2]->isChecked() ? QStringLiteral("3") : QStringLiteral("1");
}

// --- saving -------------------------------------------------------------------

bool frmCharging::cmdSave_Click() { return save(false); }
// Saves exactly as cmdSave_Click does; the flag matters only after the slip exists.
bool frmCharging::cmdPrint_Click() { return save(true); }

// Returns true once a slip exists, whether posted now or found to be saved by an earlier try. Each
// false leaves the window open with its lines, so the user can correct them and try again.
bool frmCharging::save(bool print)
{
    // What was typed but never confirmed is not posted.
    m_grid->leaveCell();
    if (header.lblTotalAmount17->text().isEmpty()) {
        info(kNoEntry);
        return false;
    }
    const QString admission = header.txtAdmNo->text();
    if (admission.trimmed().isEmpty()) {
        info(QStringLiteral("No patient is loaded: there is no admission number to charge."));
        return false;
    }
    try {
        // Asked at the moment of saving, because the billing office may close the account while
        // the form is open. A closed account still passes if late charges are allowed.
        const AccountState account = accountState(dietary::currentConnection(), admission);
        if (account.closed && !account.lateCharges) {
            info(QStringLiteral("Patient's Account has already been closed, If you have charges to adjust, pls. notify the "
                                "billing for further instructions."),
                 QStringLiteral("Message"));
            info(QStringLiteral("The Patient's account has been close by the billing officer. Please refer to billing "
                                "department for further instructions."),
                 QStringLiteral("Message"));
            return false;
        }
        if (!dietary::session().settings.IsAllowPostChargeOnCashPatient && account.cashBasis) {
            info(kCashBasis, QStringLiteral("Message"));
            return false;
        }
    } catch (const std::exception& e) {
        // If the account state cannot be read, nothing is posted.
        suite::ui::message(QString::fromLocal8Bit(e.what()));
        return false;
    }

    ChargeEntryGrid& grid = *m_grid;
    QList<SlipLine> lines;
    QStringList incomplete;
    // Entry rows start at 1, so `r` is also the line number used in the messages. Half-filled rows
    // are noted for the question below, and empty ones are skipped silently.
    for (int r = 1; r < grid.Rows(); ++r) {
        if (!CompleteRowSaving(r)) {
            if (grid.hasEntries(r))
                incomplete << QString::number(r);
            continue;
        }
        // Strict parsing refuses text such as "12abc", which CompleteRowSaving reads as 12. One
        // bad line stops the whole save, so the slip is not posted without it.
        const auto quantity = Quantity::parse(grid.text(r, colQuantity));
        const auto amount = Money::parse(grid.text(r, colAmount));
        const auto price = Money::parse(grid.text(r, colPrice));
        if (!quantity || !amount || !price) {
            info(kCheckAmounts + QStringLiteral(" (line %1)").arg(r));
            return false;
        }
        // The values fill SlipLine by position. Amount and price are both Money, so the compiler
        // would not notice if they were swapped.
        lines.append({r, grid.text(r, colDepartment).trimmed(), grid.text(r, colCode).trimmed(), *quantity, *amount,
                      grid.text(r, colItems).trimmed(), *price});
    }
    if (lines.isEmpty()) {
        info(kNoEntry);
        return false;
    }
    // Asked only when other lines can be posted. Any answer but Yes returns to the form with
    // nothing saved.
    if (!incomplete.isEmpty()
        && suite::ui::message(QStringLiteral("Line %1 is not complete and will not be posted. Post the other lines?")
                                  .arg(incomplete.join(QStringLiteral(", "))),
                              QMessageBox::Yes | QMessageBox::No, QStringLiteral("Message"), QMessageBox::Question)
               != QMessageBox::Yes)
        return false;

    SlipHeader h;
    h.idNum = admission;
    h.hospNum = header.txtHospNo->text();
    h.room = header.txtRoomNo->text();
    h.patientType = m_patientType;
    h.trayCode = trayCode();
    h.lastName = header.txtSname->text();
    h.firstName = header.txtFname->text();
    h.middleName = header.txtMname->text();
    h.request = m_request;
    h.lessAmount = dietary::session().strClientCode == QLatin1String("JRW");
    // Made once and kept when a save fails, so a second try carries the same token and can be
    // recognised as already saved. A new token for each try could post the charges twice.
    if (m_saveToken.isEmpty())
        m_saveToken = dietary::newSaveToken();
    h.saveToken = m_saveToken;
    // Tells a slip posted by this call from one found to exist already; the success message is for
    // the first alone.
    bool savedNow = false;
    try {
        m_slipNumber = postChargeSlip(dietary::currentConnection(), drugComponent(), dietary::session().audit(), h,
                                      lines);
        savedNow = true;
    } catch (const ChargeRefused& refused) {
        // The reason is shown and the lines stay in the grid for correction.
        info(refused.text);
        return false;
    } catch (const dietary::AlreadySaved& earlier) {
        // An earlier try whose end the form never heard of went through.
        m_slipNumber = earlier.reference;
        info(QStringLiteral("These charges were saved already under slip %1: they are not posted again.").arg(m_slipNumber),
             QStringLiteral("Message"));
    } catch (const std::exception& e) {
        // An error does not prove that nothing was saved: the connection may have failed after the
        // slip was stored. The token is used to find out, and only the outcome Landed continues as
        // a success, with the slip number that was found.
        const auto found = dietary::explainFailedSave(this, dietary::currentConnection(), m_saveToken, e,
                                                      QStringLiteral("The charges were saved under slip "));
        if (!found)
            dietary::ShowApplicationError(QString::fromLocal8Bit(e.what()), QStringLiteral("frmCharging.SaveRoutine"), 1);
        if (!found || found->outcome != dietary::SaveOutcome::Landed)
            return false;
        m_slipNumber = found->reference;
    }
    // Reached by a new, an earlier and a recovered save alike. There may be no shell, hence the
    // test.
    if (dietary::Shell* s = dietary::shell())
        s->refreshPendingAlert();
    if (savedNow)
        suite::ui::message(QStringLiteral("Charges Successfully Saved!"), QMessageBox::Ok, QStringLiteral("Message"));
    // With the label empty, another save would stop at the test for missing entries.
    header.lblTotalAmount17->clear();
    // The slip is already stored at this point, so a printing error is reported but does not turn
    // the save into a failure.
    if (print) {
        try {
            PrintChargeSlip(QStringLiteral("Dietary Slip No. ") + m_slipNumber, m_slipNumber, admission);
        } catch (const std::exception& e) {
            dietary::ShowApplicationError(QString::fromLocal8Bit(e.what()), QStringLiteral("frmCharging.cmdPrint_Click"), 1);
        }
    } else {
        header.clear();
        grid.clear();
    }
    // Calls done directly, which closes the dialog whatever the overridden reject does.
    QDialog::done(QDialog::Accepted);
    return true;
}

void frmCharging::cmdClose_Click()
{
    if (dietary::ConfirmClose(this))
        QDialog::done(QDialog::Rejected);
}

// QDialog calls this for Escape and for a close request. Doing nothing keeps the typed lines from
// being lost by a stray key; the dialog ends through save or cmdClose_Click, which call done
// themselves.
void frmCharging::reject() {}

} // namespace charges
