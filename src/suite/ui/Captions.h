#pragma once
#include <QString>

class QWidget;

namespace suite::ui {

// A caption as a menu or button shows it: "&X" still marks X as the access
// key, but an "&" that no letter or digit follows ("Meal Distribution & Tray
// Collection List") shows as "&" itself.
QString caption(const QString& text);

// A caption as a screen reader says it: without its access-key marks ("&&"
// stays one "&"), without surrounding blanks.
QString withoutAccessKeys(QString text);

// Gives every control under `root` (root included) that has no accessible
// name one: its caption without the access-key marks, else the words of its
// tool tip, so a screen reader never says only "button"; then names each box,
// list and picker after the label beside it (nameBoxesByTheirLabels).
void nameControls(QWidget* root);

// Names the controls of every window of the application as it is shown, so
// forms built later need no call of their own. Installed once at start-up.
void nameControlsOfEveryWindow();

} // namespace suite::ui
