/*
 * Asks for a period and, when WhatReport holds a known code, runs the matching built-in report
 * over it. builtInReport turns the code into a file, a database, a caption and two flags, and
 * cmdViewReport_Click uses the flags to decide which values follow the dates. WhatReport is
 * cleared after use, so it has to be set again before each showModal, while BeginDate and EndDate
 * stay for the caller to read.
 */
#include "reports/frmReportRange.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/FixedPlace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmReportRange::frmReportRange(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) // no control box
{
    setObjectName(QStringLiteral("frmReportRange"));
    suite::ui::keepInPlace(this);
    setModal(true);
    auto* label = new QLabel(QStringLiteral("Report Date:"), this);
    auto* to = new QLabel(QStringLiteral("To"), this);
    // Index 0 is the start of the period and 1 its end; cmdViewReport_Click passes them to
    // takeRange in that order.
    for (int i = 0; i < 2; ++i) {
        dtpReportDate[i] = new dietary::DateBox(this);
        dtpReportDate[i]->setObjectName(QStringLiteral("dtpReportDate_%1").arg(i));
    }
    label->setBuddy(dtpReportDate[0]);
    to->setBuddy(dtpReportDate[1]);
    cmdViewReport = new QPushButton(QStringLiteral("&View Report"), this);
    cmdViewReport->setObjectName(QStringLiteral("cmdViewReport"));
    cmdViewReport->setAutoDefault(false);
    connect(cmdViewReport, &QPushButton::clicked, this, &frmReportRange::cmdViewReport_Click);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setVisible(false);
    // Names the base class on purpose: reject() is overridden here to do nothing, so a plain call
    // would leave the dialog open.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    optAdmission = new QRadioButton(QStringLiteral("Admission Date"), this);
    optAdmission->setObjectName(QStringLiteral("optAdmission"));
    optAdmission->setVisible(false);
    optDischarged = new QRadioButton(QStringLiteral("Discharged Date"), this);
    optDischarged->setObjectName(QStringLiteral("optDischarged"));
    optDischarged->setVisible(false);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(dtpReportDate[0]);
    row->addWidget(to);
    row->addWidget(dtpReportDate[1]);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdViewReport);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Looks the code up by exact match in a table built on the first call. An unknown or empty code
// returns false and leaves *report untouched; report may be null when only the answer matters.
bool frmReportRange::builtInReport(const QString& code, BuiltIn* report)
{
    // The two flags at the end of each entry are employee and then addressFirst, as BuiltIn
    // declares them. Codes 1 to 3 set the first, 5 and 6 the second, and 4 neither.
    static const QHash<QString, BuiltIn> reports{
        {QStringLiteral("1"), {QStringLiteral("MonthlyIncome_Inpatient.rpt"), QStringLiteral("STATION"),
                               QStringLiteral("Monthy Income Report Inpatient"), true, false}},
        {QStringLiteral("2"), {QStringLiteral("MonthlyIncome_Outpatient.rpt"), QStringLiteral("STATION"),
                               QStringLiteral("Monthy Income Report Outpatient"), true, false}},
        {QStringLiteral("3"), {QStringLiteral("MonthlyIncome_Cashpatient.rpt"), QStringLiteral("STATION"),
                               QStringLiteral("Monthy Income Report Cashpatient"), true, false}},
        {QStringLiteral("4"), {QStringLiteral("rptDietCenusSummary.rpt"), QStringLiteral("STATION"),
                               QStringLiteral("Diet Census Summary"), false, false}},
        {QStringLiteral("5"), {QStringLiteral("IncomeReport_Detailed.rpt"), QStringLiteral("CLINICAL_AREA"),
                               QStringLiteral("Income Report Detailed"), false, true}},
        {QStringLiteral("6"), {QStringLiteral("IncomeReport_Summary.rpt"), QStringLiteral("CLINICAL_AREA"),
                               QStringLiteral("Income Report Summarized"), false, true}},
    };
    const auto it = reports.constFind(code);
    if (it == reports.constEnd())
        return false;
    if (report)
        *report = *it;
    return true;
}

void frmReportRange::Form_Load()
{
    // Comes before the loop so that the pickers take the refreshed server date from the session.
    Module1::Refresh_ServerDate();
    for (dietary::DateBox* picker : dtpReportDate)
        picker->setDate(dietary::session().dtServerDate.date());
}

int frmReportRange::showModal()
{
    Form_Load();
    setResult(QDialog::Rejected);
    const int result = suite::ui::execModal(this);
    WhatReport.clear(); // applies to one showing only
    return result;
}

void frmReportRange::cmdViewReport_Click()
{
    // A day that does not exist, or a period that starts after it ends, is
    // said and mended here: the prompt stays open, as it closes only here.
    QDate first, last;
    // Returns before anything is stored, so WhatReport is still set when the user corrects the
    // dates and clicks again.
    if (!dietary::DateBox::takeRange(dtpReportDate[0], dtpReportDate[1], first, last, this))
        return;
    const QString begin = first.toString(QStringLiteral("MM/dd/yyyy"));
    const QString end = last.toString(QStringLiteral("MM/dd/yyyy"));
    // Stored ahead of the lookup, so a caller that set no built-in code still gets its period.
    BeginDate = begin;
    EndDate = end;
    BuiltIn report;
    if (builtInReport(WhatReport, &report)) {
        // The order of the values must match what each report expects. Code "5" gives begin, end,
        // "DT", address, name; code "1" gives begin, end, name, address, employee name; code "4"
        // stops after the address.
        QVariantList values{begin, end};
        if (report.addressFirst)
            values << QStringLiteral("DT") << dietary::session().strHospitalAddress << dietary::session().strHospitalName;
        else
            values << dietary::session().strHospitalName << dietary::session().strHospitalAddress;
        // With no current user an empty string is passed instead, which keeps the number of values
        // the same.
        if (report.employee)
            values << (dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeName() : QString());
        modGlobals::Load_Report(report.database, modGlobals::reportPath(report.file), values);
        modGlobals::Show_Report(false, report.caption);
    }
    WhatReport.clear();
    // Closes with Accepted. accept() does not pass through reject(), so the empty override does
    // not block it.
    QDialog::accept();
}

// Esc and the close box: the prompt closes only through View Report.
void frmReportRange::reject() {}
