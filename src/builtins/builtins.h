// The classes that every state has from the start.
#pragma once

#include "runtime/types.h"

namespace zarvel {

// Registers string, array, list, iterator, table, runtime and runtime_exception, in this order.
ZILError RegisterBuiltInTypes(ZILState* state);

// A handle with a new runtime_exception object.
ZILHandle* NewRuntimeException(ZILState* state, ZILError code, const char* text);

}  // namespace zarvel
