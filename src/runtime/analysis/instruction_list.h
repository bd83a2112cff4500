// A function's code in the form in which it is edited: decoded instructions whose branches name their targets by index.
//
// A pass marks instructions as removed while it walks and calls Compact at its end, so every run is linear.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "runtime/opcodes.h"

namespace zarvel {

struct CodeOperand {
    static CodeOperand Number(int32_t value) { return {ZILOperandKind::Number, value}; }
    static CodeOperand Register(int32_t number) { return {ZILOperandKind::Register, number}; }

    bool operator==(const CodeOperand&) const = default;
    bool IsRegister() const { return kind == ZILOperandKind::Register; }

    ZILOperandKind kind = ZILOperandKind::None;
    // The operand's words; for a branch, the index of the target.
    int32_t first = 0;
    int32_t second = 0;
};

struct Instruction {
    // The opcode for these operands, or -1 when the family has no such form.
    int Opcode() const;
    // The branch operand, or null.
    const CodeOperand* Branch() const;
    CodeOperand* Branch();
    bool FallsThrough() const { return family != kOpBra && family != kOpRet; }

    ZILOpcode family = kOpNop;
    std::array<CodeOperand, kMaxOperands> operands = {};
    // Saves or restores registers for the caller, and was inserted by the linker.
    bool is_save = false;
    bool is_removed = false;
};

using InstructionList = std::vector<Instruction>;

// Nothing when the words are not a sequence of instructions whose branches all reach one of them, or the end.
std::optional<InstructionList> Decode(std::span<const int32_t> words);
std::vector<int32_t> Encode(const InstructionList& code);
int CountWords(const InstructionList& code);
// The address of each instruction, and of the end.
std::vector<int32_t> Addresses(const InstructionList& code);

// Drops the instructions marked as removed. A branch to one of them reaches the next that stays.
void Compact(InstructionList& code);

// Gives every branch the target that new_index lists for its old one.
void Retarget(InstructionList& code, const std::vector<int32_t>& new_index);

// For each index, the end included, whether some branch reaches it.
std::vector<bool> FindBranchTargets(const InstructionList& code);

}  // namespace zarvel
