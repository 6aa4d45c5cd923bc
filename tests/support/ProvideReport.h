#pragma once
#include <QString>

namespace testing_support {

// Copies a report file of the source Reports folder beside the test program,
// where the report runner opens it. False when the copy failed.
bool provideReport(const QString& file);

// The source tree's Reports folder (set by the build, so it does not depend on
// how the compiler spells this file's path).
QString sourceReportsFolder();

} // namespace testing_support
