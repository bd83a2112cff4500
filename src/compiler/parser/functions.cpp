// The head of a function of any kind, and what each pass makes of it.
#include <algorithm>

#include "compiler/model/compatibility.h"
#include "compiler/model/declare.h"
#include "compiler/model/lookup.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/guards.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

struct Head {
    ZCLFunc func;
    ZCLClass* owner = nullptr;
    int name_locator = 0;
    // Written as "Class::name", outside its class.
    bool is_qualified = false;
};

int KindOfKeyword(Token id) {
    switch (id) {
        case Token::Function: return kKindFunction;
        case Token::Method: return kKindMethod;
        case Token::Accessor: return kKindMethod | kKindAccessor;
        case Token::Cofunction: return kKindFunction | kKindCofunction;
        case Token::Explicit: return kKindMethod | kKindExplicit;
        default: return kKindNone;
    }
}

ZILError CheckMachineIsClean(ZCLState& state) {
    const SimulatedMachine& machine = state.machine;
    const auto fail = [&](const char* text) { return FatalError(state, kCompilerUnit, __LINE__, text, "p_function"); };
    if (!machine.stack.empty()) return fail("Simulated stack not clean");
    if (machine.temporaries || machine.registers != SimulatedMachine().registers) {
        return fail("Simulated register not clean");
    }
    return 0;
}

ZILError CheckQualifier(const ZCLClass* type) {
    if (!type) return ZCL_ERR_Undefined_Identifier;
    if (type->family != kFamilyClass) return ZCL_ERR_Method_Definition_Not_Allowed;
    if (!type->has_body) return ZCL_ERR_Class_Without_Body;
    return type->modifiers & kModifierNative ? ZCL_ERR_Unimplemented_Native_Type : 0;
}

ZILError p_simple_name(ZCLState& state, Head& head) {
    head.name_locator = Locator(state);
    if (PeekId(state) != Token::Convertor) return ExpectName(state, head.func.name);
    head.func.name = state.file->Next().text;
    return 0;
}

ZILError p_function_name(ZCLState& state, Head& head) {
    head.owner = &ScopeClass(state);
    ZCL_TRY(p_simple_name(state, head));
    if (state.miScopeClass != type_global) return 0;
    if (!Accept(state, Token::Scope)) {
        return ReportAt(state, head.name_locator, head.func.is_method ? ZCL_ERR_Member_Function_Outside_Class : 0);
    }
    head.owner = FindClass(state, head.func.name);
    head.is_qualified = true;
    ZCL_TRY(ReportAt(state, head.name_locator, CheckQualifier(head.owner)));
    return p_simple_name(state, head);
}

// Constructors and convertors are known by their names.
ZILError ClassifyMember(ZCLState& state, const ZCLClass& owner, ZCLFunc& func) {
    const bool is_plain_method = func.is_method && !func.is_accessor;
    if (func.is_cofunction && IsNativeClass(owner)) {
        return EmitError(state, func.name, ZCL_ERR_Cofunction_In_Native_Type);
    }
    if (func.name == owner.name) {
        if (!func.result.type.IsVoid()) return EmitError(state, func.name, ZCL_ERR_Constructor_Returns_Value);
        if (!is_plain_method) return EmitError(state, func.name, ZCL_ERR_Constructor_Is_Method);
        func.is_constructor = true;
        if (!IsNativeClass(owner)) func.is_strict = true;
    } else if (func.name == "convertor") {
        if (func.result.type.IsVoid()) return EmitError(state, ZCL_ERR_Convertor_Requires_Type);
        if (!is_plain_method) return EmitError(state, ZCL_ERR_Convertor_Is_Method);
        if (PeekId(state, 1) != Token::RightParen) return EmitError(state, ZCL_ERR_Convertor_Has_Arguments);
        func.is_convertor = true;
    } else if (func.is_explicit) {
        return EmitError(state, func.name, ZCL_ERR_Explicit_Not_Allowed);
    }
    return 0;
}

const ZCLType& PropertyType(const ZCLFunc& accessor) {
    return accessor.arguments.empty() ? accessor.result.type : accessor.arguments.front().type;
}

