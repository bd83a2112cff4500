// Reading the pixels of an X display's screen.
#pragma once

#include <optional>

#include "platform/canvas.h"

namespace platform::x11 {

// What lies outside the screen is black. Nothing when the server refuses.
std::optional<Canvas> ReadScreen(const Rect& area);

}  // namespace platform::x11
