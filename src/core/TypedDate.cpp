/*
 * Turns typed text into dates by first matching its exact shape and then letting QDate judge the
 * day. Months and years are completed to a full mm/dd/yyyy text and passed to parseTypedDate, so
 * the year limit and the day check exist in one place.
 */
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
    // "01/01/0021" has the right shape but gives year 21, below 1753, and is refused.
    if (year < kEarliestTypedYear)
        return {};
    // QDate's constructor refuses a day the month does not have; it never
    // carries it over.
    return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
}

QDate parseTypedMonth(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // "02/2024" is read as "02/01/2024"; "13/2026" becomes "13/01/2026", which QDate refuses.
    return parseTypedDate(m.captured(1) + QStringLiteral("/01/") + m.captured(2));
}

QDate parseTypedYear(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}$"));
    const QString t = text.trimmed();
    return shape.match(t).hasMatch() ? parseTypedDate(QStringLiteral("01/01/") + t) : QDate();
}

bool typedDateIsBlank(const QString& text)
{
    for (const QChar c : text)
        if (c != QLatin1Char('/') && c != QLatin1Char('_') && !c.isSpace())
            return false;
    return true;
}

QString notADateMessage(const QString& text, const QString& shape)
{
    if (typedDateIsBlank(text))
        return QStringLiteral("Please type the date as %1.").arg(shape);
    // Both values go into one arg() call, so a "%2" typed by the user is shown as typed and not
    // replaced.
    return QStringLiteral("\"%1\" is not a date. Please type the date as %2.").arg(text.trimmed(), shape);
}

QString reversedRangeMessage()
{
    return QStringLiteral("The period starts after it ends. Please give its first day, then its last day.");
}

} // namespace dietary