ZILError CheckAccessorSignature(const ZCLClass& owner, const ZCLFunc& func) {
    if (func.arguments.size() != (func.result.type.IsVoid() ? 1 : 0)) return ZCL_ERR_Not_An_Accessor_Signature;
    const ZCLFunc* other = func.arguments.empty() ? FindSetter(owner, func.name) : FindGetter(owner, func.name);
    return other && PropertyType(*other).id != PropertyType(func).id ? ZCL_ERR_Function_Type_Conflict : 0;
}

// A property has one getter and one setter.
ZILError CheckAccessorConsistency(const ZCLClass& owner, const ZCLFunc& func) {
    const ZCLFunc* other = func.arguments.empty() ? FindGetter(owner, func.name) : FindSetter(owner, func.name);
    return other ? ZCL_ERR_Identifier_Already_Defined : 0;
}

// A cofunction belongs to the thread type of its signature, and its name becomes a name of that type.
ZILError MoveToThreadType(ZCLState& state, Head& head) {
    const std::string name = QualifiedName(*head.owner, head.func.name);
    if (name != head.func.name) head.func.lookup_name = name;
    ZCL_TRY(Report(state, name, MakeCofunctionType(state, head.func, head.owner)));
    if (FindClass(state, name) == head.owner) return 0;
    return Report(state, name, AddAlias(state, name, {head.owner->type_id, name}));
}

ZILError p_function_head(ZCLState& state, int kind, Head& head) {
    ZCLFunc& func = head.func;
    func.is_method = kind & kKindMethod;
    func.is_accessor = kind & kKindAccessor;
    func.is_cofunction = kind & kKindCofunction;
    func.is_explicit = kind & kKindExplicit;
    func.is_strict = kind & kKindStrict;
    func.optimize = state.CurrentOptions().optimize;
    ZCL_TRY(p_optional_type(state, func.result.type));
    ZCL_TRY(p_function_name(state, head));
    if (PeekId(state) != Token::LeftParen) return Unexpected(state);

    const ScopedChange scope(state.miScopeClass, head.owner->type_id);
    if (state.miScopeClass != type_global) ZCL_TRY(ClassifyMember(state, *head.owner, func));
    ZCL_TRY(p_argument_list(state, func));
    if (func.is_accessor) ZCL_TRY(ReportAt(state, head.name_locator, CheckAccessorSignature(*head.owner, func)));
    return func.is_cofunction ? MoveToThreadType(state, head) : 0;
}

void NoteSpecialMethod(ZCLState& state, ZCLClass& owner, const ZCLFunc& func) {
    const auto note = [&](int& index) {
        if (index == kNoMethod && !func.is_explicit) state.undo.Assign(index, func.index);
    };
    if (func.is_convertor && func.result.type.id == type_string) note(owner.special.string_convertor);
    if (!func.is_constructor) return;
    state.undo.Assign(owner.has_constructor, true);
    if (func.arguments.empty()) note(owner.special.default_constructor);
    if (func.arguments.size() == 1 && func.arguments[0].type.id == owner.type_id) note(owner.special.copy_constructor);
}

void WithdrawProvisional(ZCLState& state, const ZCLClass& owner, const std::string& name) {
    while (ZCLFunc* func = FindFunc(owner, name, [](const ZCLFunc& other) { return other.is_provisional; })) {
        WithdrawFunction(state, *func);
    }
}

ZILError DeclareNew(ZCLState& state, const Head& head, ZCLFunc*& func) {
    ZCLClass& owner = *head.owner;
    WithdrawProvisional(state, owner, head.func.LookupName());
    const NameUse use = owner.type_id == type_global ? NameUse::GlobalFunction : NameUse::MemberFunction;
    ZCL_TRY(head.func.is_accessor ? CheckAccessorConsistency(owner, head.func)
                                  : CheckNameCollision(state, use, owner, head.func.name));
    if (head.is_qualified && head.func.is_method) return ZCL_ERR_Member_Function_Outside_Class;
    return AddFunction(state, owner, head.func, func);
}

