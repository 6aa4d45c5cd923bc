#pragma once
// Program settings: the single row of Station..tbDietarySetup, read once at
// start-up into values named after their columns. The session holds them
// (session().settings).

namespace dietary {

struct UserSettings {
    bool IsAllowedHMORate = false;
    bool AllowUpdateDiet = false;
    bool AllowViewResults = false;
    bool IsAllowShowAgentDietUpdate = false;
    double LessAmount = 0;
    bool IsAllowPostChargeOnCashPatient = false;
    bool IsAllowBirthDayNotification = false;
    bool IsAllowUseNutritionCarePlanNew = false;
    bool isAllowViewOutPatient = false;
    bool IsActiveCashBasis = false;

    // Reads the setup row over the signed-in user's connection.
    void Load_DietarySetup();
};

} // namespace dietary
