#pragma once
// What an admission number says about its patient. The hospital numbers an
// in-patient admission with digits only and an out-patient visit with a
// trailing "B"; the patient lookups find in-patients by their admission number
// with the lookup kind `stInpatient` (lookups/LookupCommand.h).
#include <QString>

namespace dietary {

// Digits only (surrounding blanks ignored): an in-patient admission.
bool isInPatientNumber(const QString& idNum);
// Ends in "B" or "b" (surrounding blanks ignored): an out-patient visit.
bool isOutPatientNumber(const QString& idNum);

} // namespace dietary