// A function may be declared any number of times.
ZILError Declare(ZCLState& state, const Head& head, ZCLFunc*& func) {
    const ZILError error = FindPrototype(*head.owner, head.func, func);
    if (error == ZCL_ERR_Undefined_Identifier || (error && func->is_provisional)) {
        ZCL_TRY(DeclareNew(state, head, func));
    } else {
        ZCL_TRY(error);
        if (head.func.is_strict) state.undo.Assign(func->is_strict, true);
        if (!head.func.tag.empty()) state.undo.Assign(func->tag, head.func.tag);
        state.undo.Assign(func->optimize, head.func.optimize);
    }
    NoteSpecialMethod(state, *head.owner, *func);
    return 0;
}

ZILError p_prototype(ZCLState& state, Head& head) {
    ZCL_TRY(ExpectSemicolon(state));
    ZCL_TRY(p_tag(state, head.func.tag));
    ZCLFunc* func = nullptr;
    ZCL_TRY(ReportAt(state, head.name_locator, Declare(state, head, func)));
    state.undo.Assign(func->is_provisional, false);
    return 0;
}

ZILError p_skip_definition(ZCLState& state, const Head& head) {
    if (Accept(state, Token::Hybrid)) ZCL_TRY(p_skip_block(state, Token::LeftParen));
    ZCL_TRY(p_skip_block(state, Token::LeftBrace));
    ZCLFunc* func = nullptr;
    ZCL_TRY(ReportAt(state, head.name_locator, Declare(state, head, func)));
    state.notes.promised_bodies.push_back(func);
    state.undo.Add([&state] { state.notes.promised_bodies.pop_back(); });
    return 0;
}

ZILError FindFunctionToDefine(const Head& head, ZCLFunc*& func) {
    const std::vector<ZCLVar>& arguments = head.func.arguments;
    if (std::any_of(arguments.begin(), arguments.end(), [](const ZCLVar& var) { return var.name.empty(); })) {
        return ZCL_ERR_Incomplete_Argument_List;
    }
    if (head.owner->family == kFamilyInterface) return ZCL_ERR_Method_Definition_Not_Allowed;
    ZCL_TRY(FindPrototype(*head.owner, head.func, func));
    return func->code.empty() || func->is_stub ? 0 : ZCL_ERR_Function_Already_Defined;
}

ZILError p_definition(ZCLState& state, const Head& head) {
    if (IsNativeClass(*head.owner)) return EmitError(state, head.owner->name, ZCL_ERR_Cannot_Reimplement_Native);
    ZCLFunc* func = nullptr;
    ZCL_TRY(ReportAt(state, head.name_locator, FindFunctionToDefine(head, func)));
    state.undo.Assign(func->arguments, head.func.arguments);
    state.undo.Assign(func->is_provisional, false);
    return p_function_body(state, *func);
}

}  // namespace

int AcceptFunctionKind(ZCLState& state) {
    const int keyword = PeekId(state) == Token::Strict ? 1 : 0;
    const int kind = KindOfKeyword(PeekId(state, keyword));
    if (kind == kKindNone) return kKindNone;
    state.file->SetLocator(Locator(state) + keyword + 1);
    return keyword > 0 ? kind | kKindStrict : kind;
}

ZILError p_function(ZCLState& state, int kind) {
    ZCL_TRY(CheckMachineIsClean(state));
    Head head;
    ZCL_TRY(p_function_head(state, kind, head));
    if (PeekId(state) != Token::LeftBrace && PeekId(state) != Token::Hybrid) return p_prototype(state, head);
    return state.miPass == kPassPrecompile ? p_skip_definition(state, head) : p_definition(state, head);
}

ZILError p_argument_list(ZCLState& state, ZCLSignature& signature) {
    ZCL_TRY(Expect(state, Token::LeftParen));
    return p_list(state, Token::RightParen, [&]() -> ZILError {
        ZCLVar& argument = signature.arguments.emplace_back();
        ZCL_TRY(p_type(state, argument.type));
        if (Accept(state, Token::Identifier)) argument.name = state.file->Previous().text;
        return 0;
    });
}

}  // namespace zarvel
