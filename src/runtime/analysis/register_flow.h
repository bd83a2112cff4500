// What instructions do to their operands, and which registers hold a value that is still to be read.
//
// Only the work registers, r3 to r31, are followed. Calls leave those as they are, and the instructions that save and
// restore them for the caller count as neither reading nor writing them.
#pragma once

#include <bitset>
#include <vector>

#include "runtime/analysis/instruction_list.h"
#include "runtime/context.h"

namespace zarvel {

using RegisterSet = std::bitset<kRegisterCount>;

// What an instruction does to its last operand.
enum class Effect {
    None,     // It has no destination.
    Share,    // The destination gets a value that others may hold too.
    Create,   // The destination gets a value of its own.
    InPlace,  // The destination's value is changed, for all who hold it.
};

Effect EffectOf(ZILOpcode family);
bool IsComparison(ZILOpcode family);

// The operand that EffectOf speaks of.
const CodeOperand& Destination(const Instruction& instruction);

// The work registers that an operand names: as the value, the object, the array or the index.
RegisterSet RegistersOf(const CodeOperand& operand);
RegisterSet RegistersOf(const Instruction& instruction);
RegisterSet RegistersOf(const InstructionList& code);

// The work register, if any, whose content the instruction replaces.
RegisterSet RegistersWritten(const Instruction& instruction);

// For each instruction, the registers that some path from its end reads before it writes them.
std::vector<RegisterSet> FindLiveRegisters(const InstructionList& code);

}  // namespace zarvel
