// Global variables, class constants and member variables.
#include "compiler/codegen/moves.h"
#include "compiler/model/declare.h"
#include "compiler/model/lookup.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/expressions.h"
#include "compiler/parser/guards.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

ZILError p_global_names(ZCLState& state, const ZCLClass& owner, const ZCLType& type) {
    do {
        ZCLVar declaration;
        ZCL_TRY(ExpectIdentifier(state, declaration.name));
        declaration.name = QualifiedName(owner, declaration.name);
        declaration.type = type;
        ZCLVar* variable = nullptr;
        ZCL_TRY(Report(state, declaration.name, MakeGlobalVar(state, declaration, variable)));
        ZCL_TRY(p_initializer(state, *variable));
    } while (Accept(state, Token::Comma));
    return ExpectSemicolon(state);
}

// A constant of a class is a global variable with a qualified name.
ZILError p_class_constants(ZCLState& state, const ZCLClass& owner, const ZCLType& type) {
    const FunctionScope scope(state, InitFunc(state));
    const ScopedChange qualifier(state.miQualClass, owner.type_id);
    const ScopedChange constant_class(state.constant_class, owner.type_id);
    return p_global_names(state, owner, type);
}

}  // namespace

ZILError p_global_decl(ZCLState& state) {
    ZCLType type;
    ZCL_TRY(p_type(state, type));
    return p_global_names(state, GlobalClass(state), type);
}

ZILError p_member_decl(ZCLState& state, ZCLClass& owner) {
    ZCLVar declaration;
    ZCL_TRY(p_type(state, declaration.type));
    if (declaration.type.is_const && !(owner.modifiers & kModifierNative)) {
        return p_class_constants(state, owner, declaration.type);
    }
    do {
        ZCL_TRY(ExpectIdentifier(state, declaration.name));
        ZCL_TRY(Report(state, declaration.name, MakeMemberVar(state, owner, declaration)));
    } while (Accept(state, Token::Comma));
    return Expect(state, Token::Semicolon);
}

ZILError p_initializer(ZCLState& state, ZCLVar& variable) {
    Operand target = VariableOperand(variable);
    if (Accept(state, Token::Assign)) return p_expression_into(state, target);

    const ZILError error = cg_init_var(state, target);
    if (error != ZCL_ERR_Class_Requires_Initialization) return Report(state, variable.name, error);
    // Compilation goes on, and the variable has to be assigned before it is used.
    EmitError(state, state.classes[variable.type.id].name, error);
    return Report(state, cg_share(state, NullLiteral(), variable));
}

}  // namespace zarvel
