#include "core/TypedDate.h"

#include <QRegularExpression>

namespace dietary {

QDate parseTypedDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const int year = m.captured(3).toInt();
    if (year < kEarliestTypedYear)
        return {};
    // QDate's constructor refuses a day the month does not have; it never
    // carries it over.
    return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
}

bool typedDateIsBlank(const QString& text)
{
    for (const QChar c : text)
        if (c != QLatin1Char('/') && c != QLatin1Char('_') && !c.isSpace())
            return false;
    return true;
}

QString notADateMessage(const QString& text)
{
    if (typedDateIsBlank(text))
        return QStringLiteral("Please type the date as mm/dd/yyyy.");
    return QStringLiteral("\"%1\" is not a date. Please type the date as mm/dd/yyyy.").arg(text.trimmed());
}

QString reversedRangeMessage()
{
    return QStringLiteral("The period starts after it ends. Please give its first day, then its last day.");
}

} // namespace dietary
