// Points, sizes and rectangles in pixels, as the desktop layer speaks of them. Arithmetic on them saturates, so no
// coordinate that a caller passes can overflow.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

constexpr int Saturate(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

struct Point {
    int x = 0;
    int y = 0;

    constexpr Point operator+(Point b) const { return {Saturate(int64_t{x} + b.x), Saturate(int64_t{y} + b.y)}; }
    constexpr Point operator-(Point b) const { return {Saturate(int64_t{x} - b.x), Saturate(int64_t{y} - b.y)}; }
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;

    bool operator==(const Size&) const = default;
};

// The right and bottom edges are not part of the rectangle.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect At(Point corner, Size size) {
        const Point end = corner + Point{size.width, size.height};
        return {corner.x, corner.y, end.x, end.y};
    }

    constexpr int Width() const { return Saturate(int64_t{right} - left); }
    constexpr int Height() const { return Saturate(int64_t{bottom} - top); }
    constexpr Size Extent() const { return {Width(), Height()}; }
    constexpr Point Corner() const { return {left, top}; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    constexpr Rect MovedBy(Point offset) const {
        const Point start = Corner() + offset;
        const Point end = Point{right, bottom} + offset;
        return {start.x, start.y, end.x, end.y};
    }

    // Moves every edge inwards; a negative amount grows the rectangle.
    constexpr Rect Inset(int amount) const {
        const Point start = Corner() + Point{amount, amount};
        const Point end = Point{right, bottom} - Point{amount, amount};
        return {start.x, start.y, end.x, end.y};
    }

    // All zero when the two have no pixel in common.
    constexpr Rect Intersection(const Rect& b) const {
        const Rect common{std::max(left, b.left), std::max(top, b.top), std::min(right, b.right),
                          std::min(bottom, b.bottom)};
        return common.IsEmpty() ? Rect{} : common;
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace platform
