/*
 * Decides what a status text means, words the slip titles and audit remarks, and checks an
 * assessment before it is saved. Nothing here touches the database or a window; results depend on
 * the arguments alone. The titles build on classifyStatus, so a change to its cases also changes
 * what can be reprinted.
 */
#include "assessment/AssessmentRules.h"
#include "core/Money.h"

#include <QRegularExpression>

namespace charges::assessment {

// Blanks around the text are ignored but case counts: "OR1234" is paid, "or1234" is open. Open is
// the fallback, so a new status word counts as open until it gets a case here.
EntryStatus classifyStatus(const QString& status)
{
    const QString s = status.trimmed();
    if (s.isEmpty() || s == QLatin1String("Status"))
        return EntryStatus::None;
    if (s == QLatin1String("REVOKED"))
        return EntryStatus::Revoked;
    if (s.startsWith(QLatin1String("OR")))
        return EntryStatus::Paid;
    return EntryStatus::Open;
}

QString reprintTitle(const QString& status, const QString& refNum)
{
    // Only None falls through to the empty title, which the status form takes as nothing selected.
    switch (classifyStatus(status)) {
    case EntryStatus::Paid:
        return QStringLiteral("Dietary Slip status Paid :  ") + status;
    case EntryStatus::Open:
        return slipTitle(refNum);
    case EntryStatus::Revoked:
        return QStringLiteral("Dietary Slip status Revoked");
    case EntryStatus::None:
        break;
    }
    return {};
}

QString slipTitle(const QString& number) { return QStringLiteral("Dietary Slip No. ") + number; }

double leadingNumber(const QString& text)
{
    // Takes an optional sign and digits with an optional point, and ignores what follows: "12.5kg"
    // gives 12.5, ".5" gives 0.5 and "abc" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

std::optional<Refusal> checkAssessment(const Assessment& a)
{
    if (a.patientName.trimmed() == QLatin1String(","))
        return Refusal{QStringLiteral("Please enter the patient's lastname."), QStringLiteral("Assessment")};
    // The first line at fault ends the check, so one message is shown at a time. Price and
    // quantity are compared only when both are filled in: 12.50 x 3 needs an amount of 37.50, and
    // 37.00 is refused.
    for (const Line& line : a.lines) {
        if (line.department.isEmpty())
            continue;
        const Money amount = Money::leading(line.amount);
        if (amount.isZero())
            return Refusal{QStringLiteral("Please enter the quantity for the exam ") + line.particular + QLatin1Char('.'),
                           QStringLiteral("Assessment")};
        if (amount.cents() < 0 || !amount.fitsColumn())
            return Refusal{QStringLiteral("Please check the amount of the exam ") + line.particular + QLatin1Char('.'),
                           QStringLiteral("Assessment")};
        // A line priced by the grid is worth its price x quantity.
        if (!line.price.trimmed().isEmpty() && !line.quantity.trimmed().isEmpty()
            && amount != Money::leading(line.price) * Quantity::leading(line.quantity))
            return Refusal{QStringLiteral("The amount of the exam %1 is not its price %2 x the quantity %3. Please enter the line again.")
                               .arg(line.particular, Money::leading(line.price).toString(), Quantity::leading(line.quantity).toString()),
                           QStringLiteral("Assessment")};
    }
    return std::nullopt;
}

QString saveRemark(const QString& patientName, const QString& number)
{
    return QStringLiteral("Assess Patient: ") + QLatin1Char(' ') + patientName.trimmed() + QStringLiteral(" with ChargeSlip: ") + number;
}

// Unlike saveRemark, this leaves the name untrimmed; the status form trims it beforehand.
QString revokeRemark(const QString& patientName, const QString& itemText)
{
    return QStringLiteral("Canceled Charge of: ") + QLatin1Char(' ') + patientName + QStringLiteral(" with Item: ") + itemText;
}

} // namespace charges::assessment
