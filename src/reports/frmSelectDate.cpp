/*
 * Asks the user for one report date and hands the answer back through public members. showModal()
 * resets the controls through Form_Load() and runs the dialog; View Report checks the input, fills
 * the members the caller reads, and only then accepts. Cancel, Esc and the close box all end in
 * reject(), which empties SelectedDate, so a caller can test that one string. ReportTitle has to
 * be set before showModal(), because it decides both the caption and whether the card box is
 * shown.
 */
#include "reports/frmSelectDate.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "suite/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmSelectDate::frmSelectDate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSelectDate"));
    setModal(true);

    lblReportDate = new QLabel(QStringLiteral("Report Date:"), this);
    lblReportDate->setObjectName(QStringLiteral("lblReportDate"));
    dtpReportDate = new dietary::DateBox(this);
    dtpReportDate->setObjectName(QStringLiteral("dtpReportDate"));
    lblReportDate->setBuddy(dtpReportDate);

    chkPrintCard = new QCheckBox(QStringLiteral("Print Enteral Feeding Card"), this);
    chkPrintCard->setObjectName(QStringLiteral("chkPrintCard"));
    connect(chkPrintCard, &QCheckBox::clicked, this, &frmSelectDate::chkPrintCard_Click);

    lblStationArea = new QLabel(QStringLiteral("Select Area:"), this);
    lblStationArea->setObjectName(QStringLiteral("lblStationArea"));
    cmbStationArea = new QComboBox(this); // a list: nothing can be typed
    cmbStationArea->setObjectName(QStringLiteral("cmbStationArea"));
    cmbStationArea->addItems({QStringLiteral("Main"), QStringLiteral("Annex")});
    // No area is chosen at first, so currentText() is empty until the user picks one;
    // cmdViewReport_Click() relies on that.
    cmbStationArea->setCurrentIndex(-1);
    lblStationArea->setBuddy(cmbStationArea);

    cmdViewReport = new QPushButton(QStringLiteral("&View Report"), this);
    cmdViewReport->setObjectName(QStringLiteral("cmdViewReport"));
    // Qt makes dialog buttons auto-default; left on, Enter in a field would click one.
    cmdViewReport->setAutoDefault(false);
    connect(cmdViewReport, &QPushButton::clicked, this, &frmSelectDate::cmdViewReport_Click);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectDate::cmdCancel_Click);

    auto* fields = new QGridLayout;
    fields->addWidget(lblReportDate, 0, 0);
    fields->addWidget(dtpReportDate, 0, 1);
    fields->addWidget(lblStationArea, 1, 0);
    fields->addWidget(cmbStationArea, 1, 1);
    fields->addWidget(chkPrintCard, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdViewReport);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed border
}

// Form_Load() and cmdViewReport_Click() share this test, so an area is demanded only when its box
// is on view.
bool frmSelectDate::asksForArea() { return dietary::session().strClientCode == QLatin1String("Z4VQ"); }

void frmSelectDate::Form_Load()
{
    // The controls come back as a fresh load shows them; the values of the
    // properties stay.
    chkPrintCard->setChecked(false);
    cmbStationArea->setCurrentIndex(-1);

    Module1::Refresh_ServerDate();
    dtpReportDate->setDate(dietary::session().dtServerDate.date());
    // An answer from an earlier showing must not be read as this one's.
    SelectedDate.clear();
    setWindowTitle(ReportTitle);
    lblStationArea->setVisible(asksForArea());
    cmbStationArea->setVisible(asksForArea());
    chkPrintCard->setVisible(ReportTitle == enteralFeedingTitle());
}

int frmSelectDate::showModal()
{
    Form_Load();
    setResult(QDialog::Rejected);
    return suite::ui::execModal(this);
}

// Connected to clicked, which setChecked() does not emit, so the reset in Form_Load() leaves
// PrintCard alone.
void frmSelectDate::chkPrintCard_Click() { PrintCard = chkPrintCard->isChecked(); }

void frmSelectDate::cmdViewReport_Click()
{
    if (asksForArea()) {
        // "Main" gives "M", "Annex" gives "A", no choice gives "".
        StationArea = cmbStationArea->currentText().left(1);
        if (StationArea.isEmpty()) {
            suite::ui::message(QStringLiteral("Please select Area!"), QMessageBox::Ok, QString(),
                               QMessageBox::Information, this);
            return; // stays open
        }
    }
    const QDate day = dtpReportDate->takeDate(this);
    if (!day.isValid())
        return; // stays open
    // Set only after both checks have passed; a prompt that stays open leaves it empty.
    SelectedDate = day.toString(QStringLiteral("MM/dd/yyyy"));
    PrintCard = chkPrintCard->isChecked();
    QDialog::accept();
}

void frmSelectDate::cmdCancel_Click() { reject(); }

void frmSelectDate::reject()
{
    SelectedDate.clear();
    QDialog::reject();
}
