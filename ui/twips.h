#pragma once
// Layout units. The main window is laid out in twips (twentieths of a point), the details
// window and the About dialog in pixels; all of them are drawn for 96 dpi, where 15 twips
// make a pixel. Qt's device-independent pixels then scale the layout on high-dpi screens.
#include <QRect>
#include <cmath>

namespace vapomir::ui {

inline constexpr double twips_per_pixel = 15.0;
inline constexpr int twips_per_point = 20;

inline int twips_to_px(int twips) { return int(std::lround(twips / twips_per_pixel)); }

// Sizes kept in points (the details table's row heights and column widths) in pixels.
inline int points_to_px(int points) { return twips_to_px(points * twips_per_point); }

// left, top, width, height in twips.
inline QRect twips_rect(int left, int top, int width, int height)
{
    return {twips_to_px(left), twips_to_px(top), twips_to_px(width), twips_to_px(height)};
}

} // namespace vapomir::ui
