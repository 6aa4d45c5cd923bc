#pragma once

class QPlainTextEdit;

namespace suite::ui {

// Keeps a several-line box within `characters` characters (the column that
// stores it), whatever is typed, pasted or set; the cut keeps whole
// characters. The cursor goes to the end when text had to be cut.
void capLength(QPlainTextEdit* box, int characters);

} // namespace suite::ui
