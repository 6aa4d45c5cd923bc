#pragma once
#include <QString>

namespace testing_support {

// Copies a report file of the source Reports folder beside the test program,
// where the report runner opens it. False when the copy failed.
bool provideReport(const QString& file);

} // namespace testing_support
