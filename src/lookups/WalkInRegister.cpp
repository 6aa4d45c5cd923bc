/*
 * Opens the patient register for a given number and tells the caller nothing was found.
 */
#include "lookups/WalkInRegister.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"

namespace dietary {

bool showWalkInRegister(const QString& patientRecord)
{
    showForm(forms::frmPatientList, {.PatientRecord = patientRecord});
    return false;
}

} // namespace dietary
