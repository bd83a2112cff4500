// What the linker remembers from one link to the next, so that it completes every function only once.
// Nothing but the linker looks inside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarvel {

struct LinkedFunction {
    // Complete but for its calls, which still name their functions by handle.
    std::vector<int32_t> code;
    // Where those calls stand in the code.
    std::vector<int> calls;
    // The code segment does not hold this code yet, nor an earlier part of it.
    bool is_new = false;
    // A link has failed for want of the function's body. The next one makes do with default code.
    bool reported_missing = false;
    int address = 0;
};

// What the runtime was last told about a script class.
struct LinkedClass {
    bool operator==(const LinkedClass&) const = default;

    int instance_size = 0;
    std::vector<int> methods;
};

struct LinkedProgram {
    std::vector<LinkedFunction> functions;  // by function handle
    std::vector<LinkedClass> classes;       // by type id
    // How much of the global initialisation function has been completed.
    size_t init_words = 0;
    size_t init_literals = 0;
};

}  // namespace zarvel
