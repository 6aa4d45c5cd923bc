#pragma once

// The cash-assessment half of the charges area: the assessment entry, its
// status list and the walk-in register, with their procedures.
void registerAssessmentArea();
