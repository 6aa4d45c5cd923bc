/*
 * Runs a modal prompt that turns a station name, picked or typed, into its code and prints one of
 * two station reports with it. The caller sets ReportType before showModal, because Form_Load
 * fills the boxes for that type each time the prompt is shown. OK resolves the station through
 * selectedStationID, builds the parameters for the type, loads and shows the report, then accepts.
 * The name box and the hidden code box are filled in step, and the shared position is what links a
 * name to its code.
 */
#include "reports/FrmStationSelect.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "reports/ReportsQueries.h"
#include "suite/ui/Dialogs.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmStationSelect::FrmStationSelect(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmStationSelect"));
    setWindowTitle(QStringLiteral("Select Station"));
    setModal(true);
    dtpReportDate = new dietary::DateBox(this);
    dtpReportDate->setObjectName(QStringLiteral("dtpReportDate"));
    cboStation = new QComboBox(this);
    cboStation->setObjectName(QStringLiteral("cboStation"));
    cboStation->setEditable(true);
    cboStation->setInsertPolicy(QComboBox::NoInsert);
    cboStationID = new QComboBox(this);
    cboStationID->setObjectName(QStringLiteral("cboStationID"));
    cboStationID->setVisible(false);
    // The hidden code follows the chosen name.
    connect(cboStation, &QComboBox::currentIndexChanged, this, [this](int i) { cboStationID->setCurrentIndex(i); });
    cboDietitian = new QComboBox(this);
    cboDietitian->setObjectName(QStringLiteral("cboDietitian"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Dialog buttons answer Enter by default; with this off, Enter in the station box does not
    // start printing.
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &FrmStationSelect::cmdOK_Click);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Report Date :"), dtpReportDate);
    form->addRow(QStringLiteral("Station :"), cboStation);
    form->addRow(QStringLiteral("Dietitian :"), cboDietitian);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(380, sizeHint().height());
}

void FrmStationSelect::Form_Load()
{
    auto& c = dietary::currentConnection();
    // Both boxes are emptied together, so a second showing neither doubles the list nor shifts
    // names against codes.
    cboStation->clear();
    cboStationID->clear();
    for (const auto& s : reports::stations(c, true)) {
        cboStation->addItem(s.name);
        cboStationID->addItem(s.id);
    }
    // Adding the first item to an empty combo box selects it; without this reset, OK would accept
    // the first station though nobody chose it.
    cboStation->setCurrentIndex(-1);
    cboStation->setEditText(QString());
    cboDietitian->clear();
    for (const auto& d : reports::activeDietitians(c))
        cboDietitian->addItem(d.name);
    // Type "B" passes no dietitian to its report, so the box is disabled for it.
    cboDietitian->setEnabled(ReportType != QLatin1String("B"));
    dtpReportDate->setDate(QDate::currentDate());
}

int FrmStationSelect::showModal()
{
    Form_Load();
    setResult(QDialog::Rejected);
    return suite::ui::execModal(this);
}

QString FrmStationSelect::selectedStationID() const
{
    const QString typed = cboStation->currentText().trimmed();
    if (typed.isEmpty())
        return QString();
    const int picked = cboStation->currentIndex();
    // Typing does not move the current index: with item 2 picked and another name typed over it,
    // the index is still 2, so it counts only while the text matches. Testing it first also keeps
    // the picked code when two stations share a name.
    if (picked >= 0 && cboStation->itemText(picked).trimmed().compare(typed, Qt::CaseInsensitive) == 0)
        return cboStationID->itemText(picked);
    // Typed rather than picked: the station of that name, if there is one.
    for (int i = 0; i < cboStation->count(); ++i)
        if (cboStation->itemText(i).trimmed().compare(typed, Qt::CaseInsensitive) == 0)
            return cboStationID->itemText(i);
    return QString();
}

void FrmStationSelect::cmdOK_Click()
{
    // A code made only of blanks is treated like no station, and the prompt stays open.
    const QString stationId = selectedStationID().trimmed();
    if (stationId.isEmpty()) {
        suite::ui::message(QStringLiteral("Please Enter Station ... "), QMessageBox::Ok, QStringLiteral("Information"),
                           QMessageBox::Critical, this);
        return;
    }
    const QString employee = dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeName() : QString();
    if (ReportType == QLatin1String("A")) {
        QString dietitian = cboDietitian->currentText();
        // Only trailing blanks go, so "ABC  " becomes "ABC" while leading blanks are kept.
        while (dietitian.endsWith(QLatin1Char(' ')))
            dietitian.chop(1);
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("MealDistribution.RPT")),
                                {stationId, dietary::session().strHospitalName, dietary::session().strHospitalAddress, employee, dietitian});
    } else if (ReportType == QLatin1String("B")) {
        // An invalid day returns before anything is loaded and leaves the prompt open.
        const QDate day = dtpReportDate->takeDate(this); // only this report reads the date
        if (!day.isValid())
            return;
        const QString reportDate = day.toString(QStringLiteral("MM/dd/yyyy"));
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("DietHistoryAll.RPT")),
                                {reportDate, stationId});
    } else {
        return; // no such report: the prompt stays
    }
    modGlobals::Show_Report(false, QString());
    accept();
}
