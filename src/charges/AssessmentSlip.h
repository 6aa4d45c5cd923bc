#pragma once
#include <QString>

// Prints the charge slip of an assessment (the charge-slip report, which
// finds assessment lines by their "DT" reference).
void printAssessmentSlip(const QString& title, const QString& slipNo, const QString& idNum);
