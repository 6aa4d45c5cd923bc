#pragma once
// Dates as users type them. Every date box and prompt reads typed text
// through here, so "02/30/2021" is refused everywhere instead of turning
// into another day.
#include <QDate>
#include <QString>

namespace dietary {

// The earliest day a server date-time column holds; earlier years are typing
// slips ("0021" for "2021").
inline constexpr int kEarliestTypedYear = 1753;

// The day typed as mm/dd/yyyy (two-digit month and day, four-digit year), or
// an invalid QDate when the text is incomplete, has another shape or names no
// such day ("02/30/2021", "13/01/2021", "12/3/2020"). Spaces around the text
// are ignored; nothing is ever rolled over into a neighbouring day.
QDate parseTypedDate(const QString& text);

// The first day of a month typed as mm/yyyy, or an invalid QDate ("13/2026",
// "00/2026", "1/2026").
QDate parseTypedMonth(const QString& text);
// The first day of a year typed as yyyy, or an invalid QDate.
QDate parseTypedYear(const QString& text);

// True when nothing but separators, mask blanks and spaces was typed
// ("  /  /    "): an empty date, for boxes where a date is optional.
bool typedDateIsBlank(const QString& text);

// The message shown when typed text is not a date (a blank box is asked for
// a date); `shape` is how the box wants it typed.
QString notADateMessage(const QString& text, const QString& shape = QStringLiteral("mm/dd/yyyy"));

// The message shown when a period's first day comes after its last.
QString reversedRangeMessage();

} // namespace dietary
