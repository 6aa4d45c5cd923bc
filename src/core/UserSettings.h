#pragma once
// Program settings: the single row of Station..tbDietarySetup, read once at
// start-up into program-wide values named after their columns.

namespace UserSettings {

inline bool IsAllowedHMORate = false;
inline bool AllowUpdateDiet = false;
inline bool AllowViewResults = false;
inline bool IsAllowShowAgentDietUpdate = false;
inline double LessAmount = 0;
inline bool IsAllowPostChargeOnCashPatient = false;
inline bool IsAllowBirthDayNotification = false;
inline bool IsAllowUseNutritionCarePlanNew = false;
inline bool isAllowViewOutPatient = false;
inline bool IsActiveCashBasis = false;

void Load_DietarySetup();
void reset(); // every flag off, LessAmount 0

} // namespace UserSettings
