// The script class Console, which Windows registers, and the family that it registers in turn.
#pragma once

#include "natives/conventions.h"

namespace natives {

extern const NativeClass kConsoleClass;

extern const NativeClass kLocationClass;
extern const NativeClass kSmallSizeClass;
extern const NativeClass kSmallRectClass;
extern const NativeClass kCharColorClass;
extern const NativeClass kCharAreaClass;
extern const NativeClass kReadStringOptionsClass;

// Their objects are the input records of platform/console.h.
extern const NativeClass kKeyEventClass;
extern const NativeClass kMouseEventClass;
extern const NativeClass kWindowBufferSizeEventClass;
extern const NativeClass kMenuEventClass;
extern const NativeClass kFocusEventClass;

enum InputEventType {
    kKeyEventType = 1,
    kMouseEventType = 2,
    kWindowBufferSizeEventType = 4,
    kMenuEventType = 8,
    kFocusEventType = 16,
};

inline constexpr const char* kConsoleTimeStamp = "04/07/12 18:27:34";

}  // namespace natives
