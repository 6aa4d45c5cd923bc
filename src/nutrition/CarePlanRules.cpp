/*
 * Answers the care-plan forms' questions with plain values, where an empty string means "no
 * objection" or "nothing to show". measureChange decides what counts as a changed height or
 * weight; the audit remark here and the save in NutritionQueries.cpp both rely on it, so the
 * logged change and the written change agree. Typed text is read through the shared date and
 * number parsers. The option and risk tables are built on first use and handed out by reference.
 */
#include "nutrition/CarePlanRules.h"
#include "core/TypedDate.h"
#include "core/TypedNumber.h"

namespace nutrition {

// Compares text, not value: "60" against "60.0" counts as a change, while blanks around "60" do
// not.
MeasureChange measureChange(const QString& loadedHeight, const QString& loadedWeight, const QString& height,
                            const QString& weight)
{
    return {loadedHeight.trimmed() != height.trimmed(), loadedWeight.trimmed() != weight.trimmed()};
}

QString heightWeightRemark(const QString& loadedHeight, const QString& loadedWeight, const QString& height,
                           const QString& weight)
{
    const MeasureChange change = measureChange(loadedHeight, loadedWeight, height, weight);
    if (!change.any())
        return {};
    QString remark = QStringLiteral("Updated ");
    if (change.height)
        remark += QStringLiteral(" : Height From ") + loadedHeight + QStringLiteral("  to ") + height.trimmed();
    if (change.weight)
        remark += QStringLiteral(" : Weight From ") + loadedWeight + QStringLiteral("  to ") + weight.trimmed();
    return remark;
}

QString instructionDateRefusal(const QDate& date, const QString& admissionDate)
{
    // An admission date that does not parse sets no limit. The test is strictly earlier, so the
    // admission day itself is accepted.
    const QDate admitted = dietary::parseTypedDate(admissionDate);
    if (admitted.isValid() && date < admitted)
        return QStringLiteral("The instruction date cannot be earlier than the admission date, %1.").arg(admissionDate.trimmed());
    return {};
}

QString percentOfIdealBodyWeight(const QString& weight, const QString& idealBodyWeight)
{
    const std::optional<double> kilograms = dietary::parseTypedNumber(weight);
    const std::optional<double> ideal = dietary::parseTypedNumber(idealBodyWeight);
    // The ideal weight is the divisor, so zero has to stop here; text that does not parse gives no
    // percentage either.
    if (!kilograms || !ideal || *kilograms <= 0 || *ideal <= 0)
        return {};
    return QString::number(qRound(*kilograms * 100 / *ideal));
}

QString entryRefusal(EntryKind kind, const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    if (kind == EntryKind::Date) {
        if (dietary::typedDateIsBlank(text) || dietary::parseTypedDate(text).isValid())
            return {};
        return dietary::notADateMessage(text);
    }
    const std::optional<double> number = dietary::parseTypedNumber(text, kind == EntryKind::SignedNumber);
    if (!number)
        return dietary::notANumberMessage(text);
    // Zero is refused for a Measure only: "0" passes as a Number but not as a height or weight.
    if (kind == EntryKind::Measure && *number <= 0)
        return QStringLiteral("Please type a number greater than zero.");
    return {};
}

// A code is unique only within its group: "M" is Moderate under NutritionRiskFactor and Moderate
// Malnutrition under NutritionalStatus. Look codes up together with their column.
const QVector<OptionGroup>& carePlanOptionGroups()
{
    static const QVector<OptionGroup> groups{
        {"FoodIntake",
         {{"optNoChange", "No Change", "NC"},
          {"optMostlyLiquid", "Mostly Liquid", "ML"},
          {"optSubOptional", "Sub-Optional", "SO"},
          {"optStarvation", "Starvation", "ST"},
          {"optPoorIntake", "Poor intake prior to admission", "PI"}}},
        {"FunctionalAssesment",
         {{"optBedridden", "Bedridden", "BR"}, {"optAmbulatory", "Ambulatory", "AM"}, {"optNeedsAssistance", "Needs assistance", "NA"}}},
        {"NutritionRiskFactor",
         {{"optLowRisk", "1 Low Risk", "L"}, {"optModerate", "2-3 Moderate", "M"}, {"optHighRisk", ">3 High Risk", "H"}}},
        {"NutritionalStatus",
         {{"optNormal", "Normal", "N"},
          {"optModerateMalnutrition", "Moderate Malnutrition", "M"},
          {"optSevereMalnutrition", "Severe Malnutrition", "S"}}},
        {"AdequacyIntakeSelect", {{"optCalories", "Calories", "C"}, {"optProtein", "Protein", "P"}, {"optFluid", "Fluid", "F"}}},
    };
    return groups;
}

// Weight loss counts double, so all seven boxes add up to 8 points. Weight loss with low albumin
// makes 2 + 1 = 3, within the "2-3 Moderate" caption above.
const QVector<RiskFactor>& riskFactors()
{
    static const QVector<RiskFactor> factors{
        {"chkScreeningCriteria", "ScreeningCriteria", 1},
        {"chkIdealBodyWeight", "IBWScoring", 1},
        {"chkUnintentionalWeightLoss", "WeightLossScoring", 2},
        {"chkMechanicalDigestiveProblem", "MechcanicalDigestive", 1},
        {"chkLowAlbumin", "LowAlbumin", 1},
        {"chkSignificantLabResult", "SignificantResult", 1},
        {"chkOthers1", "OthersScoring", 1},
    };
    return factors;
}

} // namespace nutrition
