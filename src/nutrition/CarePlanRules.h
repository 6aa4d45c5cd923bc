#pragma once
// Rules of the two care-plan forms that need no window: the height/weight
// audit line, the measures a save accepts, the option codes and the risk
// score.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace nutrition {

// Which of height and weight differ (as trimmed text) from what the header
// loaded.
struct MeasureChange {
    bool height = false;
    bool weight = false;
    bool any() const { return height || weight; }
};
MeasureChange measureChange(const QString& loadedHeight, const QString& loadedWeight, const QString& height,
                            const QString& weight);

// "Updated  : Height From 160  to 165 : Weight From 60  to 62"; "" when
// neither changed. The loaded values appear as loaded, the new ones trimmed.
QString heightWeightRemark(const QString& loadedHeight, const QString& loadedWeight, const QString& height,
                           const QString& weight);

// Why a dietary instruction may not be dated `date`, "" when it may: not
// before the admission date ("mm/dd/yyyy"; none known, no limit).
QString instructionDateRefusal(const QDate& date, const QString& admissionDate);

// The weight as a whole percentage of the ideal body weight ("122" for 64 kg
// against 52.34 kg); "" unless both are positive numbers.
QString percentOfIdealBodyWeight(const QString& weight, const QString& idealBodyWeight);

// The kinds of entry box that take only numbers or dates. Nothing typed is
// always accepted: the boxes are optional.
enum class EntryKind {
    Measure,      // a positive plain number: height, weight
    Number,       // a plain number, zero included: percentages, weeks, calories
    SignedNumber, // a plain number that may start with a minus
    Date,         // mm/dd/yyyy naming a real day
};
// "" when a box of that kind may store the text, else the message refusing it.
QString entryRefusal(EntryKind kind, const QString& text);

// An option of one of the care-process form's groups and the code it stores.
struct OptionCode {
    const char* option; // objectName
    const char* caption;
    const char* code;
};
struct OptionGroup {
    const char* column; // column of the record; also the group's name
    QVector<OptionCode> options;
};
const QVector<OptionGroup>& carePlanOptionGroups();

// A risk factor box and its points.
struct RiskFactor {
    const char* box;
    const char* column;
    int points;
};
const QVector<RiskFactor>& riskFactors();

} // namespace nutrition
