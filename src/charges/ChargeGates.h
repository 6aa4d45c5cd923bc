#pragma once
// The public charge gate of the main window: whether the current patient may
// be charged (cash basis, laboratory clearance, closed account, patient
// type) before the charge-entry window opens in gate mode.
#include <QString>
#include <QVariantMap>

namespace charges {

// True when the laboratory has cleared the admission for the department
// "DT": a cleared admission counts as a closed bill.
bool Check_Clearance(const QString& idNum);

// PostCharge. `properties` may carry IdNum (the picked admission); without
// it the current patient strCurrentIdNum is charged.
QVariantMap PostCharge(const QVariantMap& properties);

} // namespace charges
