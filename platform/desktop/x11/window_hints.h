// What we tell and ask the window manager of an X display about our own windows, where SDL has no words for it.
#pragma once

#include <string>

#include "platform/desktop/display.h"

struct SDL_Window;

namespace platform::x11 {

// Does nothing for a window that is not on an X display.
void DescribeWindow(SDL_Window* window, const WindowOptions& options);

// False for a window that is not on an X display.
bool SetSizeLimits(SDL_Window* window, const SizeLimits& limits);

// No frame when the window manager does not answer, or there is none.
Frame AskForFrame(WindowStyle style);

}  // namespace platform::x11
