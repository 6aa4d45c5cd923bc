#pragma once

class QAbstractItemView;
class QObject;
class QWidget;

namespace suite::ui {

// Makes each label under `root` the buddy of the box it stands beside (to
// its left on the same line, else above it), so a screen reader announces a
// box by the words a sighted user reads next to it, and Alt with the label's
// access key reaches the box. A box further along the same line ("Code:
// [code] [description]") is named after the same label. A list or grid is
// named after the label above it, else after its group's title. A button
// without a caption (a picker beside a box) is named after the box it
// searches for. Names set by the form itself are kept.
void nameBoxesByTheirLabels(QWidget* root);

// Lets a grid or list show a value cut in its cell whole in a tooltip, when
// the model gives the cell no tooltip of its own. Read-only boxes named by
// nameBoxesByTheirLabels do the same for a value longer than the box.
void showCutValuesInTooltips(QAbstractItemView* view);

} // namespace suite::ui
