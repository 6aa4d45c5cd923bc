#pragma once
#include <QRect>

namespace suite::ui {

// Forms are laid out in twips; 15 twips make a pixel.
constexpr int twipsToPixels(int twips) { return twips / 15; }
inline QRect twips(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace suite::ui
