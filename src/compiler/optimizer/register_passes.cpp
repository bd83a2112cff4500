#include <numeric>

#include "compiler/optimizer/passes.h"
#include "compiler/optimizer/register_saves.h"

namespace zarvel {
namespace {

// The new number of each register.
struct Renaming {
    Renaming() { std::iota(number.begin(), number.end(), 0); }

    void Apply(InstructionList& code) const {
        for (Instruction& instruction : code) {
            if (instruction.is_save) continue;
            for (CodeOperand& operand : instruction.operands) {
                if (RegistersOf(operand).none()) continue;
                operand.first = number.at(operand.first);
                if (operand.kind == ZILOperandKind::Element) operand.second = number.at(operand.second);
            }
        }
    }

    std::array<int32_t, kRegisterCount> number;
};

// For each register, those that hold a value still to be read at some point where it is written.
using Overlaps = std::array<RegisterSet, kRegisterCount>;

Overlaps FindOverlaps(const InstructionList& code) {
    const std::vector<RegisterSet> live = FindLiveRegisters(code);
    Overlaps overlaps;
    for (size_t i = 0; i < code.size(); ++i) {
        if (RegistersWritten(code[i]).any()) overlaps[Destination(code[i]).first] |= live[i];
    }
    return overlaps;
}

// From now on, `kept` stands for both.
void MergeOverlaps(Overlaps& overlaps, int kept, int merged) {
    overlaps[kept] |= overlaps[merged];
    for (RegisterSet& others : overlaps) {
        if (others[merged]) others.set(kept);
    }
}

}  // namespace

bool ReuseRegisters(InstructionList& code, RegisterSet temporaries) {
    const RegisterSet before = RegistersOf(code) & temporaries;
    RegisterSet used = before;
    Overlaps overlaps = FindOverlaps(code);
    Renaming renaming;
    for (int high = kFirstWorkRegister; high < kRegisterCount; ++high) {
        for (int low = kFirstWorkRegister; used[high] && low < high; ++low) {
            if (!used[low] || overlaps[low][high] || overlaps[high][low]) continue;
            MergeOverlaps(overlaps, low, high);
            renaming.number[high] = low;
            used.reset(high);
        }
    }
    if (used == before) return false;
    renaming.Apply(code);
    return true;
}

bool DropUnneededSaves(InstructionList& code, RegisterSet /*temporaries*/) {
    const RegisterSet used = RegistersOf(code);
    const int needed = static_cast<int>(used.count());
    if (needed >= CountSaves(code)) return false;

    Renaming renaming;
    for (int number = kFirstWorkRegister, next = kFirstWorkRegister; number < kRegisterCount; ++number) {
        if (used[number]) renaming.number[number] = next++;
    }
    renaming.Apply(code);
    SetSaves(code, needed);
    return true;
}

}  // namespace zarvel
