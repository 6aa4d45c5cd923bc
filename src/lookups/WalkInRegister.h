#pragma once
// The seam to the walk-in patient register frmPatientList, which belongs to
// the charges subsystem. The out-patient lookup shows that register modally
// when an admission number gives no single out-patient registration.
//
// The charges subsystem installs the opener once, at start-up (before any
// out-patient lookup runs):
//     dietary::setWalkInRegisterOpener([](const dietary::WalkInRegisterRequest& r) {
//         frmPatientList& w = ...;  // set PatientRecord etc. from r
//         suite::ui::execModal(&w);
//     });
// Until one is installed, showing the register does nothing.
#include "lookups/LookupCommand.h"

#include <functional>

namespace dietary {

struct WalkInRegisterRequest {
    QString ListCaption;       // frmPatientList.ListCaption
    QString CurrentCaption;    // frmPatientList.CurrentCaption
    QString PatientRecord;     // frmPatientList.PatientRecord: the number looked up
    LookupCommand PatientQuery; // frmPatientList.PatientQuery
    bool registerEnabled = true; // frmPatientList.cmdRegister enabled
};

// Shows frmPatientList modally with the request's values and returns when
// the user has closed it.
using WalkInRegisterOpener = std::function<void(const WalkInRegisterRequest&)>;

void setWalkInRegisterOpener(WalkInRegisterOpener opener); // an empty function removes it
bool hasWalkInRegisterOpener();

// Shows the register (when an opener is installed) and returns its Valid,
// which is always false: the register hands nothing back to the lookups.
bool showWalkInRegister(const WalkInRegisterRequest& request);

} // namespace dietary
