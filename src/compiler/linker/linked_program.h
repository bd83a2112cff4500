// What the linker remembers from one link to the next, so that it completes every function once and rewrites only the
// code that has changed or moved. Nothing but the linker looks inside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarvel {

// How a function's code differs from what the runtime has of it.
enum class CodeChange { None, Extended, Replaced };

struct LinkedFunction {
    int End() const { return address + static_cast<int>(code.size()); }

    // Complete but for its calls, which still name their functions by handle.
    std::vector<int32_t> code;
    // Where those calls stand in the code.
    std::vector<int> calls;
    int address = 0;
    CodeChange change = CodeChange::None;
    // A link has failed for want of the function's body. The next one makes do with default code.
    bool reported_missing = false;
};

struct LinkedCall {
    int address = 0;
    int function = 0;
};

struct LinkedProgram {
    std::vector<LinkedFunction> functions;  // by function handle
    // The code segment, and the calls in it in the order of their addresses.
    std::vector<int32_t> code;
    std::vector<LinkedCall> calls;
    // How much of the global initialisation function has been completed.
    size_t init_words = 0;
    size_t init_literals = 0;
};

}  // namespace zarvel
