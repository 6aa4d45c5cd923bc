/*
 * Judges whether a patient command may go on, with each gate turning plain values into a Verdict.
 * The gates show nothing and read no shared state, so they can be checked in any order; only tell
 * opens a message box.
 */
#include "core/PatientGates.h"
#include "suite/ui/Dialogs.h"

namespace dietary {

bool Verdict::tell(QWidget* parent) const
{
    if (!allowed)
        suite::ui::message(message, QMessageBox::Ok, title, icon, parent);
    // Returning the flag lets a caller show the refusal and stop in one test.
    return allowed;
}

Verdict patientPickedGate(bool picked)
{
    return picked ? Verdict::allow() : Verdict::refuse(QStringLiteral("No patient selected."), QMessageBox::Warning);
}

Verdict patientTypeGate(const QString& patientType, bool walkInOnly)
{
    // The comparison is exact. Type "P" is refused by default but passes with walkInOnly, and an
    // empty type passes both ways.
    const bool refused = walkInOnly ? patientType == QLatin1String("W")
                                    : (patientType == QLatin1String("P") || patientType == QLatin1String("C")
                                       || patientType == QLatin1String("W"));
    return refused ? Verdict::refuse(QStringLiteral("Cannot Update Diet..."), QMessageBox::Warning) : Verdict::allow();
}

Verdict outPatientDietGate(bool outPatient)
{
    return outPatient ? Verdict::refuse(QStringLiteral("There are no Diet Entry for Out Patients")) : Verdict::allow();
}

Verdict dischargedGate(bool discharged)
{
    return discharged ? Verdict::refuse(QStringLiteral("Cannot update patient because the patient was already discharged."),
                                        QMessageBox::Information)
                      : Verdict::allow();
}

} // namespace dietary
