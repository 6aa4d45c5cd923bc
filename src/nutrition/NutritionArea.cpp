/*
 * Ties each form name of the nutrition area to the Show function of its class, so that a form can
 * be reached through the registry by name. Registering only hands over function addresses; no
 * window is created here. A new form needs its own line in this function.
 */
#include "nutrition/NutritionArea.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "nutrition/frmDietGuide.h"
#include "nutrition/frmDietaryInstructions.h"
#include "nutrition/frmEnteral.h"
#include "nutrition/frmNutritionalCarePlan.h"
#include "nutrition/frmNutritionalCarePlanNew.h"
#include "nutrition/frmTubeFeeding.h"
#include "nutrition/frmViewLabResults.h"

void registerNutritionArea()
{
    using namespace dietary;
    registerForm(forms::frmNutritionalCarePlanNew, &frmNutritionalCarePlanNew::Show);
    registerForm(forms::frmNutritionalCarePlan, &frmNutritionalCarePlan::Show);
    registerForm(forms::frmDietaryInstructions, &frmDietaryInstructions::Show);
    registerForm(forms::frmViewLabResults, &frmViewLabResults::Show);
    registerForm(forms::frmTubeFeeding, &frmTubeFeeding::Show);
    registerForm(forms::frmTF, &frmTF::Show);
    registerForm(forms::frmEnteral, &frmEnteral::Show);
    registerForm(forms::frmDietGuide, &frmDietGuide::Show);
}
