#include "runtime/analysis/instruction_list.h"

#include <algorithm>
#include <utility>

namespace zarvel {
namespace {

int SizeOf(const Instruction& instruction) {
    int words = 1;
    for (const CodeOperand& operand : instruction.operands) words += ZILOperandWords(operand.kind);
    return words;
}

Instruction DecodeOne(const int32_t* word) {
    const ZILInstructionInfo& info = kInstructionTable[*word++];
    Instruction instruction{info.family};
    for (int i = 0; i < info.operand_count; ++i) {
        CodeOperand& operand = instruction.operands[i];
        operand = {info.operands[i], *word++};
        if (ZILOperandWords(operand.kind) > 1) operand.second = *word++;
    }
    return instruction;
}

bool ResolveBranches(InstructionList& code) {
    const std::vector<int32_t> addresses = Addresses(code);
    for (size_t i = 0; i < code.size(); ++i) {
        CodeOperand* branch = code[i].Branch();
        if (!branch) continue;
        const int64_t address = int64_t{addresses[i]} + branch->first;
        const auto target = std::lower_bound(addresses.begin(), addresses.end(), address);
        if (target == addresses.end() || *target != address) return false;
        branch->first = static_cast<int32_t>(target - addresses.begin());
    }
    return true;
}

}  // namespace

std::vector<int32_t> Addresses(const InstructionList& code) {
    std::vector<int32_t> addresses(code.size() + 1);
    for (size_t i = 0; i < code.size(); ++i) addresses[i + 1] = addresses[i] + SizeOf(code[i]);
    return addresses;
}

int Instruction::Opcode() const {
    return ZILFindVariant(family, {operands[0].kind, operands[1].kind, operands[2].kind, operands[3].kind});
}

const CodeOperand* Instruction::Branch() const {
    if (family == kOpBra) return &operands[0];
    return family == kOpTsteq || family == kOpTstne ? &operands[1] : nullptr;
}

CodeOperand* Instruction::Branch() { return const_cast<CodeOperand*>(std::as_const(*this).Branch()); }

std::optional<InstructionList> Decode(std::span<const int32_t> words) {
    InstructionList code;
    while (!words.empty()) {
        if (!ZILIsOpcode(words[0])) return std::nullopt;
        const auto size = static_cast<size_t>(kInstructionTable[words[0]].size);
        if (size > words.size()) return std::nullopt;
        code.push_back(DecodeOne(words.data()));
        words = words.subspan(size);
    }
    if (!ResolveBranches(code)) return std::nullopt;
    return code;
}

std::vector<int32_t> Encode(const InstructionList& code) {
    const std::vector<int32_t> addresses = Addresses(code);
    std::vector<int32_t> words;
    words.reserve(addresses.back());
    for (size_t i = 0; i < code.size(); ++i) {
        words.push_back(code[i].Opcode());
        for (const CodeOperand& operand : code[i].operands) {
            if (operand.kind == ZILOperandKind::None) break;
            const bool is_branch = operand.kind == ZILOperandKind::Branch;
            words.push_back(is_branch ? addresses[operand.first] - addresses[i] : operand.first);
            if (ZILOperandWords(operand.kind) > 1) words.push_back(operand.second);
        }
    }
    return words;
}

int CountWords(const InstructionList& code) { return Addresses(code).back(); }

void Compact(InstructionList& code) {
    std::vector<int32_t> new_index(code.size() + 1);
    for (size_t i = 0; i < code.size(); ++i) new_index[i + 1] = new_index[i] + (code[i].is_removed ? 0 : 1);
    std::erase_if(code, [](const Instruction& instruction) { return instruction.is_removed; });
    Retarget(code, new_index);
}

void Retarget(InstructionList& code, const std::vector<int32_t>& new_index) {
    for (Instruction& instruction : code) {
        if (CodeOperand* branch = instruction.Branch()) branch->first = new_index[branch->first];
    }
}

std::vector<bool> FindBranchTargets(const InstructionList& code) {
    std::vector<bool> is_target(code.size() + 1);
    for (const Instruction& instruction : code) {
        if (const CodeOperand* branch = instruction.Branch()) is_target[branch->first] = true;
    }
    return is_target;
}

}  // namespace zarvel
