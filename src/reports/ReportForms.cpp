#include "reports/ReportForms.h"
#include "core/frmDietary.h"
#include "reports/frmSelectDate.h"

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

    frmSelectDate prompt(frmDietary::instance());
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

} // namespace

void registerReportForms()
{
    frmDietary::registerForm(QStringLiteral("frmSelectDate"), showSelectDate);
}
