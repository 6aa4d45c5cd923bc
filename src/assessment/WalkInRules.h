#pragma once
// Rules of the walk-in registration that need no window.
#include <QDate>
#include <QString>

namespace charges::walkin {

// A birth date typed as mm/dd/yyyy: the date, or an invalid QDate when the
// text is incomplete or no such day exists ("02/29/2021", "13/45/2020").
QDate parseBirthDate(const QString& text);

// Whole years from `birth` to `today`, counting a birthday only once it has
// come (a 29 February birthday comes on 1 March in common years); -1 when
// `birth` is after `today`.
int calendarAge(const QDate& birth, const QDate& today);

// The civil-status code 0 to 7 of a civil-status name ("MARRIED") or of the
// code itself ("2"); -1 for anything else.
int civilStatusCode(const QString& text);

} // namespace charges::walkin
