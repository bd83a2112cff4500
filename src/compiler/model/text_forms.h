// Types, variables and functions as text, for messages and generated files.
#pragma once

#include <string>
#include <string_view>

#include "compiler/model/records.h"

enum ZCLTextFlag : int {
    kTextNames = 1 << 0,        // the names of variables and arguments
    kTextKind = 1 << 1,         // "method", "function", ...
    kTextCompact = 1 << 2,      // no blanks in an argument list, and no names
    kTextScopePrefix = 1 << 3,  // the scope class before a variable's name
    kTextNoClass = 1 << 5,      // no class before a function's name
};

// A delegate type goes by its first alias.
std::string ZCLTypeName(ZCLState& state, int type_id);

std::string ZCLVar_ToString(const ZCLVar& var, ZCLState& state, int flags);
std::string ZCLFunc_ToString(const ZCLFunc& func, ZCLState& state, int flags);
std::string ZCLSignature_ToString(const ZCLSignature& signature, ZCLState& state, std::string_view name, int flags);
