/*
 * Finds an opcode by its mnemonic, walking the instruction table upwards from a given start.
 */
#include "runtime/opcodes.h"

#include <algorithm>
#include <cstring>

int ZILFindOpcode(int start_opcode, const char* mnemonic) {
    for (int opcode = std::max(start_opcode, 0); opcode < kOpcodeCount; ++opcode) {
        if (std::strcmp(kInstructionTable[opcode].mnemonic, mnemonic) == 0) return opcode;
    }
    return -1;
}
