// Small drawings as text, so that a test can show the pixels it expects.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace test {

using Picture = std::vector<std::string>;

// '.' for a black pixel, '#' for any other.
inline Picture PictureOf(const platform::Canvas& canvas) {
    Picture rows(canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) rows[y] += canvas.At(x, y) == 0 ? '.' : '#';
    }
    return rows;
}

// The smallest rectangle around the pixels that are not black.
inline platform::Rect InkOf(const platform::Canvas& canvas) {
    platform::Rect ink{canvas.Width(), canvas.Height(), 0, 0};
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.At(x, y) == 0) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                   std::max(ink.bottom, y + 1)};
        }
    }
    return ink.IsEmpty() ? platform::Rect() : ink;
}

}  // namespace test

namespace platform {

inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << '(' << r.left << ',' << r.top << ")-(" << r.right << ',' << r.bottom << ')';
}
inline void PrintTo(const Point& point, std::ostream* out) { *out << '(' << point.x << ',' << point.y << ')'; }
inline void PrintTo(const Size& size, std::ostream* out) { *out << size.width << 'x' << size.height; }

}  // namespace platform
