/*
 * Loads the charge-slip report with the slip's values and the hospital's name and address, then
 * shows it; loading has to come first.
 */
#include "charges/AssessmentSlip.h"
#include "core/Program.h"
#include "core/modGlobals.h"

void printAssessmentSlip(const QString& title, const QString& slipNo, const QString& idNum)
{
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("Chargeslip_New.RPT")),
                            {title, slipNo, idNum, dietary::strHospitalName, dietary::strHospitalAddress});
    modGlobals::Show_Report(false, QStringLiteral("Charge Slip"));
}
