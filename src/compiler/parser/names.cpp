// Operands that are names: "name", "this.name", "Class::name" and "::name".
#include "compiler/codegen/calls.h"
#include "compiler/codegen/moves.h"
#include "compiler/model/compatibility.h"
#include "compiler/parser/expressions.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

// Turns a name into an operand: a variable, the result of a call, or a delegate for a function
// that is named without being called. p_name chooses the form by looking ahead without taking a
// token. p_variable and p_this_member try a variable first, then a call, then a function value;
// p_class_member looks for the "(" before it looks for a variable. A variable followed by "=" is
// about to be written, so UseVariable does not require it to be readable.
ZILError UseVariable(ZCLState& state, ZCLVar& variable, Operand& value) {
    value = VariableOperand(variable);
    return PeekId(state) == Token::Assign ? 0 : Report(state, variable.name, CheckReadable(value));
}

// A method is bound to the current object.
ZILError cg_function_value(ZCLState& state, const FunctionReference& reference, Operand& value) {
    if (!reference.func->is_method) return cg_new_delegate(state, reference, nullptr, value);
    // A method needs an object to be bound to, and a plain function has none in its this register.
    if (!ScopeFunc(state).is_method) return ZCL_ERR_Method_From_Function;
    const Operand object = RegisterOperand(kThisRegister, ZCLType::Of(state.miScopeClass));
    return cg_new_delegate(state, reference, &object, value);
}

ZILError UseFunction(ZCLState& state, const ZCLClass& owner, const std::string& name, int kinds, Operand& value) {
    FunctionReference reference;
    ZCL_TRY(Report(state, name, GetFunctionReference(state, owner, name, kinds, reference)));
    return Report(state, name, cg_function_value(state, reference, value));
}

// In front of "(" only a variable that can be called counts; the postfix chain then calls it.
bool NamesVariable(const ZCLState& state, const ZCLVar* variable) {
    return variable && (PeekId(state) != Token::LeftParen || IsCallable(state, variable->type.id));
}

ZILError p_variable(ZCLState& state, const ZCLVar* target, Operand& value) {
    const std::string& name = state.file->Next().text;
    ZCLVar* variable = FindVariable(state, name);
    // If count is an int, "count(1)" is not taken as the variable and goes to p_function_call; if
    // it is a delegate, the variable is used and the call follows later.
    if (NamesVariable(state, variable)) return UseVariable(state, *variable, value);
    if (PeekId(state) == Token::LeftParen) return p_function_call(state, name, target, value);
    FunctionReference reference;
    ZCL_TRY(Report(state, name, ResolveFunctionReference(state, name, reference)));
    return Report(state, name, cg_function_value(state, reference, value));
}

ZILError p_this_member(ZCLState& state, const ZCLVar* target, Operand& value) {
    const std::string& keyword = state.file->Next().text;
    if (!ScopeFunc(state).is_method) return EmitError(state, keyword, ZCL_ERR_Undefined_Identifier);
    std::string name;
    ZCL_TRY(Expect(state, Token::Dot));
    ZCL_TRY(ExpectIdentifier(state, name));
    // Refuses "this.Name::other", since a member cannot serve as a qualifier.
    if (PeekId(state) == Token::Scope) return Unexpected(state);
    // Looks in the current class alone, unlike p_variable, which searches with FindVariable.
    ZCLVar* member = FindMember(ScopeClass(state), name);
    if (NamesVariable(state, member)) return UseVariable(state, *member, value);
    if (PeekId(state) == Token::LeftParen) return p_function_call(state, name, target, value);
    return UseFunction(state, ScopeClass(state), name, kReferToMethod, value);
}

// On success the "::" has been taken and the member's name comes next. A leading "::" leaves the
// owner at the global class; otherwise the name in front must be a visible type that can be used.
ZILError p_qualifier(ZCLState& state, const ZCLClass*& owner) {
    owner = &GlobalClass(state);
    if (Accept(state, Token::Scope)) return 0;
    const std::string& name = state.file->Next().text;
    const TypeName* type = FindVisibleType(state, name);
    if (!type) return EmitError(state, name, ZCL_ERR_Undefined_Identifier);
    owner = &state.classes[type->type_id];
    ZCL_TRY(Report(state, name, CheckUsableClass(*owner)));
    return Expect(state, Token::Scope);
}

ZILError p_class_member(ZCLState& state, const ZCLVar* target, Operand& value) {
    const ZCLClass* owner = nullptr;
    std::string name;
    ZCL_TRY(p_qualifier(state, owner));
    ZCL_TRY(ExpectName(state, name));
    if (PeekId(state) == Token::LeftParen) return p_member_call(state, *owner, name, target, value);
    if (ZCLVar* variable = FindGlobalVar(state, *owner, name)) return UseVariable(state, *variable, value);
    return UseFunction(state, *owner, name, kReferToFunction, value);
}

}  // namespace

ZILError p_name(ZCLState& state, const ZCLVar* target, Operand& value) {
    // The second token is checked as well because in "Class::name" the "::" stands behind the
    // first. A bare "this" matches neither test and goes to p_variable.
    if (PeekId(state) == Token::Scope || PeekId(state, 1) == Token::Scope) return p_class_member(state, target, value);
    if (PeekId(state) == Token::This && PeekId(state, 1) == Token::Dot) return p_this_member(state, target, value);
    return p_variable(state, target, value);
}

}  // namespace zarvel
