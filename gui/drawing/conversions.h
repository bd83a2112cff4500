// Between the toolkit's value records and those of the desktop layer.
#pragma once

#include "foundation/color.h"
#include "foundation/geometry.h"
#include "platform/canvas.h"

namespace ZTools {

constexpr platform::Point ToPlatform(const ZPoint& point) { return {point.x, point.y}; }
constexpr platform::Rect ToPlatform(const ZRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

constexpr ZPoint FromPlatform(platform::Point point) { return {point.x, point.y}; }
constexpr ZPoint FromPlatform(platform::Size size) { return {size.width, size.height}; }
constexpr ZRect FromPlatform(const platform::Rect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// A negative channel counts as 0.
constexpr platform::Pixel ToPixel(const ZColor& color) {
    return platform::Rgb(std::max(color.Red(), 0), std::max(color.Green(), 0), std::max(color.Blue(), 0));
}

}  // namespace ZTools
