/*
 * Asks for a month and shows the census report for it. showModal resets the prompt to the current
 * month and runs it; the View Report button checks the month, loads the report, shows it and
 * accepts the dialog. Close rejects it without loading anything.
 */
#include "reports/frmMonthlyCensus.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/ui/Dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

frmMonthlyCensus::frmMonthlyCensus(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMonthlyCensus"));
    setWindowTitle(QStringLiteral("Montly Census"));
    setModal(true);
    auto* label = new QLabel(QStringLiteral("Report Month: (mm/yyyy)"), this);
    dtpMonth = new dietary::DateBox(this, dietary::DateBox::Kind::Month);
    dtpMonth->setObjectName(QStringLiteral("dtpMonth"));
    label->setBuddy(dtpMonth);
    cmdViewReport = new QPushButton(QStringLiteral("&View Report"), this);
    cmdViewReport->setObjectName(QStringLiteral("cmdViewReport"));
    // Neither button is an automatic default, so Enter in the month box does not press one.
    cmdViewReport->setAutoDefault(false);
    connect(cmdViewReport, &QPushButton::clicked, this, &frmMonthlyCensus::cmdViewReport_Click);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(dtpMonth);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdViewReport);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    // Ties the dialog to the size its contents need; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Fixed to English, whatever language the workstation is set to.
QString frmMonthlyCensus::monthTitle(const QDate& firstDay)
{
    return QLocale(QLocale::English).monthName(firstDay.month()) + QLatin1Char(' ') + QString::number(firstDay.year());
}

void frmMonthlyCensus::Form_Load() { dtpMonth->setDate(QDate::currentDate()); }

// Callers use this rather than exec, since it sets the month first. A dialog shown again therefore
// forgets the month chosen before.
int frmMonthlyCensus::showModal()
{
    Form_Load();
    setResult(QDialog::Rejected);
    dtpMonth->setFocus();
    return suite::ui::execModal(this);
}

void frmMonthlyCensus::cmdViewReport_Click()
{
    const QDate first = dtpMonth->date(); // the first day of the month typed
    // An unreadable month keeps the dialog open with the focus back in the box, and no report is
    // loaded.
    if (!first.isValid()) {
        suite::ui::message(QStringLiteral("Invalid month."), QMessageBox::Ok, QStringLiteral("Monthly Report"),
                           QMessageBox::Warning, this);
        dtpMonth->setFocus();
        return;
    }
    // The wait cursor covers only the loading; it is taken off before the report is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The values are passed as a list, so their order counts. For March 2026 the first is
    // "03/01/2026" and the last "March 2026".
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("MonthlyCensus.rpt")),
                            {first.toString(QStringLiteral("MM/dd/yyyy")), dietary::session().strHospitalName,
                             dietary::session().strHospitalAddress, monthTitle(first)});
    QApplication::restoreOverrideCursor();
    modGlobals::Show_Report(false, QString());
    accept();
}
