// What is known about the screen. Without a display everything is zero and grabs fail.
#pragma once

#include <optional>

#include "platform/canvas.h"
#include "platform/window.h"

namespace platform {

struct ScreenInfo {
    Size size{};  // of the primary monitor
    int bits_per_pixel = 0;
    int green_bits = 0;
};

ScreenInfo DescribeScreen();

// The frame that the window manager says it will give a window of this style.
Frame FrameOf(WindowStyle style);

// In screen coordinates. Not every display tells where the pointer is while it is over none of our windows.
std::optional<Point> PointerPosition();

// A copy of a part of the screen; what lies outside the screen is black. When `hidden` names a window, its top-level
// window is taken off the screen for that moment. Nothing where the display does not allow it.
std::optional<Canvas> GrabScreen(const Rect& area, Window hidden = {});

}  // namespace platform
