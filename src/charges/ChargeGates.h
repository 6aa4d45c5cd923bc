#pragma once
// The charge gates of the main window: whether the current patient may be
// charged (cash basis, laboratory clearance, closed account, patient type)
// before the charge-entry window opens in gate mode or in list mode.
#include <QString>
#include <QVariantMap>

namespace charges {

// True when the laboratory has cleared the admission for the department
// "DT": a cleared admission counts as a closed bill.
bool Check_Clearance(const QString& idNum);

// PostCharge. `properties` may carry IdNum (the picked admission); without
// it the current patient strCurrentIdNum is charged.
QVariantMap PostCharge(const QVariantMap& properties);

// The list-mode gate of the patient list's pop-up "Post Charges", after the
// patient-type and cash-basis checks: IdNum (the picked admission) and
// PatientType ("I" or "O", the list's kind) in. A closed account is refused
// with its message; an out-patient registration the lookup does not find,
// and any other patient type, end the command without one. Makes no
// laboratory-clearance test.
QVariantMap PostChargeFromList(const QVariantMap& properties);

} // namespace charges
