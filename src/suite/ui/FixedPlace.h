#pragma once

class QWidget;

namespace suite::ui {

// A window that cannot be moved: it stays where it was when shown. The
// window manager owns the title bar, so a drag cannot be refused; the window
// goes back to its place once the drag stops.
void keepInPlace(QWidget* window);

} // namespace suite::ui
