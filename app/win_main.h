// The program from its start to its end.
#pragma once

#include <string_view>

#include "platform/window.h"

namespace tovix {

// Opens the calculator, runs the message loop until the window is closed, and answers the exit code: 0, or the code
// of what failed.
int WinMain(std::string_view command_line, platform::ShowCommand show);

}  // namespace tovix
