#pragma once
#include <QString>

class QWidget;

namespace suite::ui {

// A caption as a menu or button shows it: "&X" still marks X as the access
// key, but an "&" that no letter or digit follows ("Meal Distribution & Tray
// Collection List") shows as "&" itself.
QString caption(const QString& text);

// Gives every control under `root` (root included) that has no accessible
// name one: its caption without the access-key marks, else the words of its
// tool tip, so a screen reader never says only "button".
void nameControls(QWidget* root);

// Names the controls of every window of the application as it is shown, so
// forms built later need no call of their own. Installed once at start-up.
void nameControlsOfEveryWindow();

} // namespace suite::ui
