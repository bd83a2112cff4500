// The interpreter's loop. It decodes instructions straight from the code segment, and runs steps where there are any.
#pragma once

#include "runtime/interpreter/machine.h"

namespace zarvel::vm {

// Goes on from the current context's program counter until the run has finished, or an instruction raises a fault.
void Interpret(Machine& machine);

}  // namespace zarvel::vm
