// Expressions. Each routine yields an operand: where the value is, not yet moved to where it is wanted.
//
// A target says what the value is for, and is null when it is not used. It gives a literal its type, and chooses among
// overloads, but only for an operand that is the whole value; looking ahead tells, so nothing is compiled on trial. The
// one exception is an argument list, which is compiled once to learn its types and once for good.
#pragma once

#include <string>

#include "compiler/codegen/machine.h"

namespace zarvel {

// expressions.cpp

// The target that takes a value of any type.
const ZCLVar& AnyValue();

ZILError p_expression(ZCLState& state, const ZCLVar& target, Operand& value);

// An expression converted to a type; assigned to a place; and standing alone.
ZILError p_expression_as(ZCLState& state, int type_id, Operand& value);
ZILError p_expression_into(ZCLState& state, Operand& destination);
ZILError p_expression_statement(ZCLState& state);

// An operand with its postfix chain, and its increments or the assignment to it.
ZILError p_expr_unary(ZCLState& state, const ZCLVar* target, Operand& value);

// An assigning operator other than "=", and its right side.
ZILError p_compound_assignment(ZCLState& state, Operand& value);

// What the target means for an operand that ends at the locator, and for one that ends with the bracket group ahead.
const ZCLVar* TargetAt(const ZCLState& state, const ZCLVar* target, int locator);
const ZCLVar* TargetAfterGroup(const ZCLState& state, const ZCLVar* target);

// Makes sure that the operand keeps its value while the rest of the expression is evaluated.
ZILError HoldValue(ZCLState& state, Operand& operand);

// operands.cpp

ZILError p_operand(ZCLState& state, const ZCLVar* target, Operand& value);

// names.cpp

// A variable, a call or a function, by a plain or qualified name.
ZILError p_name(ZCLState& state, const ZCLVar* target, Operand& value);

// postfix.cpp

// The subscripts, calls and member accesses behind an operand.
ZILError p_postfix_chain(ZCLState& state, const ZCLVar* target, Operand& value);

// calls.cpp: these start at the "(".

// The types of the arguments, as a function of that class would get them. The locator stays where it is.
ZILError ProbeArguments(ZCLState& state, const ZCLClass& owner, const std::string& name, const ArgumentProbe*& probe);

// A failure that leaves room for another reading of a call.
bool IsSoftFailure(ZILError error);

// A call by a plain name, of a function of a class, of one of the object that `value` holds, and from "new".
ZILError p_function_call(ZCLState& state, const std::string& name, const ZCLVar* target, Operand& value);
ZILError p_member_call(ZCLState& state, const ZCLClass& owner, const std::string& name, const ZCLVar* target,
                       Operand& value);
ZILError p_method_call(ZCLState& state, const std::string& name, const ZCLVar* target, Operand& value);
// A cofunction is found by the name that its thread type knows it by, which need not be the name written.
ZILError p_constructor_call(ZCLState& state, const ZCLClass& type, const std::string& name, const std::string& written,
                            Operand& value);

// A call of the delegate or thread that `value` holds.
ZILError p_value_call(ZCLState& state, const ZCLVar* target, Operand& value);

// creation.cpp: these start at their first token.

ZILError p_new(ZCLState& state, const ZCLVar* target, Operand& value);
ZILError p_array_literal(ZCLState& state, const ZCLVar* target, Operand& value);
ZILError p_function_literal(ZCLState& state, const ZCLVar* target, Operand& value);

}  // namespace zarvel
