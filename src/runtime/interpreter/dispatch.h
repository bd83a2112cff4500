// Decodes and executes single instructions, straight from the code segment.
#pragma once

#include "runtime/interpreter/machine.h"

namespace zarvel::vm {

// Executes and counts the instruction at the current context's program counter.
void ExecuteInstruction(Machine& machine);

}  // namespace zarvel::vm
