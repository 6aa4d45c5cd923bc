#pragma once

namespace charges {
// Registers the procedures of cash assessments and of the walk-in register.
void registerAssessmentProcedures();
} // namespace charges
