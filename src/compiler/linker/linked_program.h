// What the linker remembers from one link to the next, so that it completes every function once and rewrites only the
// code that has changed or moved. Nothing but the linker looks inside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarvel {

struct LinkedFunction {
    static constexpr int kNotPlaced = -1;

    // Complete but for its calls, which still name their functions by handle.
    std::vector<int32_t> code;
    // Where those calls stand in the code.
    std::vector<int> calls;
    // The code stands in for a body that has not been compiled yet.
    bool is_default = false;
    // A link has failed for want of the body. The next one makes do with default code.
    bool reported_missing = false;

    // The function's place in the code segment as of the last successful link.
    int address = kNotPlaced;
    int size = 0;
    // How many of the words in that place still belong to the code above.
    int valid_words = 0;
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
