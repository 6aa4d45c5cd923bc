#include "reports/ReportsArea.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Shell.h"
#include "core/Program.h"
#include "reports/FrmStationSelect.h"
#include "reports/ReportCommands.h"
#include "reports/frmDiabeticSnack.h"
#include "reports/frmMonthlyCensus.h"
#include "reports/frmProfessionalServices.h"
#include "reports/frmReportByDiet.h"
#include "reports/frmReportRange.h"
#include "reports/frmReportViewer.h"
#include "reports/frmReportYear.h"
#include "reports/frmSelectDate.h"
#include "reports/frmStation.h"
#include "reports/ReportsProcedures.h"
#include "suite/ui/Dialogs.h"

#include <QVariantMap>

namespace {

// The date prompt is one shared instance: an input a caller leaves out and
// the results a showing does not set keep what the last showing left.
struct SelectDateValues {
    QString ReportTitle;
    bool PrintCard = false;
    QString StationArea;
};

SelectDateValues& selectDateValues()
{
    static SelectDateValues values;
    return values;
}

// In "ReportTitle"; out "SelectedDate" ("" when cancelled), "PrintCard" and
// "StationArea".
QVariantMap showSelectDate(const QVariantMap& properties)
{
    SelectDateValues& kept = selectDateValues();
    if (properties.contains(QStringLiteral("ReportTitle")))
        kept.ReportTitle = properties.value(QStringLiteral("ReportTitle")).toString();

    frmSelectDate prompt(dietary::shellWindow());
    prompt.ReportTitle = kept.ReportTitle;
    prompt.PrintCard = kept.PrintCard;
    prompt.StationArea = kept.StationArea;
    prompt.showModal();
    kept.PrintCard = prompt.PrintCard;
    kept.StationArea = prompt.StationArea;
    return {{QStringLiteral("SelectedDate"), prompt.SelectedDate},
            {QStringLiteral("PrintCard"), prompt.PrintCard},
            {QStringLiteral("StationArea"), prompt.StationArea}};
}

// In "ShowGroupTree" and "Caption": views the report Load_Report prepared.
QVariantMap showReportViewer(const QVariantMap& properties)
{
    frmReportViewer viewer;
    viewer.setShowGroupTree(properties.value(QStringLiteral("ShowGroupTree")).toBool());
    viewer.setWindowTitle(properties.value(QStringLiteral("Caption")).toString());
    viewer.Form_Load();
    suite::ui::execModal(&viewer);
    return {};
}

// In "Caption" and "WhatReport" (a built-in report for this showing only);
// out "BeginDate" and "EndDate", also left in the session.
QVariantMap showReportRange(const QVariantMap& properties)
{
    frmReportRange prompt(dietary::shellWindow());
    prompt.setWindowTitle(properties.value(QStringLiteral("Caption")).toString());
    prompt.WhatReport = properties.value(QStringLiteral("WhatReport")).toString();
    prompt.showModal();
    return {{QStringLiteral("BeginDate"), dietary::session().BeginDate},
            {QStringLiteral("EndDate"), dietary::session().EndDate}};
}

// In "ReportType" ("A" or "B") and "DateEnabled" (false for the meal distribution).
QVariantMap showStationSelect(const QVariantMap& properties)
{
    FrmStationSelect prompt(dietary::shellWindow());
    prompt.ReportType = properties.value(QStringLiteral("ReportType")).toString();
    prompt.dtpReportDate->setEnabled(properties.value(QStringLiteral("DateEnabled"), true).toBool());
    prompt.showModal();
    return {};
}

// In "ReportType" (1 a year, else a month) and "ReportNum".
QVariantMap showReportYear(const QVariantMap& properties)
{
    frmReportYear prompt(dietary::shellWindow());
    prompt.ReportType = properties.value(QStringLiteral("ReportType"), 1).toInt();
    prompt.ReportNum = properties.value(QStringLiteral("ReportNum")).toString();
    prompt.showModal();
    return {};
}

template <class Prompt>
QVariantMap showPrompt(const QVariantMap&)
{
    Prompt prompt(dietary::shellWindow());
    prompt.showModal();
    return {};
}

} // namespace

void registerReportsArea()
{
    registerReportsProcedures();
    dietary::registerForm(dietary::forms::frmSelectDate, showSelectDate);
    dietary::registerForm(dietary::forms::frmReportViewer, showReportViewer);
    dietary::registerForm(dietary::forms::frmReportRange, showReportRange);
    dietary::registerForm(QStringLiteral("FrmStationSelect"), showStationSelect);
    dietary::registerForm(QStringLiteral("frmReportYear"), showReportYear);
    dietary::registerForm(QStringLiteral("frmReportByDiet"), showPrompt<frmReportByDiet>);
    dietary::registerForm(dietary::forms::frmMonthlyCensus, showPrompt<frmMonthlyCensus>);
    dietary::registerForm(dietary::forms::frmStation, showPrompt<frmStation>);
    dietary::registerForm(dietary::forms::frmDiabeticSnack, [](const QVariantMap&) {
        frmDiabeticSnack::ShowWindow(dietary::shellWindow());
        return QVariantMap{};
    });
    dietary::registerForm(dietary::forms::frmProfessionalServices, [](const QVariantMap&) {
        frmProfessionalServices::ShowWindow(dietary::shellWindow());
        return QVariantMap{};
    });
    // Every report command of the main window, under its entry's name.
    for (const reports::ReportCommand& command : reports::reportCommands()) {
        const QString entry = command.entry;
        dietary::registerForm(entry, [entry](const QVariantMap& properties) {
            reports::runReportCommand(entry, properties);
            return QVariantMap{};
        });
    }
}
