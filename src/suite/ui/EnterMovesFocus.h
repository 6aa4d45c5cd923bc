#pragma once

class QWidget;

namespace dietary {

// In entry forms Enter moves the focus to the next field, as Tab does.
// Multi-line boxes keep their Enter (a new line) and buttons keep theirs
// (a press). Installed once per form; children added later are covered too.
void enterMovesFocus(QWidget* form);

// The property that lets one field keep its own Enter (a search box that
// searches, a list that opens its row).
inline constexpr char kKeepsEnter[] = "keepsEnter";

} // namespace dietary
