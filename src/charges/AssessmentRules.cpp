/*
 * Plain text rules for cash assessments: they sort a status text into one of four states, build
 * slip titles and log remarks, and check an entry's patient name and line amounts. None of them
 * reads the database or changes shared state, so they can be called in any order; reprintTitle
 * depends on classifyStatus, and checkAssessment on leadingNumber.
 */
#include "charges/AssessmentRules.h"

#include <QRegularExpression>

namespace charges::assessment {

EntryStatus classifyStatus(const QString& status)
{
    const QString s = status.trimmed();
    if (s.isEmpty() || s == QLatin1String("Status"))
        return EntryStatus::None;
    if (s == QLatin1String("REVOKED"))
        return EntryStatus::Revoked;
    // A case-sensitive prefix test: "OR 1024" is paid, while "or 1024" falls through to open.
    if (s.startsWith(QLatin1String("OR")))
        return EntryStatus::Paid;
    return EntryStatus::Open;
}

QString reprintTitle(const QString& status, const QString& refNum)
{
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
    // A blank status, or the literal "Status", yields an empty title.
    return {};
}

QString slipTitle(const QString& number) { return QStringLiteral("Dietary Slip No. ") + number; }

// Reads only the number at the start of the text: "12.50 each" gives 12.5, "1,250" stops at the
// comma and gives 1, and "abc" gives 0.
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

std::optional<Refusal> checkAssessment(const Assessment& a)
{
    // A lone comma is what a "last, first" name leaves when both parts are blank.
    if (a.patientName.trimmed() == QLatin1String(","))
        return Refusal{QStringLiteral("Please enter the patient's lastname."), QStringLiteral("Assessment")};
    for (const Line& line : a.lines) {
        if (line.department.isEmpty())
            continue;
        if (leadingNumber(line.amount) == 0.0)
            return Refusal{QStringLiteral("Please enter the quantity for the exam ") + line.particular + QLatin1Char('.'),
                           QStringLiteral("Assessment")};
    }
    return std::nullopt;
}

QString saveRemark(const QString& patientName, const QString& number)
{
    return QStringLiteral("Assess Patient: ") + QLatin1Char(' ') + patientName.trimmed() + QStringLiteral(" with ChargeSlip: ") + number;
}

QString revokeRemark(const QString& patientName, const QString& itemText)
{
    return QStringLiteral("Canceled Charge of: ") + QLatin1Char(' ') + patientName + QStringLiteral(" with Item: ") + itemText;
}

} // namespace charges::assessment
