#include "compiler/optimizer/register_saves.h"

#include <utility>

#include "runtime/analysis/register_flow.h"

namespace zarvel {
namespace {

// How many slots the instruction adds to the stack.
int StackGrowth(const Instruction& instruction) {
    const CodeOperand& operand = instruction.operands[0];
    switch (instruction.family) {
        case kOpPush:
        case kOpPushNull: return 1;
        case kOpPop:
        case kOpPopDiscard: return -1;
        case kOpPushm: return operand.first;
        case kOpPopm: return -operand.first;
        case kOpPushr: return operand.second;
        case kOpPopr: return -operand.second;
        default: return 0;
    }
}

// Follows every path through code that saves nothing, counting the slots that the function has pushed itself.
void ShiftArguments(InstructionList& code, int shift) {
    std::vector<bool> visited(code.size());
    std::vector<std::pair<size_t, int>> paths = {{0, 0}};
    while (!paths.empty()) {
        auto [index, pushed] = paths.back();
        paths.pop_back();
        for (; index < code.size() && !visited[index]; ++index) {
            visited[index] = true;
            Instruction& instruction = code[index];
            for (CodeOperand& operand : instruction.operands) {
                if (operand.kind == ZILOperandKind::Stack && operand.first >= pushed) operand.first += shift;
            }
            pushed += StackGrowth(instruction);
            if (const CodeOperand* branch = instruction.Branch()) paths.emplace_back(branch->first, pushed);
            if (!instruction.FallsThrough()) break;
        }
    }
}

Instruction MakeSave(ZILOpcode one, ZILOpcode several, int count) {
    const CodeOperand range = {ZILOperandKind::Range, kFirstWorkRegister, count};
    Instruction save = {count == 1 ? one : several, {count == 1 ? CodeOperand::Register(kFirstWorkRegister) : range}};
    save.is_save = true;
    return save;
}

// A branch to the first instruction passes the push by; a branch to a return reaches the pop before it.
void InsertSaves(InstructionList& code, int count) {
    InstructionList framed = {MakeSave(kOpPush, kOpPushr, count)};
    std::vector<int32_t> new_index;
    for (const Instruction& instruction : code) {
        new_index.push_back(static_cast<int32_t>(framed.size()));
        if (instruction.family == kOpRet) framed.push_back(MakeSave(kOpPop, kOpPopr, count));
        framed.push_back(instruction);
    }
    new_index.push_back(static_cast<int32_t>(framed.size()));
    Retarget(framed, new_index);
    code = std::move(framed);
}

}  // namespace

int CountNeededSaves(const InstructionList& code) {
    const RegisterSet used = RegistersOf(code);
    int end = kRegisterCount;
    while (end > kFirstWorkRegister && !used[end - 1]) --end;
    return end - kFirstWorkRegister;
}

int CountSaves(const InstructionList& code) { return !code.empty() && code[0].is_save ? StackGrowth(code[0]) : 0; }

void SetSaves(InstructionList& code, int count) {
    const int old_count = CountSaves(code);
    if (count == old_count) return;
    for (Instruction& instruction : code) instruction.is_removed = instruction.is_save;
    Compact(code);
    ShiftArguments(code, count - old_count);
    if (count > 0) InsertSaves(code, count);
}

}  // namespace zarvel
