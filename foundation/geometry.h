// Points, sizes and rectangles. Coordinates wrap around at the limits of an int.
#pragma once

#include <iosfwd>

#include "foundation/numbers.h"

namespace ZTools {

// A position, or a size with the width in x and the height in y.
struct ZPoint {
    int x = 0;
    int y = 0;

    constexpr void Assign(const ZPoint& source) { *this = source; }
    constexpr void Offset(int dx, int dy) { *this = {WrappingAdd(x, dx), WrappingAdd(y, dy)}; }

    constexpr ZPoint& operator+=(ZPoint other) { return *this = {WrappingAdd(x, other.x), WrappingAdd(y, other.y)}; }
    constexpr ZPoint& operator-=(ZPoint other) {
        return *this = {WrappingSubtract(x, other.x), WrappingSubtract(y, other.y)};
    }
    friend constexpr ZPoint operator+(ZPoint a, ZPoint b) { return a += b; }
    friend constexpr ZPoint operator-(ZPoint a, ZPoint b) { return a -= b; }
    constexpr ZPoint operator-() const { return ZPoint() - *this; }
    bool operator==(const ZPoint&) const = default;
};

// The right and bottom edges lie outside. Nothing puts the edges of a rectangle in order.
struct ZRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr ZRect At(ZPoint corner, ZPoint size) {
        return {corner.x, corner.y, WrappingAdd(corner.x, size.x), WrappingAdd(corner.y, size.y)};
    }

    constexpr int Width() const { return WrappingSubtract(right, left); }
    constexpr int Height() const { return WrappingSubtract(bottom, top); }
    constexpr ZPoint GetSize() const { return {Width(), Height()}; }
    constexpr ZPoint TopLeft() const { return {left, top}; }
    constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
    constexpr bool Contains(ZPoint p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
    bool Equals(const ZRect& other) const { return *this == other; }
    bool operator==(const ZRect&) const = default;

    constexpr ZRect MovedBy(ZPoint distance) const { return At(TopLeft() + distance, GetSize()); }
    constexpr void MoveTo(ZPoint corner) { *this = At(corner, GetSize()); }
    constexpr void Offset(ZPoint distance) { MoveTo(TopLeft() + distance); }
    constexpr void Offset(int dx, int dy) { Offset({dx, dy}); }

    // Becomes the common area. Without one, becomes all zero and answers false.
    bool Intersect(const ZRect& other);

    // Both margins come out equal, so an odd difference in size changes this rectangle's size by one.
    void CenterIn(const ZRect& outer);
    void CenterHorizontallyIn(const ZRect& outer);
    void CenterVerticallyIn(const ZRect& outer);
};

constexpr ZPoint RectBottomRight(const ZRect& rect) { return {rect.right, rect.bottom}; }

// Compares edges only: an empty rectangle inside another one intersects it.
constexpr bool RectIntersects(const ZRect& a, const ZRect& b) {
    return a.top < b.bottom && a.left < b.right && b.top < a.bottom && b.left < a.right;
}

// Cuts `rect` down to `clip` and adds to `offset` how far its top left corner moved. Without a common area, changes
// nothing and answers false.
bool RectClip(ZRect& rect, const ZRect& clip, ZPoint& offset);

// Grows `rect` to enclose `other`, empty or not.
void RectUnion(ZRect& rect, const ZRect& other);

// As "1,2" and "1,2 to 3,4".
std::ostream& operator<<(std::ostream& stream, const ZPoint& point);
std::ostream& operator<<(std::ostream& stream, const ZRect& rect);

}  // namespace ZTools
