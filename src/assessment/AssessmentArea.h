#pragma once

// The cash-assessment area: the assessment entry, its
// status list and the walk-in register, with their procedures.
void registerAssessmentArea();
