// Classes and interfaces.
#include "compiler/model/declare.h"
#include "compiler/model/lookup.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/guards.h"
#include "compiler/parser/tokens.h"
#include "ziltools.h"

namespace zarvel {
namespace {

// A name that is taken may still declare its own type again, or complete it.
ZILError CheckTypeName(ZCLState& state, const std::string& name, int family, const ZCLClass* existing) {
    const ZILError collision = CheckNameCollision(state, NameUse::Global, ScopeClass(state), name);
    if (!collision || !existing) return collision;
    if (existing->family == family) return existing->has_body && PeekId(state) != Token::Semicolon ? collision : 0;
    if (existing->family == kFamilyClass || existing->family == kFamilyInterface) {
        return ZCL_ERR_Mixing_Class_And_Interface;
    }
    return family == kFamilyClass ? ZCL_ERR_Not_A_Class : collision;
}

ZILError DeclareType(ZCLState& state, const std::string& name, int family, int modifiers, ZCLClass*& type) {
    type = FindClass(state, name);
    if (state.miPass == kPassPrecompile) ZCL_TRY(CheckTypeName(state, name, family, type));
    if (type) return type->modifiers == modifiers ? 0 : ZCL_ERR_Type_Modifier_Conflict;

    const bool is_native = ZILFindNativeType(state.runtime, name.c_str());
    if (is_native && family == kFamilyInterface) return ZCL_ERR_Identifier_Already_Defined;
    ZCL_TRY(ZCLCreateType(state, name, state.miScopeClass, family, is_native, type));
    type->modifiers = modifiers;
    return 0;
}

ZILError p_body_start(ZCLState& state, ZCLClass& type) {
    ZCL_TRY(Expect(state, Token::LeftBrace));
    state.undo.Assign(type.has_body, true);
    state.undo.Remember(type.tag);
    return p_tag(state, type.tag);
}

int StrictKind(const ZCLClass& type) { return type.modifiers & kModifierStrict ? kKindStrict : kKindNone; }

ZILError p_class_member(ZCLState& state, ZCLClass& type, int& last_kind) {
    if (const int kind = AcceptFunctionKind(state)) {
        last_kind = kind;
        return p_function(state, kind | StrictKind(type));
    }
    if (Accept(state, Token::Alias)) return p_alias(state);
    if (Accept(state, Token::Delegate)) return p_delegate(state);
    if (Accept(state, Token::Strict)) return Unexpected(state);
    return state.miPass == kPassPrecompile ? p_member_decl(state, type) : p_skip_statement(state);
}

}  // namespace

ZILError p_class(ZCLState& state, int modifiers) {
    std::string name;
    ZCL_TRY(ExpectName(state, name));
    ZCLClass* type = nullptr;
    ZCL_TRY(Report(state, name, DeclareType(state, name, kFamilyClass, modifiers, type)));
    if (Accept(state, Token::Semicolon)) return 0;

    const ScopedChange scope(state.miScopeClass, type->type_id);
    if (Accept(state, Token::Colon)) ZCL_TRY(p_class_interface(state, *type));
    if (Accept(state, Token::Hybrid)) ZCL_TRY(p_class_hybrid(state, *type));
    ZCL_TRY(p_body_start(state, *type));
    int last_kind = kKindNone;
    while (!Accept(state, Token::RightBrace)) ZCL_TRY(p_class_member(state, *type, last_kind));

    const bool has_objects = type->members.Count() > 0 || (last_kind & kKindMethod);
    if (has_objects && !type->has_constructor && !IsNativeClass(*type)) {
        return EmitError(state, name, ZCL_ERR_Class_Without_Constructor);
    }
    return 0;
}

ZILError p_interface(ZCLState& state, int modifiers) {
    std::string name;
    ZCL_TRY(ExpectIdentifier(state, name));
    ZCLClass* type = nullptr;
    ZCL_TRY(Report(state, name, DeclareType(state, name, kFamilyInterface, modifiers, type)));
    if (Accept(state, Token::Semicolon)) return 0;

    const ScopedChange scope(state.miScopeClass, type->type_id);
    ZCL_TRY(p_body_start(state, *type));
    while (!Accept(state, Token::RightBrace)) {
        if (PeekId(state) != Token::Method && PeekId(state) != Token::Accessor) return Unexpected(state);
        ZCL_TRY(p_function(state, AcceptFunctionKind(state) | StrictKind(*type)));
    }
    return 0;
}

}  // namespace zarvel
