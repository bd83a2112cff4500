// The classes that every runtime has: string, array, list, iterator, table, runtime and runtime_exception.
#pragma once

#include "runtime/types.h"

namespace zarvel {

// The function indexes of the methods that the interpreter carries out itself where they run often.
inline constexpr int kStringCharAt = 7;
inline constexpr int kTableGet = 4;
inline constexpr int kTableSet = 5;

// Registers them in that order, up to the first that fails.
ZILError RegisterBuiltInTypes(ZILState* state);

// A runtime_exception, with a reference for the caller. Throws std::bad_alloc.
ZILHandle* NewRuntimeException(ZILState* state, ZILError code, const char* message);

}  // namespace zarvel
