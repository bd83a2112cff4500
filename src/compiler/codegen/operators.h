// The operators: their type rules and their instructions.
#pragma once

#include "compiler/codegen/machine.h"
#include "compiler/lexer/token.h"
#include "runtime/opcodes.h"

namespace zarvel {

// Give the left operand of an arithmetic operator, and of a comparison, a type that suits the right one.
ZILError cg_make_addable(ZCLState& state, Operand& left, Operand& right);
ZILError cg_make_comparable(ZCLState& state, Operand& left, Operand& right);

// left = left OP right, for + - * / % and for & | ^ << >>. The assigning form of an operator changes the place that the
// left operand designates; the other replaces the operand by the result.
ZILError cg_math_var(ZCLState& state, Token op, Operand& left, Operand right);
ZILError cg_and_or_xor_var(ZCLState& state, Token op, Operand& left, Operand right);

// These replace their operand, or the left one, by the result.
ZILError cg_compare_var(ZCLState& state, Token op, Operand& left, Operand right);
ZILError cg_testnull_var(ZCLState& state, Token op, Operand& operand);
ZILError cg_not_var(ZCLState& state, Operand& operand);
ZILError cg_bnot_var(ZCLState& state, Operand& operand);
ZILError cg_neg_var(ZCLState& state, Operand& operand);

// In place, when the operand designates one.
ZILError cg_incdec_var(ZCLState& state, bool increment, Operand& operand);

// An instruction of the form "family right, left, register" whose result is an int.
ZILError cg_relate(ZCLState& state, ZILOpcode family, Operand& left, Operand right);

}  // namespace zarvel
