// The two bases a class can have: an interface that it implements, and a hybrid base to which it delegates.
//
// A hybrid class holds an object of its base in its first member, "base", and a delegate for each of the base's
// functions in the members that follow.
#include "compiler/codegen/calls.h"
#include "compiler/codegen/moves.h"
#include "compiler/model/compatibility.h"
#include "compiler/model/declare.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/expressions.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

// Gives a class its bases and fills in the hybrid one at construction. p_class_interface copies
// the interface's methods into the class; p_class_hybrid adds the "base" member and the delegates.
// Both read and check their base in every pass, but change the class only before the compile pass,
// with the changes entered in state.undo. In a constructor, p_hybrid_init stores the base object
// and has cg_bind_delegates fill the delegates. The two halves meet in hybrid_functions, whose
// order must match that of the delegate members.
ZILError CheckBaseInterface(const ZCLClass& type, const ZCLClass* base) {
    if (!base) return ZCL_ERR_Undefined_Identifier;
    if (base->family != kFamilyInterface) return ZCL_ERR_Not_An_Interface;
    if (!base->has_body) return ZCL_ERR_Class_Without_Body;
    return (base->modifiers & kModifierNativeInterface) && !IsNativeClass(type) ? ZCL_ERR_Interface_Is_Native : 0;
}

// The interface's methods take the first indexes in every class that implements it.
ZILError InheritMethod(ZCLState& state, ZCLClass& type, ZCLFunc method) {
    if (type.modifiers & kModifierStrict) method.is_strict = true;
    // A constructor bears the name of its class, so the copy is renamed. One that takes a single
    // argument of the interface's type takes the class's own instead: I(I) becomes C(C) in a class
    // C. This relies on base_id being set already.
    if (method.is_constructor) {
        method.name = type.name;
        const bool copies = method.arguments.size() == 1 && method.arguments[0].type.id == type.base_id;
        if (copies) method.arguments[0].type.id = type.type_id;
    }
    ZCLFunc* added = nullptr;
    return AddFunction(state, type, method, added);
}

ZILError CheckHybridBase(const ZCLState& state, const ZCLClass& type, const ZCLClass* base) {
    if (!base) return ZCL_ERR_Undefined_Identifier;
    if (base == &type) return ZCL_ERR_Unexpected_Token;
    if (!IsClassOrInterface(state, base->type_id) || base->type_id == type_global) return ZCL_ERR_Not_A_Class;
    if (!base->has_body) return ZCL_ERR_Class_Without_Body;
    return base->modifiers & kModifierNative ? ZCL_ERR_Unimplemented_Native_Type : 0;
}

// The class's own copy of a function of its hybrid base, when both have it from one interface.
ZCLFunc* FindSharedMethod(const ZCLState& state, const ZCLClass& type, const ZCLFunc& func) {
    const ZCLClass& base = state.classes[type.hybrid_id];
    if (type.base_id != base.base_id || !IsInheritedMethod(state, base, func.index)) return nullptr;
    // The index is the same in both classes because the interface's methods come first in each:
    // method 1 of the base is method 1 here.
    return &type.functions[func.index];
}

ZILError DelegateFunction(ZCLState& state, ZCLClass& type, const ZCLFunc& func) {
    if (func.is_constructor || func.is_convertor || func.is_anonymous) return 0;
    ZCLFunc* shared = FindSharedMethod(state, type, func);
    if (func.is_accessor) {
        // An accessor gets no delegate member, so forward_index holds its function index in the
        // base. For other shared methods it holds the index of a member of this class.
        if (shared) shared->forward_index = func.index;
        return 0;
    }
    ZCLClass* delegate = nullptr;
    ZCL_TRY(MakeDelegateType(state, func, delegate));
    ZCLVar member;
    member.type = ZCLType::Of(delegate->type_id);
    member.name = func.name;
    member.hidden = shared;
    ZCL_TRY(MakeMemberVar(state, type, member));
    // Recorded right after its member is added, to keep the two in step. If the base has a
    // constructor at 0, A at 1, an accessor at 2 and B at 3, the members are "base", A, B and the
    // list is {1, 3}.
    type.hybrid_functions.push_back(func.index);
    if (shared) shared->forward_index = type.members.Count() - 1;
    return 0;
}

