/*
 * Guards the link between the main window and the form registry. Forms are looked up by name at
 * run time, so a misspelt or unregistered name still compiles and fails only when the command is
 * used. The test registers nothing itself: it relies on the registrations made before the tests
 * run, and asks isFormRegistered for each name.
 */
#include "core/FormNames.h"
#include "core/FormRegistry.h"

#include <gtest/gtest.h>

namespace {

// Every window and report command the main window opens by name is one that
// an area registers at start-up: none of its menu items does nothing. (The
// nutrition-values item stays hidden and disabled, and opens nothing.)
TEST(FormRegistry, EveryCommandOfTheMainWindowIsRegistered)
{
    // Kept by hand: a command added to the main window is covered only once its name is added
    // here.
    QStringList names{QStringLiteral("Check_CDF"), QStringLiteral("PostCharge"), QStringLiteral("PrintAdminCensus"), QStringLiteral("PrintEnteralFeedingReport"), QStringLiteral("frmAssessStatus"), QStringLiteral("frmAssessment"), QStringLiteral("frmBuildDietList"), QStringLiteral("frmBuildDietRemarks"), QStringLiteral("frmBuildDietType"), QStringLiteral("frmBuildDietitian"), QStringLiteral("frmBuildRoom"), QStringLiteral("frmCdfViewing"), QStringLiteral("frmCharging"), QStringLiteral("frmClearPatient"), QStringLiteral("frmDeletePassword"), QStringLiteral("frmDiabeticSnack"), QStringLiteral("frmDietGuide"), QStringLiteral("frmDietaryInstructions"), QStringLiteral("frmDischargeNotice"), QStringLiteral("frmDoctorMeal"), QStringLiteral("frmEmployeesCharging"), QStringLiteral("frmEnteral"), QStringLiteral("frmHistory"), QStringLiteral("frmListRequest"), QStringLiteral("frmMGHList"), QStringLiteral("frmMonthlyCensus"), QStringLiteral("frmNutritionalCarePlan"), QStringLiteral("frmNutritionalCarePlanNew"), QStringLiteral("frmPatientList"), QStringLiteral("frmPatientsDiet"), QStringLiteral("frmPostedCharges"), QStringLiteral("frmPrevDietHistory"), QStringLiteral("frmPreviousConfinementCharges"), QStringLiteral("frmProfessionalServices"), QStringLiteral("frmReportRange"), QStringLiteral("frmReportViewer"), QStringLiteral("frmReprint"), QStringLiteral("frmSelectDate"), QStringLiteral("frmStation"), QStringLiteral("frmTF"), QStringLiteral("frmTransaction_UserValidation"), QStringLiteral("frmTubeFeeding"), QStringLiteral("frmUpdate"), QStringLiteral("frmUserUpdate"), QStringLiteral("frmViewLabResults"), QStringLiteral("mnuDaily"), QStringLiteral("mnuDiabetic"), QStringLiteral("mnuMealCard"), QStringLiteral("mnuPharmacyRequest"), };
    // The report commands come from the program's own list, so they need no copy here.
    names += dietary::forms::reportCommands;
    // Unknown names are gathered instead of stopping at the first, so one failing run names them
    // all.
    QStringList missing;
    for (const QString& name : names)
        if (!dietary::isFormRegistered(name))
            missing << name;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

} // namespace
