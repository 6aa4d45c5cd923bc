#pragma once
#include <QString>

namespace suite::db {

// `text` cut to at most `characters` characters, as a column of that length
// counts them (code points), and only between whole characters as a reader
// sees them: an emoji, a letter with its accents or a joined emoji sequence
// is kept whole or left out whole, never split.
QString cutToLength(const QString& text, int characters);

// `text` as both backends store it alike: without NUL and the other control
// characters (tab, line feed and carriage return stay) and without half of a
// surrogate pair, which no column can hold. Every text value a connection
// sends goes through it.
QString storableText(const QString& text);

} // namespace suite::db
