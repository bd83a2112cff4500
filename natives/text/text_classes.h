// The script classes for regular expressions and digests. Windows registers them.
#pragma once

#include "natives/conventions.h"

namespace natives {

extern const NativeClass kMatchClass;
extern const NativeClass kRegexClass;
extern const NativeClass kMd5Class;

}  // namespace natives
