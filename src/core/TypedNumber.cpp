/*
 * Accepts a typed number only if the whole text matches a plain decimal pattern, and converts it
 * after that.
 */
#include "core/TypedNumber.h"

#include <QRegularExpression>

namespace dietary {

std::optional<double> parseTypedNumber(const QString& text, bool minusAllowed)
{
    // "5." and ".5" match, a lone "." does not; exponents and thousands separators are refused.
    static const QRegularExpression plain(QStringLiteral("^(-?)(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QRegularExpressionMatch m = plain.match(text.trimmed());
    if (!m.hasMatch() || (!minusAllowed && !m.captured(1).isEmpty()))
        return std::nullopt;
    return text.trimmed().toDouble();
}

QString notANumberMessage(const QString& text)
{
    return QStringLiteral("\"%1\" is not a number. Please type digits, with a decimal point where needed.").arg(text.trimmed());
}

} // namespace dietary
