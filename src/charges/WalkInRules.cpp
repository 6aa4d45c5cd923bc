/*
 * Checks and converts what is typed for a walk-in patient: birth date, age and civil status.
 * Unusable input comes back as an invalid date or -1, which callers must test.
 */
#include "charges/WalkInRules.h"
#include "core/AppErrors.h"

#include <QRegularExpression>

namespace charges::walkin {

// Month comes first. "02/30/2000" fits the pattern but is no real day, so the QDate built from it
// is invalid too.
QDate parseBirthDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

int calendarAge(const QDate& birth, const QDate& today)
{
    if (!birth.isValid() || !today.isValid() || birth > today)
        return -1;
    int years = today.year() - birth.year();
    // Takes a year off before the birthday: born 06/15/2000, the age on 06/14/2020 is 19.
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return years;
}

int civilStatusCode(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    bool numeric = false;
    const int n = t.toInt(&numeric);
    // A number must be an index into the code list; other text is looked up there in upper case.
    if (numeric)
        return n >= 0 && n < dietary::CivilStatusCodes().size() ? n : -1;
    return int(dietary::CivilStatusCodes().indexOf(t));
}

} // namespace charges::walkin
