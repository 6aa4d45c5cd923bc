/*
 * Asks for a year or a month, depending on ReportType, and runs the nutrition care report for a
 * full date built from the answer. Form_Load sets up the label and date box and keeps the server's
 * date as a preset, from which cmdOk_Click takes the parts the user does not type. ReportType and
 * ReportNum must be set before showModal.
 */
#include "reports/frmReportYear.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmReportYear::frmReportYear(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportYear"));
    setWindowTitle(QStringLiteral("Report Year"));
    setModal(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DTPicker1 = new dietary::DateBox(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    Label1->setBuddy(DTPicker1);
    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &frmReportYear::cmdOk_Click);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(DTPicker1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmReportYear::Form_Load()
{
    const QDateTime now = modGlobals::GetServerDateTime();
    // Only 1 asks for a year; any other value asks for a month.
    const bool year = ReportType == 1;
    Label1->setText(year ? QStringLiteral("Report Year:") : QStringLiteral("Report Month:"));
    DTPicker1->setKind(year ? dietary::DateBox::Kind::Year : dietary::DateBox::Kind::Month);
    // Kept apart from the date box because cmdOk_Click still needs the original month and day
    // after the user has typed.
    m_preset = now.date();
    DTPicker1->setDate(m_preset);
}

int frmReportYear::showModal()
{
    Form_Load();
    setResult(QDialog::Rejected);
    return suite::ui::execModal(this);
}

void frmReportYear::cmdOk_Click()
{
    // The typed year (or month and year); the rest of the date stays that of
    // the preset. The report takes the year or the month from it.
    const QDate typed = DTPicker1->takeDate(this);
    if (!typed.isValid())
        return; // said; the prompt stays open
    // A year report takes its month from the preset; otherwise the typed month counts.
    const int month = ReportType == 1 && m_preset.isValid() ? m_preset.month() : typed.month();
    const int lastDay = QDate(typed.year(), month, 1).daysInMonth();
    // Cuts the preset's day to the length of the target month, as an invalid QDate would turn into
    // empty text. With a preset of 31 March 2024 and February 2023 typed, lastDay is 28 and the
    // report gets "02/28/2023". Without a valid preset the day is 1.
    const int day = m_preset.isValid() ? qMin(m_preset.day(), lastDay) : 1;
    const QString date = QDate(typed.year(), month, day).toString(QStringLiteral("MM/dd/yyyy"));
    // Without a current user the code is passed as an empty string, so the hospital name keeps its
    // place in the list.
    const QString employeeCode = dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeCode() : QString();
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("NutritionCareProcess.rpt")),
                            {date, ReportNum, employeeCode, dietary::session().strHospitalName});
    modGlobals::Show_Report(false, QStringLiteral("Nutrition Care Processs"));
    accept();
}
