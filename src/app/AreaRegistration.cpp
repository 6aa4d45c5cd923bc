/*
 * Calls the registration of the core's dialogs and then that of the areas, one after another,
 * behind a process-wide flag.
 */
#include "app/AreaRegistration.h"
#include "admin/AdminArea.h"
#include "app/AppForms.h"
#include "assessment/AssessmentArea.h"
#include "charges/ChargesArea.h"
#include "diet/DietArea.h"
#include "lookups/LookupsArea.h"
#include "nutrition/NutritionArea.h"
#include "patients/PatientsArea.h"
#include "pharmacy/PharmacyArea.h"
#include "reports/ReportsArea.h"

#include <mutex>

namespace dietary {

// The one place where the areas join the program.
void registerAreas()
{
    static std::once_flag once;
    // A concurrent second call waits here until the first has finished, and later calls do
    // nothing. If a registration throws, the flag stays unset and the next call starts over.
    std::call_once(once, [] {
        registerAppForms();
        registerLookupsArea();
        registerPatientsArea();
        registerReportsArea();
        registerAdminArea();
        registerPharmacyArea();
        registerNutritionArea();
        registerDietArea();
        registerChargesArea();
        registerAssessmentArea();
    });
}

} // namespace dietary
