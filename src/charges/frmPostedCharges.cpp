/*
 * Lists the charges posted for one admission and cancels a selected line. The load step fills the
 * patient header first, because the hospital and admission numbers in its boxes are the key for
 * the list, the slip total and the cancelling. Clicking a line puts the total of its slip in the
 * header, and cancelling needs both that total and a current row. After a cancelling attempt the
 * list is read again and recoloured, so the screen follows the database rather than being patched
 * in place.
 */
#include "charges/frmPostedCharges.h"

#include "core/ChargeComponents.h"
#include "charges/ChargePosting.h"
#include "core/AppErrors.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace charges {

namespace {
// Positions in the result of postedCharges, since Get_Charges copies field c into column c. If the
// query's field order changes, these numbers must change with it.
enum PostedColumn { pcLine = 0, pcDepartment = 1, pcItem = 2, pcDescription = 3, pcQuantity = 4, pcAmount = 5, pcSlip = 6,
                    pcLocation = 9 };
}

frmPostedCharges::frmPostedCharges(const dietary::PatientInput& input, QWidget* parent) : QDialog(parent), header(this)
{
    setObjectName(QStringLiteral("frmPostedCharges"));
    setWindowTitle(QStringLiteral("  List of Posted Charges"));
    // Customising the hints with a title alone leaves out the window's close button, in keeping
    // with reject() doing nothing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_idNum = input.IdNum;

    auto* list = new QGroupBox(QStringLiteral("List of Charges"), this);
    auto* listLayout = new QVBoxLayout(list);
    flexCharge = new QTableWidget(list);
    flexCharge->setObjectName(QStringLiteral("flexCharge"));
    flexCharge->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexCharge->setSelectionBehavior(QAbstractItemView::SelectRows);
    flexCharge->setSelectionMode(QAbstractItemView::SingleSelection);
    flexCharge->verticalHeader()->hide();
    listLayout->addWidget(flexCharge);
    connect(flexCharge, &QTableWidget::cellClicked, this, [this](int row, int) { rowClicked(row); });

    // The search strip is not offered: it searches nothing.
    cmbSearch = new QComboBox(this);
    cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdSearch = new QPushButton(this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    for (QWidget* w : std::initializer_list<QWidget*>{cmbSearch, txtSearch, cmdSearch})
        w->hide();

    cmdCancel = new QPushButton(QStringLiteral("Cancel Charges"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdDone = new QPushButton(QStringLiteral("&Close"), this);
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    // Buttons in a QDialog are auto-default, so without this Enter pressed in the list could set
    // off Cancel Charges.
    for (QPushButton* b : {cmdCancel, cmdDone})
        b->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPostedCharges::cmdCancel_Click);
    connect(cmdDone, &QPushButton::clicked, this, [this] { QDialog::done(QDialog::Accepted); });

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(header.fraName);
    left->addWidget(header.fraPersonal);
    top->addLayout(left);
    top->addWidget(header.fraAdmission, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdDone);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    resize(1000, 680);
}

// Runs the load step and shows the form modal only if that succeeds. The result carries the
// admission whenever m_workedOn was set, even if loading failed afterwards.
dietary::ChargingResult frmPostedCharges::open(const dietary::PatientInput& input)
{
    frmPostedCharges form(input, dietary::shellWindow());
    const bool loaded = form.Form_Load();
    // Past the patient test the admission is the one worked on, loaded or not.
    const dietary::ChargingResult worked{form.m_workedOn ? std::optional<QString>(input.IdNum) : std::nullopt, QString()};
    if (loaded)
        suite::ui::execModal(&form);
    return worked;
}

bool frmPostedCharges::Form_Load()
{
    if (m_idNum.trimmed().isEmpty()) {
        suite::ui::message(QStringLiteral("No patient selected."), QMessageBox::Ok, QString(), QMessageBox::Warning);
        return false;
    }
    try {
        Module1::Refresh_ServerDate();
        // This is the first of two permission checks; cmdCancel_Click asks again, as the right may
        // change while the form is open.
        cmdCancel->setEnabled(canCancelCharges(dietary::currentConnection(), dietary::session().objCurrentUser->EmployeeCode()));
        // Set after the server date and permission calls: an error in those reports no admission,
        // an error further down still does.
        m_workedOn = true;
        header.txtSname->setText(m_idNum);
        header.fillLists();
        cmbSearch->addItems({QStringLiteral("Last Name"), QStringLiteral("Charge Slip")});
        cmbSearch->setCurrentIndex(0);
        header.show(LoadPatientInfo(dietary::searchConnection(), m_idNum));
        // Must follow the filling of the header, whose boxes supply the query's key, and precede
        // LoadColor, which reads the cells.
        Get_Charges();
        LoadColor();
    } catch (const std::exception& e) {
        dietary::ShowApplicationError(QString::fromLocal8Bit(e.what()), QStringLiteral("frmPostedCharges.Form_Load"), 1);
        return false;
    }
    return true;
}

void frmPostedCharges::Get_Charges()
{
    flexCharge->clear();
    flexCharge->setRowCount(0);
    const QStringList heading{QStringLiteral("  "), QStringLiteral("Dept."), QStringLiteral("Item. #"),
                              QStringLiteral(" Item   Description    "), QStringLiteral("QTY"), QStringLiteral("Amount "),
                              QStringLiteral("ChargeSlip "), QStringLiteral("Initial ")};
    const auto rs = postedCharges(dietary::currentConnection(), header.txtHospNo->text(), header.txtAdmNo->text());
    // An empty result falls back on the fixed eight headings so the grid keeps its look; otherwise
    // the query's own column names are shown.
    const QStringList names = rs.isEmpty() ? heading : rs.columnNames();
    flexCharge->setColumnCount(int(names.size()));
    flexCharge->setHorizontalHeaderLabels(names);
    const int widths[] = {1, 650, 1000, 3700, 1000, 900, 1800, 2000};
    // One twip is far less than a pixel, hence the floor of 1. The loop stops at the eighth column
    // or the last one present, and further columns keep the default width.
    for (int c = 0; c < 8 && c < names.size(); ++c)
        flexCharge->setColumnWidth(c, std::max(1, suite::ui::twipsToPixels(widths[c])));
    // Hidden but still filled: cmdCancel_Click takes the entry id from this column.
    flexCharge->setColumnHidden(pcLine, true);
    flexCharge->setRowCount(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            flexCharge->setItem(r, c, new QTableWidgetItem(suite::db::RecordSet::displayText(rs.valueAt(r, c))));
}

// Marks the lines with a negative amount across their whole width. An amount of -25.00 is
// coloured, while 0.00 or a blank cell is left alone. Get_Charges creates new items, so this has
// to run after each reload.
void frmPostedCharges::LoadColor()
{
    for (int r = 0; r < flexCharge->rowCount(); ++r) {
        const QTableWidgetItem* amount = flexCharge->item(r, pcAmount);
        if (!amount || amount->text().isEmpty() || Money::leading(amount->text()).cents() >= 0)
            continue;
        for (int c = 0; c < flexCharge->columnCount(); ++c) {
            if (QTableWidgetItem* item = flexCharge->item(r, c)) {
                item->setBackground(QColor(0xDD, 0xF7, 0x28));
                item->setForeground(QColor(0x00, 0x00, 0x80));
            }
        }
    }
}

void frmPostedCharges::rowClicked(int row)
{
    const QTableWidgetItem* slip = flexCharge->item(row, pcSlip);
    const QString total = slip ? slipTotal(dietary::currentConnection(), header.txtHospNo->text(), header.txtAdmNo->text(),
                                           slip->text())
                               : QString();
    // A missing total stays blank instead of becoming a zero, because cmdCancel_Click takes a
    // blank label to mean that nothing is selected.
    header.lblTotalAmount17->setText(total.isEmpty() ? QString() : Money::leading(total).toString());
}

// Cancels the current line in stages: selection, permission, slip total, state of the line, the
// user's consent, then the posting. Each stage can end the attempt, and nothing is posted before
// the consent.
void frmPostedCharges::cmdCancel_Click()
{
    const int row = flexCharge->currentRow();
    // The arrow keys move the current row without firing cellClicked, so the total shown may
    // belong to another slip. It serves here as a sign of selection, and is read afresh before its
    // value is tested.
    if (header.lblTotalAmount17->text().isEmpty() || row < 0) {
        suite::ui::message(QStringLiteral("No Charges selected"), QMessageBox::Ok, QString(), QMessageBox::Information);
        return;
    }
    auto cell = [&](int c) { return flexCharge->item(row, c) ? flexCharge->item(row, c)->text() : QString(); };
    const QString zero = QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!");
    // Copied now because the reload destroys the table items, and the slip is looked for again
    // afterwards.
    const QString slipOfRow = cell(pcSlip);
    try {
        const dietary::Audit audit = dietary::session().audit();
        const QString& employee = audit.employee;
        if (!canCancelCharges(dietary::currentConnection(), employee)) {
            // The right was withdrawn since loading: the button goes grey and the attempt ends
            // without a message.
            cmdCancel->setEnabled(false);
            return;
        }
        // The total of the selected line's own slip, read now.
        rowClicked(row);
        if (Money::leading(header.lblTotalAmount17->text()).isZero()) {
            suite::ui::message(zero, QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Critical);
            return;
        }
        PostedLine line;
        // Only the entry id is filled in from the grid. A blank or non-numeric cell would give 0.
        line.entryId = cell(pcLine).toLongLong();
        CancelContext ctx{header.txtHospNo->text(), header.txtAdmNo->text(), header.txtRoomNo->text(),
                          header.txtSname->text(), header.txtFname->text(), header.txtMname->text()};
        // Shared by the check before the question and the result of the posting. Cancelled shows
        // nothing, so it can be called with any outcome.
        const auto tellRefusal = [&](CancelResult refusal) {
            switch (refusal) {
            case CancelResult::Cancelled:
                break;
            case CancelResult::TotalIsZero:
                suite::ui::message(zero, QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Critical);
                break;
            case CancelResult::AlreadyCancelled:
                suite::ui::message(QStringLiteral("This charge has already been cancelled."), QMessageBox::Ok,
                                   QStringLiteral("Message"), QMessageBox::Warning);
                break;
            case CancelResult::IsReversal:
                suite::ui::message(QStringLiteral("A cancelling line cannot be cancelled."), QMessageBox::Ok,
                                   QStringLiteral("Message"), QMessageBox::Warning);
                break;
            case CancelResult::NotFound:
                suite::ui::message(QStringLiteral("The charge is no longer on the patient's account."), QMessageBox::Ok,
                                   QStringLiteral("Message"), QMessageBox::Warning);
                break;
            }
        };
        // A line that cannot be cancelled says so before the question.
        if (const CancelResult refusal = cancelRefusal(dietary::currentConnection(), ctx, line); refusal != CancelResult::Cancelled) {
            tellRefusal(refusal);
            return;
        }
        if (suite::ui::message(QStringLiteral("Are you sure you want to Cancel this Charge?"), QMessageBox::Yes | QMessageBox::No,
                               QString(), QMessageBox::Question)
            != QMessageBox::Yes)
            return;
        // Looked up before the posting, so a failure here reaches the handler with nothing yet
        // written. It decides only whether the adjustment message appears.
        const bool stocked = departmentStock(dietary::currentConnection(), cell(pcDepartment)).stocked();
        // Checked again as it is written: another workstation may have cancelled it meanwhile.
        const CancelResult result = cancelCharge(dietary::currentConnection(), drugComponent(), audit, ctx, line);
        if (result == CancelResult::Cancelled && !stocked)
            suite::ui::message(QStringLiteral("The charge has been adjusted."), QMessageBox::Ok, QString(), QMessageBox::Information);
        tellRefusal(result);
        // Reloaded after a refusal too, since that may mean the list on screen is out of date.
        Get_Charges();
        LoadColor();
        // Row numbers may shift with the reload, so the slip is found by its number. The first
        // match is enough, because the total is that of the slip and not of the line.
        for (int r = 0; r < flexCharge->rowCount(); ++r)
            if (flexCharge->item(r, pcSlip) && flexCharge->item(r, pcSlip)->text() == slipOfRow) {
                rowClicked(r);
                break;
            }
    } catch (const std::exception& e) {
        dietary::ShowApplicationError(QString::fromLocal8Bit(e.what()), QStringLiteral("frmPostedCharges.cmdCancel_Click"), 1);
        // The list is read again after an error as well, to show what is stored rather than what
        // was on screen before the attempt.
        Get_Charges();
        LoadColor();
    }
}

// Escape and a window close request both end in reject(), so the empty body keeps the form open.
// The Close button gets out by calling QDialog::done directly.
void frmPostedCharges::reject() {}

} // namespace charges
