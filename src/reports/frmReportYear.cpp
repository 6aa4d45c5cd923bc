#include "reports/frmReportYear.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/ui/Dialogs.h"

#include <QDateEdit>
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
    DTPicker1 = new QDateEdit(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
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
    const bool year = ReportType == 1;
    Label1->setText(year ? QStringLiteral("Report Year:") : QStringLiteral("Report Month:"));
    DTPicker1->setDisplayFormat(year ? QStringLiteral("yyyy") : QStringLiteral("MM/yyyy"));
    DTPicker1->setDate(now.date());
}

int frmReportYear::showModal()
{
    Form_Load();
    setResult(QDialog::Rejected);
    return suite::ui::execModal(this);
}

void frmReportYear::cmdOk_Click()
{
    // The picker's whole date: the report takes the year or the month from it.
    const QString date = DTPicker1->date().toString(QStringLiteral("MM/dd/yyyy"));
    const QString employeeCode = dietary::objCurrentUser ? dietary::objCurrentUser->EmployeeCode() : QString();
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("NutritionCareProcess.rpt")),
                            {date, ReportNum, employeeCode, dietary::strHospitalName});
    modGlobals::Show_Report(false, QStringLiteral("Nutrition Care Processs"));
    accept();
}