ZILError cg_bind_delegates(ZCLState& state, ZCLClass& type, const Operand& object) {
    int member_index = 0;
    for (const int function : type.hybrid_functions) {
        const ZCLFunc& func = state.classes[type.hybrid_id].functions[function];
        // Incremented before use, because member 0 is the base object and the delegates start at
        // 1. With the list {1, 3}, function 1 goes to member 1 and function 3 to member 2.
        Operand member = VariableOperand(type.members[++member_index]);
        Operand delegate;
        ZCL_TRY(cg_new_delegate(state, {&func, member.type.id}, func.is_method ? &object : nullptr, delegate));
        ZCL_TRY(cg_move_var(state, std::move(delegate), member));
    }
    return 0;
}

}  // namespace

ZILError p_class_interface(ZCLState& state, ZCLClass& type) {
    std::string name;
    ZCL_TRY(ExpectIdentifier(state, name));
    const ZCLClass* base = FindClass(state, name);
    ZCL_TRY(Report(state, name, CheckBaseInterface(type, base)));
    // The second pass only has to move past the name; adding the methods again would double them.
    if (state.miPass == kPassCompile) return 0;

    // Must come before the loop below, as InheritMethod compares arguments with base_id.
    state.undo.Assign(type.base_id, base->type_id);
    state.undo.Assign(ZILGetTypeInfo(state.runtime, type.type_id)->base_type_id, base->type_id);
    state.undo.Assign(type.special, base->special);
    state.undo.Assign(type.tag, base->tag);
    for (const ZCLFunc& method : base->functions) ZCL_TRY(Report(state, InheritMethod(state, type, method)));
    return 0;
}

ZILError p_class_hybrid(ZCLState& state, ZCLClass& type) {
    if (type.modifiers & kModifierNative) return EmitError(state, ZCL_ERR_Hybrid_Native_Type);
    std::string name;
    ZCL_TRY(ExpectIdentifier(state, name));
    const ZCLClass* base = FindClass(state, name);
    ZCL_TRY(Report(state, name, CheckHybridBase(state, type, base)));
    if (state.miPass == kPassCompile) return 0;

    // DelegateFunction looks up the base through hybrid_id, so this comes first. It also compares
    // base_id, so methods shared through an interface are found only when p_class_interface has
    // already run.
    state.undo.Assign(type.hybrid_id, base->type_id);
    state.undo.Remember(type.hybrid_functions);
    ZCLVar member;
    member.type = ZCLType::Of(base->type_id);
    member.name = "base";
    // Has to be the class's first member: p_hybrid_init takes members[0] for the base object.
    ZCL_TRY(Report(state, member.name, MakeMemberVar(state, type, member)));
    for (const ZCLFunc& func : base->functions) ZCL_TRY(Report(state, func.name, DelegateFunction(state, type, func)));
    return 0;
}

ZILError p_hybrid_init(ZCLState& state, const ZCLFunc& constructor) {
    if (!Accept(state, Token::Hybrid)) return EmitError(state, constructor.name, ZCL_ERR_Hybrid_Expected);
    ZCLClass& type = state.classes[constructor.class_id];
    Operand base = VariableOperand(type.members[0]);
    ZCL_TRY(Expect(state, Token::LeftParen));
    ZCL_TRY(p_expression_into(state, base));
    ZCL_TRY(Expect(state, Token::RightParen));
    // The object is needed as an operand for every method delegate, so it is loaded before they
    // are bound.
    ZCL_TRY(Report(state, cg_to_register(state, base)));
    return Report(state, cg_bind_delegates(state, type, base));
}

}  // namespace zarvel
