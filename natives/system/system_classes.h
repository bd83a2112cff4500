// The script classes for other programs and their windows. Windows registers them.
#pragma once

#include "natives/conventions.h"

namespace natives {

extern const NativeClass kWindowPtrClass;  // Objects: platform::ForeignWindow.
extern const NativeClass kProcessClass;

// How long a wait for a process goes without attending to the windows.
inline constexpr int kProcessWaitStepMs = 20;

}  // namespace natives
