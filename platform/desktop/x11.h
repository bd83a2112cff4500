// What an X display can do and SDL cannot: exact hints to the window manager, asking it for frame sizes ahead of time,
// and reading the screen.
#pragma once

#include <optional>
#include <string>

#include "platform/desktop/display.h"

struct SDL_Window;

namespace platform::x11 {

// These two answer false for a window that is not on an X display.
bool DescribeWindow(SDL_Window* window, WindowStyle style, const std::string& role);
bool SetSizeLimits(SDL_Window* window, const SizeLimits& limits);

// No frame when the window manager does not answer, or there is none.
Frame AskForFrame(WindowStyle style);

std::optional<Canvas> ReadScreen(const Rect& area);

}  // namespace platform::x11
