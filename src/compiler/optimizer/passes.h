// The optimizer's passes. Each is one run over a function's code, and answers whether it changed anything.
//
// None changes what a program computes. Nothing is joined to an instruction that a branch reaches, a load is dropped
// only when no path reads its register afterwards, and a value is copied or changed at another point only when no
// other holder of it can tell. `temporaries` are the work registers in which no named variable lives.
#pragma once

#include "runtime/analysis/instruction_list.h"
#include "runtime/analysis/register_flow.h"

namespace zarvel {

// pop; pop; popm 2  ->  popm 4
bool MergeStackAdjustments(InstructionList& code, RegisterSet temporaries);

// move a, rT; copy rT, b  ->  copy a, b
bool FoldLoadIntoMove(InstructionList& code, RegisterSet temporaries);

// move a, rT; ...; copy rT, rT  ->  copy a, rT; ...
bool FoldSelfCopy(InstructionList& code, RegisterSet temporaries);

// move a, rT; add rT, b  ->  add a, b
bool FoldLoadIntoArithmetic(InstructionList& code, RegisterSet temporaries);

// move a, rA; move b, rB; cslt rB, rA, r  ->  move a, rA; cslt b, rA, r
bool FoldLoadIntoComparison(InstructionList& code, RegisterSet temporaries);

// addl a, rT; move rT, a  ->  addl rT, a
bool ExchangeCommutativeOperands(InstructionList& code, RegisterSet temporaries);

// Lets temporaries whose values are never needed at the same time share a register.
bool ReuseRegisters(InstructionList& code, RegisterSet temporaries);

// Closes the gaps among the registers in use, and saves no more than those.
bool DropUnneededSaves(InstructionList& code, RegisterSet temporaries);

}  // namespace zarvel
