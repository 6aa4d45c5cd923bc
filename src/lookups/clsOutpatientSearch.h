#pragma once
// One registered out-patient visit by its admission number (ends in "B"),
// through STATION..spGlobal_RegisteredOPD on the lookups' connection
// (dietary::dbSearchConnection). A caller makes a new instance for one use,
// calls ValidatePatient once and reads the properties it needs.
//
// When the number gives no registration, or more than one, the walk-in
// register frmPatientList is shown modally (see WalkInRegister.h) and the
// patient counts as not found.
#include "lookups/LookupCommand.h"
#include "lookups/PatientRecord.h"

class clsOutpatientSearch : public lookups::clsPatientRecord,
                            public lookups::AdmissionFields<clsOutpatientSearch> {
public:
    using lookups::clsPatientRecord::field;

    // `registered` reads the visits of a number; tests hand in another reader.
    explicit clsOutpatientSearch(LookupCommand::PatientSearch registered = station::spGlobal_RegisteredOPD)
        : m_registered(registered)
    {
    }

    // True when exactly one registration has the number; every property then
    // holds it. Database errors propagate.
    bool ValidatePatient(const QString& AdmNum);

private:
    LookupCommand::PatientSearch m_registered;
};
