// The C++ statements with which a generated binding calls one function of a native class.
#pragma once

#include <string>

#include "compiler/model/records.h"

namespace zarvel {

// The C++ class that is assumed to implement a native class.
inline std::string BindingClassName(const ZCLClass& type) { return "C" + type.name; }

// The C++ type for values of a type; empty for those that are passed as handles.
std::string BindingTypeName(const ZCLState& state, int type_id);

// Appends the lines that fetch the arguments, make the call, return the result and release the handles.
void WriteBindingCall(ZCLState& state, const ZCLClass& type, const ZCLFunc& func, std::string& file);

}  // namespace zarvel
