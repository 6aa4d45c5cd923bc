// What an admission number says: digits only is an in-patient admission, a
// trailing "B" an out-patient visit, anything else neither.
#include <gtest/gtest.h>

#include "core/AdmissionNumbers.h"

using namespace dietary;

namespace {

TEST(AdmissionNumbers, DigitsAreAnInPatientAndATrailingBAnOutPatient)
{
    struct Case {
        const char* number;
        bool inPatient;
        bool outPatient;
    };
    const Case cases[] = {
        {"260001", true, false},
        {" 260001 ", true, false}, // blanks around a typed number
        {"", false, false},
        {"   ", false, false},
        {"12345B", false, true},
        {"12345b", false, true},
        {" 12345B ", false, true},
        {"12 345", false, false}, // a blank inside is not a digit
        {"W00012", false, false}, // a walk-in's number
        {"B12345", false, false},
    };
    for (const Case& c : cases) {
        const QString number = QString::fromLatin1(c.number);
        EXPECT_EQ(isInPatientNumber(number), c.inPatient) << c.number;
        EXPECT_EQ(isOutPatientNumber(number), c.outPatient) << c.number;
    }
}

} // namespace
