/*
 * Loads the settings from the first row of tbDietarySetup, one column at a time. A failed query or
 * an empty table leaves every setting as it was; after that each column has its own try block, so
 * one bad value costs only its own setting.
 */
#include "core/UserSettings.h"
#include "core/AppErrors.h"
#include "core/Program.h"

namespace dietary {

void UserSettings::Load_DietarySetup()
{
    // Each step stands on its own: a failed one shows the error box and the
    // next step runs; a value that cannot be read keeps its previous value.
    const QString where = QStringLiteral("UserSettings.Load_DietarySetup");
    suite::db::RecordSet rs;
    bool haveRow = false;
    try {
        rs = currentConnection().query(QStringLiteral("SELECT * FROM Station..tbDietarySetup"));
        haveRow = !rs.isEmpty();
    } catch (const suite::db::DbError& e) {
        ShowApplicationError(e.description(), where, 20);
    }
    if (!haveRow)
        return;
    rs.moveFirst();

    // The number reported with an error, raised by 10 before each column: IsAllowedHMORate reports
    // 40, LessAmount 80, IsActiveCashBasis 130. Moving or adding a read changes the numbers after
    // it.
    int line = 30;
    auto readFlag = [&](const char* column, bool& setting) {
        line += 10;
        try {
            const QVariant v = rs.value(QString::fromLatin1(column));
            // Thrown to the handler just below, so a Null is reported and the assignment is
            // skipped.
            if (v.isNull())
                throw suite::db::DbError(QStringLiteral("Invalid use of Null"));
            setting = rs.flag(QString::fromLatin1(column));
        } catch (const suite::db::DbError& e) {
            ShowApplicationError(e.description(), where, line);
        }
    };
    readFlag("IsAllowedHMORate", IsAllowedHMORate);
    readFlag("AllowUpdateDiet", AllowUpdateDiet);
    readFlag("AllowViewResults", AllowViewResults);
    readFlag("IsAllowShowAgentDietUpdate", IsAllowShowAgentDietUpdate);
    line += 10;
    try {
        const QVariant v = rs.value(QStringLiteral("LessAmount"));
        bool ok = false;
        const double amount = v.toDouble(&ok);
        if (v.isNull() || !ok)
            throw suite::db::DbError(QStringLiteral("Invalid use of Null"));
        LessAmount = amount;
    } catch (const suite::db::DbError& e) {
        ShowApplicationError(e.description(), where, line);
    }
    readFlag("IsAllowPostChargeOnCashPatient", IsAllowPostChargeOnCashPatient);
    readFlag("IsAllowBirthDayNotification", IsAllowBirthDayNotification);
    readFlag("IsAllowUseNutritionCarePlanNew", IsAllowUseNutritionCarePlanNew);
    readFlag("isAllowViewOutPatient", isAllowViewOutPatient);
    readFlag("IsActiveCashBasis", IsActiveCashBasis);
}

} // namespace dietary
