// The native class library for a ScriptHost. A program that includes this links the natives layer.
#pragma once

#include "compiler/zilcompiler.h"
#include "natives/library.h"

namespace test {

// Registers every class, and declares the interfaces that some of them implement.
inline ZILError RegisterNativeLibrary(ZILState* state) {
    const ZILError error = natives::RegisterLibrary(state);
    const std::string interfaces = std::string(natives::kNoiseGeneratorInterface) + natives::kInputEventInterface;
    return error ? error : ZCLCompile(state, "interfaces", interfaces.c_str());
}

}  // namespace test
