#pragma once
#include <QString>

namespace charges {
// The status list's query (every line, newest first), for the benchmark that
// runs it directly through the database's own client.
QString assessmentStatusListQuery();
// Registers the procedures of cash assessments and of the walk-in register.
void registerAssessmentProcedures();
} // namespace charges
