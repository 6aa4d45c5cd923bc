/*
 * Reads a typed birth date, works out an age and turns a civil status into its code, without
 * touching a window or the database.
 */
#include "assessment/WalkInRules.h"
#include "core/AppErrors.h"
#include "core/TypedDate.h"

namespace charges::walkin {

QDate parseBirthDate(const QString& text) { return dietary::parseTypedDate(text); }

int calendarAge(const QDate& birth, const QDate& today)
{
    if (!birth.isValid() || !today.isValid() || birth > today)
        return -1;
    int years = today.year() - birth.year();
    // Takes a year off while the birthday is still ahead: born 06/15/2000, the age on 06/14/2024
    // is 24 - 1 = 23.
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return years;
}

int civilStatusCode(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    bool numeric = false;
    const int n = t.toInt(&numeric);
    // A number must be a valid position in the list of names; a name gives its position, or -1
    // when it is not there.
    if (numeric)
        return n >= 0 && n < dietary::CivilStatusCodes().size() ? n : -1;
    return int(dietary::CivilStatusCodes().indexOf(t));
}

} // namespace charges::walkin
