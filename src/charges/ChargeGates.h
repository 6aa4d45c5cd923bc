#pragma once
// The charge gates of the main window: whether the current patient may be
// charged (cash basis, laboratory clearance, closed account, patient type)
// before the charge-entry window opens in gate mode or in list mode.
#include "core/FormInputs.h"

#include <QString>

namespace charges {

// True when the laboratory has cleared the admission for the department
// "DT": a cleared admission counts as a closed bill.
bool Check_Clearance(const QString& idNum);

// PostCharge of the admission `IdNum`, by the list's patient type; in
// receivable entry the window opens without the tests.
dietary::ChargingResult PostCharge(const dietary::PostChargeInput& input);

// The list-mode gate of the patient list's pop-up "Post Charges", after the
// patient-type and cash-basis checks: IdNum (the picked admission) and
// PatientType ("I" or "O", the list's kind) in; ReceivableEntry is not read. A closed account is refused
// with its message; an out-patient registration the lookup does not find,
// and any other patient type, end the command without one. Makes no
// laboratory-clearance test.
dietary::ChargingResult PostChargeFromList(const dietary::PostChargeInput& input);

} // namespace charges
