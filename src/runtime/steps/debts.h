// Which branches may owe the answer that they would settle into a temporary, and which groups then carry the debt (see
// the contract in step.h).
#pragma once

#include <vector>

#include "runtime/analysis/instruction_list.h"
#include "runtime/steps/group.h"

namespace zarvel::vm {

struct Debt {
    int register_number = -1;  // none
    int value = 0;

    bool operator==(const Debt&) const = default;
};

struct Debts {
    std::vector<bool> defers;  // by the first instruction of a branch's group
    std::vector<Debt> owed;    // by the first instruction of a group, what its steps owe
};

// A debt travels along every path from its branch as long as the groups on the way neither read its register nor let
// anything look, until one writes the register. Where paths meet, they must all owe the same, or none.
Debts FindDebts(const InstructionList& code, GroupFinder& groups);

}  // namespace zarvel::vm
