#include "reports/ReportsArea.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Shell.h"
#include "reports/frmReportViewer.h"
#include "reports/frmSelectDate.h"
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

} // namespace

void registerReportsArea()
{
    dietary::registerForm(dietary::forms::frmSelectDate, showSelectDate);
    dietary::registerForm(dietary::forms::frmReportViewer, showReportViewer);
}
