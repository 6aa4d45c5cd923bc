/*
 * Ties the report area's form names to the functions that open its windows, so the rest of the
 * program can open them by name. A typical handler builds a prompt on the shell window, copies the
 * typed input into it, runs it modally and returns its results. The prompt dies with the call;
 * only the date prompt's values outlive it, in a static record. The snack and
 * professional-services windows are modeless and manage their own single instance. Report commands
 * are registered in a loop, each handler passing its entry name to runReportCommand.
 */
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


namespace {

// The date prompt is one shared instance: an input a caller leaves out and
// the results a showing does not set keep what the last showing left.
struct SelectDateValues {
    QString ReportTitle;
    // Goes into the prompt and comes back out: true after one showing is passed in as true to the
    // next.
    bool PrintCard = false;
    QString StationArea;
};

SelectDateValues& selectDateValues()
{
    // Created on the first call and kept until the program ends; callers change it through the
    // returned reference.
    static SelectDateValues values;
    return values;
}

// A title left out keeps the last one.
dietary::SelectDateResult showSelectDate(const dietary::SelectDateInput& input)
{
    SelectDateValues& kept = selectDateValues();
    // A title that is given but empty still replaces the kept one; only an absent title leaves it
    // alone.
    if (input.ReportTitle)
        kept.ReportTitle = *input.ReportTitle;

    frmSelectDate prompt(dietary::shellWindow());
    prompt.ReportTitle = kept.ReportTitle;
    prompt.PrintCard = kept.PrintCard;
    prompt.StationArea = kept.StationArea;
    prompt.showModal();
    // Copied back however the prompt was closed. SelectedDate is not kept, so a date never carries
    // over to the next showing.
    kept.PrintCard = prompt.PrintCard;
    kept.StationArea = prompt.StationArea;
    return {prompt.SelectedDate, prompt.PrintCard, prompt.StationArea};
}

// Views the report Load_Report prepared.
void showReportViewer(const dietary::ReportViewerInput& input)
{
    frmReportViewer viewer;
    viewer.setShowGroupTree(input.ShowGroupTree);
    viewer.setWindowTitle(input.Caption);
    viewer.Form_Load();
    suite::ui::execModal(&viewer);
}

// The outcome of showModal is not passed on, so the two dates are all the caller gets.
dietary::ReportRangeResult showReportRange(const dietary::ReportRangeInput& input)
{
    frmReportRange prompt(dietary::shellWindow());
    prompt.setWindowTitle(input.Caption);
    prompt.WhatReport = input.WhatReport;
    prompt.showModal();
    return {prompt.BeginDate, prompt.EndDate};
}

void showStationSelect(const dietary::StationSelectInput& input)
{
    FrmStationSelect prompt(dietary::shellWindow());
    prompt.ReportType = input.ReportType;
    prompt.dtpReportDate->setEnabled(input.DateEnabled);
    prompt.showModal();
}

void showReportYear(const dietary::ReportYearInput& input)
{
    frmReportYear prompt(dietary::shellWindow());
    prompt.ReportType = input.ReportType;
    prompt.ReportNum = input.ReportNum;
    prompt.showModal();
}

// For prompts with neither input nor result. Prompt needs a constructor taking the parent widget
// and a showModal method.
template <class Prompt>
void showPrompt(const dietary::NoInput&)
{
    Prompt prompt(dietary::shellWindow());
    prompt.showModal();
}

} // namespace

void registerReportsArea()
{
    registerReportsProcedures();
    namespace forms = dietary::forms;
    dietary::registerForm(forms::frmSelectDate, showSelectDate);
    dietary::registerForm(forms::frmReportViewer, showReportViewer);
    dietary::registerForm(forms::frmReportRange, showReportRange);
    dietary::registerForm(forms::FrmStationSelect, showStationSelect);
    dietary::registerForm(forms::frmReportYear, showReportYear);
    dietary::registerForm(forms::frmReportByDiet, showPrompt<frmReportByDiet>);
    dietary::registerForm(forms::frmMonthlyCensus, showPrompt<frmMonthlyCensus>);
    dietary::registerForm(forms::frmStation, showPrompt<frmStation>);
    // ShowWindow returns a window pointer, which the lambda drops because this form has no result.
    dietary::registerForm(forms::frmDiabeticSnack,
                          [](const dietary::NoInput&) { frmDiabeticSnack::ShowWindow(dietary::shellWindow()); });
    dietary::registerForm(forms::frmProfessionalServices,
                          [](const dietary::NoInput&) { frmProfessionalServices::ShowWindow(dietary::shellWindow()); });
    // Every report command of the main window, under its entry's name.
    for (const reports::ReportCommand& command : reports::reportCommands()) {
        // Captured by value, so the handler keeps its own name after the loop has ended.
        const QString entry = command.entry;
        dietary::registerForm(forms::reportCommand(entry), [entry](const dietary::ReportCommandInput& input) {
            reports::runReportCommand(entry, input);
        });
    }
}
