#pragma once
// The seam to the walk-in patient register frmPatientList of the cash-assessment
// area, which the out-patient lookup shows modally when an admission
// number gives no single out-patient registration.
//
// The register is the form the assessment area registers with the main
// window under the key forms::frmPatientList (dietary::registerForm); the
// lookup hands it the number looked up (PatientRecord) and waits until the
// handler returns, i.e. until the user has closed the
// register. With no main window or no form registered, nothing is shown.
#include <QString>

namespace dietary {

// Shows the register and returns its Valid, which is always false: the
// register hands nothing back to the lookups.
bool showWalkInRegister(const QString& patientRecord);

} // namespace dietary
