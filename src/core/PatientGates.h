#pragma once
// The gates a patient command passes before it opens its form. Each gate
// only judges what it is given and returns its verdict; the caller tells
// the user (Verdict::tell) and stops on a refusal.
#include <QMessageBox>
#include <QString>

class QWidget;

namespace dietary {

struct Verdict {
    bool allowed = true;
    QString message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title; // "" for the program's title

    static Verdict allow() { return {}; }
    static Verdict refuse(const QString& message, QMessageBox::Icon icon = QMessageBox::NoIcon, const QString& title = {})
    {
        return {false, message, icon, title};
    }
    // Shows a refusal's message; returns `allowed`.
    bool tell(QWidget* parent = nullptr) const;
};

// A command for one patient needs a row picked in the patient list.
Verdict patientPickedGate(bool picked);
// Types "P", "C" and "W" (only "W" with walkInOnly) take no diet update or
// charge: "Cannot Update Diet...".
Verdict patientTypeGate(const QString& patientType, bool walkInOnly = false);
// Out-patients have no diet entry.
Verdict outPatientDietGate(bool outPatient);
// A discharged patient's diet cannot be updated.
Verdict dischargedGate(bool discharged);

} // namespace dietary
