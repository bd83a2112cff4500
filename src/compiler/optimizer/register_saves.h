// The frame that gives the caller its work registers back: a push at a function's start and a pop before every return.
#pragma once

#include "runtime/analysis/instruction_list.h"

namespace zarvel {

// How many registers, from r3 on, the code must save.
int CountNeededSaves(const InstructionList& code);

// How many it does save.
int CountSaves(const InstructionList& code);

// Makes the code save that many registers, whatever it saved before. Stack operands that reach the arguments, which lie
// beyond the saved registers, follow.
void SetSaves(InstructionList& code, int count);

}  // namespace zarvel
