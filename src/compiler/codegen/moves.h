// Moving values: into registers, into variables and onto the stack.
//
// The machine's instructions change a value in place, and everything that shares the value sees it. Numbers behave as
// values all the same, because of two rules:
//  - a number is copied when it is stored, unless nothing else has it or neither side can ever change;
//  - what is typeless, or an array element, may share a number unseen, and is copied before it is changed.
//
// Like all generators, these answer their errors and leave the report to the parser.
#pragma once

#include "compiler/codegen/machine.h"
#include "runtime/opcodes.h"

namespace zarvel {

ZILError CheckReadable(const Operand& operand);
ZILError CheckWritable(const Operand& operand);

// Brings the value into any register; into a temporary one; and into a temporary one as a value of its own.
ZILError cg_to_register(ZCLState& state, Operand& operand);
ZILError cg_to_temporary(ZCLState& state, Operand& operand);
ZILError cg_own_copy(ZCLState& state, Operand& operand);

// A temporary for the result of an instruction that reads the operand: the operand's own register, if it has one.
ZILError MakeResultTemp(ZCLState& state, Operand& operand, const ZCLType& type, Operand& result);

// Replaces the operand by the result of an instruction of the form "family register, register".
ZILError cg_derive(ZCLState& state, ZILOpcode family, Operand& operand, int result_type);

// Puts the very value into the place, without checks or conversions.
ZILError cg_share(ZCLState& state, const Operand& source, const ZCLVar& destination);

// Assigns: converts the source, and moves it, copies it or refers to it weakly as the destination requires.
ZILError cg_move_var(ZCLState& state, Operand source, Operand& destination);

// Assigns to a new slot on the stack.
ZILError cg_push_var(ZCLState& state, Operand source, const ZCLType& type);

// An unnamed slot of the stack, not yet initialised.
Operand StackSlot(int slot, const ZCLType& type);

// Gives a variable that was declared without an initialiser its default value.
ZILError cg_init_var(ZCLState& state, Operand& variable);

}  // namespace zarvel
