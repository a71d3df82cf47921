#pragma once
// Window layouts are given in twentieths of a point; at 96 dpi 15 of them make a
// pixel. Qt's device-independent pixels then scale the layout on high-dpi screens.
#include <QRect>
#include <cmath>

namespace vapomir::ui {

inline constexpr double twips_per_pixel = 15.0;

inline int twips_to_px(int twips) { return int(std::lround(twips / twips_per_pixel)); }

// left, top, width, height in twips.
inline QRect twips_rect(int left, int top, int width, int height)
{
    return {twips_to_px(left), twips_to_px(top), twips_to_px(width), twips_to_px(height)};
}

} // namespace vapomir::ui
