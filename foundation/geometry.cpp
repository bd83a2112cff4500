/*
 * Cuts, joins, centres and prints rectangles, with centring done one axis at a time by CenterSpan
 * and clipping built on Intersect.
 */
#include "foundation/geometry.h"

#include <algorithm>
#include <ostream>

namespace ZTools {
namespace {

void CenterSpan(int& low, int& high, int outer_low, int outer_high) {
    // The division drops the fraction towards zero. A span 0 to 3 in 0 to 10 gets the margin 7 / 2
    // = 3 and becomes 3 to 7. A span 0 to 15 gets -5 / 2 = -2 and sticks out on both sides, from
    // -2 to 12.
    const int margin = WrappingSubtract(WrappingSubtract(outer_high, outer_low), WrappingSubtract(high, low)) / 2;
    low = WrappingAdd(outer_low, margin);
    high = WrappingSubtract(outer_high, margin);
}

}  // namespace

bool ZRect::Intersect(const ZRect& other) {
    *this = {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
             std::min(bottom, other.bottom)};
    // Rectangles that lie apart leave crossed edges, such as left 5 and right 3.
    if (IsEmpty()) *this = {};
    return !IsEmpty();
}

void ZRect::CenterIn(const ZRect& outer) {
    CenterHorizontallyIn(outer);
    CenterVerticallyIn(outer);
}

void ZRect::CenterHorizontallyIn(const ZRect& outer) { CenterSpan(left, right, outer.left, outer.right); }

void ZRect::CenterVerticallyIn(const ZRect& outer) { CenterSpan(top, bottom, outer.top, outer.bottom); }

bool RectClip(ZRect& rect, const ZRect& clip, ZPoint& offset) {
    ZRect common = rect;
    if (!common.Intersect(clip)) return false;
    // Must come before the assignment below, which overwrites the old corner.
    offset += common.TopLeft() - rect.TopLeft();
    rect = common;
    return true;
}

void RectUnion(ZRect& rect, const ZRect& other) {
    rect = {std::min(rect.left, other.left), std::min(rect.top, other.top), std::max(rect.right, other.right),
            std::max(rect.bottom, other.bottom)};
}

std::ostream& operator<<(std::ostream& stream, const ZPoint& point) { return stream << point.x << ',' << point.y; }

std::ostream& operator<<(std::ostream& stream, const ZRect& rect) {
    return stream << rect.TopLeft() << " to " << RectBottomRight(rect);
}

}  // namespace ZTools
