// Which values the steps may owe a temporary rather than put into it, and which groups then carry each debt (see the
// contract in step.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/analysis/instruction_list.h"
#include "runtime/steps/group.h"

namespace zarvel::vm {

// What the steps of a group owe, by register bits: a branch's answer, 0 or 1, or the handle in state->step_owed.
struct Owed {
    uint32_t answers = 0;
    uint32_t answer_values = 0;
    uint32_t shares = 0;

    bool operator==(const Owed&) const = default;
};

// Of a group, and at the end of the code of what is left.
struct GroupDebts {
    bool defers = false;      // of a branch: it owes its answer
    RegisterSet owes = {};    // the temporaries that the group owes a handle rather than settle
    RegisterSet adopts = {};  // of a jump: the registers that start to be owed what they hold
    RegisterSet pays = {};    // the handles that are paid before the group, which could not carry them
    RegisterSet plain = {};   // the registers owed something that hold a number or null, and no object
    // The registers owed a handle that a slot, another register or the data segment keeps on every path, so that one
    // which the interpreter brings in holding it may hold null meanwhile.
    RegisterSet kept = {};
    // Of a jump that adopts: the registers that it must find holding no object, since the groups after it take them
    // to be plain. Else the instructions go on until the registers are written.
    RegisterSet checks = {};
    Owed owed = {};  // what the group's steps owe
    // Of the shares that it owes, by register: the stack slot as it starts that keeps the handle all the way, so that
    // the debt needs no record, or -1.
    std::array<int8_t, kRegisterCount> fixed_slots = Unfixed();
    // The temporaries that it starts to owe such a handle, which needs no step; of a jump that adopts, those that it
    // checks hold the handle, in the slot as it ends.
    RegisterSet fixes = {};

    static std::array<int8_t, kRegisterCount> Unfixed() {
        std::array<int8_t, kRegisterCount> slots;
        slots.fill(-1);
        return slots;
    }
};

// By the first instruction of each group, and the one behind the end of the code.
using Debts = std::vector<GroupDebts>;

// A debt travels along every path from where it starts as long as the groups on the way neither read its register nor
// let anything look, until one writes the register. One to a handle also needs the slot or register that holds the
// handle to stay as it is, and is paid before a group that cannot carry it. Where paths meet, they must all owe alike,
// or none; a jump into a loop may start to owe a register what it holds, so that the loop's debts go round, and
// takes what it holds to be no object, which its step makes sure of.
Debts FindDebts(const InstructionList& code, GroupFinder& groups);

}  // namespace zarvel::vm
