// The script classes for other programs and their windows. Windows registers them.
#pragma once

#include <optional>

#include "natives/conventions.h"
#include "platform/window.h"

namespace natives {

extern const NativeClass kWindowPtrClass;  // Objects: platform::ForeignWindow.
extern const NativeClass kProcessClass;

// What a window state of the numbering that scripts use asks of a window: the states that have no constant are variants
// of those that have. Nothing for a number outside it.
std::optional<platform::ShowCommand> ShowCommandOf(int state);

// How long a wait for a process goes without attending to the windows.
inline constexpr int kProcessWaitStepMs = 20;

}  // namespace natives
