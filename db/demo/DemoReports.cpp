#include "db/demo/DemoReports.h"

namespace dbsetup {

void fillReportsDemo(suite::db::Connection& c)
{
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoOtherRevenue SET ReportGroup = ? WHERE ItemID = ?"),
              {QStringLiteral("GT"), QStringLiteral("DI008")});
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoOtherRevenue SET ReportGroup = ? WHERE ItemID = ?"),
              {QStringLiteral("OF"), QStringLiteral("DI006")});
    // The last station in report order stands in the annex.
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoStation SET Area = ? WHERE ReportOrder = "
                             "(SELECT MAX(ReportOrder) FROM BUILD_FILE..tbCoStation)"),
              {QStringLiteral("A")});
    // Care plans of a few confined patients, dated by their admission.
    const auto confined = c.query(QStringLiteral("SELECT IDNum, HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                                 "ORDER BY IDNum LIMIT 4"));
    // Nutritional status as the care-plan form stores it: "N" normal, "M"
    // moderate and "S" severe malnutrition.
    const QStringList status{QStringLiteral("N"), QStringLiteral("M"), QStringLiteral("S"), QStringLiteral("N")};
    for (int i = 0; i < confined.recordCount(); ++i)
        c.execute(QStringLiteral("INSERT INTO STATION..tbDietaryNutritionalCarePlanNew (IDNum, HospNum, NutritionalStatus, "
                                 "NutritionDiagnosis1, UserID) VALUES (?, ?, ?, ?, ?)"),
                  {confined.textAt(i, "IDNum"), confined.textAt(i, "HospNum"), status.at(i % status.size()),
                   QStringLiteral("INADEQUATE ORAL INTAKE RELATED TO POOR APPETITE"), QStringLiteral("DIET01")});
}

} // namespace dbsetup
