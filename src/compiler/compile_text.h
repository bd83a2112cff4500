// Compiling one text into the program: its two passes, and what becomes of it when it fails.
#pragma once

#include <string_view>

#include "runtime/types.h"

namespace zarvel {

// A text that fails is taken back as a whole, so that nothing half-made can remain.
enum class AfterFailure {
    KeepNothing,
    // The declarations in front of the faulty one are then compiled again, as a text of their own. The global functions
    // from the faulty one on stay declared, for the sake of their callers, and return null.
    KeepCompleteDeclarations,
};

ZILError CompileText(ZCLState& state, std::string_view name, std::string_view text, AfterFailure after_failure);

}  // namespace zarvel
