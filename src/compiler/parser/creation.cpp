// Expressions that make something: "new" with its initialiser block, array literals and function literals.
#include <algorithm>

#include "compiler/codegen/calls.h"
#include "compiler/codegen/moves.h"
#include "compiler/model/compatibility.h"
#include "compiler/model/text_forms.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/expressions.h"
#include "compiler/parser/statements.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

// An array made for an element of another array is one of its rows.
int ElementTypeFor(const ZCLVar* target) {
    if (!target) return type_var;
    return target->mode == kModeElement ? target->type.id : target->type.element;
}

ZILError cg_new_copy(ZCLState& state, Operand& value) {
    ZCL_TRY(cg_own_copy(state, value));
    value.type.is_const = false;
    value.type.is_weak = false;
    value.type.is_reference = !value.type.IsNumber();
    return 0;
}

// "new int", "new float" and "new string".
ZILError p_new_value(ZCLState& state, int type_id, Operand& value) {
    ZCL_TRY(Expect(state, Token::LeftParen));
    if (PeekId(state) != Token::RightParen) {
        ZCL_TRY(p_expression_as(state, type_id, value));
    } else if (type_id == type_string) {
        value = StringLiteral("");
    } else {
        value = type_id == type_int ? IntLiteral(0) : FloatLiteral(0);
    }
    ZCL_TRY(Expect(state, Token::RightParen));
    return Report(state, cg_new_copy(state, value));
}

// Whether the argument list ahead is one value of exactly this type.
ZILError IsCopy(ZCLState& state, const ZCLClass& type, const std::string& name, bool& is_copy) {
    const ArgumentProbe* probe = nullptr;
    ZCL_TRY(ProbeArguments(state, type, name, probe));
    is_copy = probe->arguments.size() == 1 && probe->arguments.front().type.id == type.type_id;
    return 0;
}

ZILError p_new_copy(ZCLState& state, const ZCLClass& type, Operand& value) {
    const ScopedChange qualifier(state.miQualClass, type.type_id);
    ZCL_TRY(Expect(state, Token::LeftParen));
    ZCL_TRY(p_expression(state, AnyValue(), value));
    ZCL_TRY(Expect(state, Token::RightParen));
    value.own_value = false;
    return Report(state, type.name, cg_new_copy(state, value));
}

ZILError p_new_array(ZCLState& state, const ZCLVar* target, Operand& value) {
    const ZCLClass& type = state.classes[type_array];
    const CodeContext context = SaveCodeContext(state);
    bool is_copy = false;
    if (const ZILError error = IsCopy(state, type, type.name, is_copy)) {
        if (!IsSoftFailure(error)) return error;
        RestoreCodeContext(state, context);
    }
    if (is_copy) return p_new_copy(state, type, value);

    const int element_type = ElementTypeFor(TargetAfterGroup(state, target));
    ZCLType length_type = ZCLType::Of(type_int);
    length_type.is_const = true;
    int dimensions = 0;
    ZCL_TRY(Expect(state, Token::LeftParen));
    ZCL_TRY(p_list(state, Token::RightParen, [&]() -> ZILError {
        Operand length;
        ZCL_TRY(p_expression_as(state, type_int, length));
        ++dimensions;
        return Report(state, cg_push_var(state, std::move(length), length_type));
    }));
    return Report(state, cg_alloca_var(state, element_type, dimensions, value));
}

ZILError CheckConstructible(const ZCLClass& type) {
    if (type.family != kFamilyInterface && type.family != kFamilyThread) return CheckUsableClass(type);
    return type.has_body ? 0 : ZCL_ERR_Class_Without_Body;
}

ZILError p_new_object(ZCLState& state, const std::string& name, Operand& value) {
    const TypeName* meaning = FindVisibleType(state, name);
    if (!meaning) return EmitError(state, name, ZCL_ERR_Undefined_Identifier);
    const ZCLClass& type = state.classes[meaning->type_id];
    // A delegate can be copied, though not constructed.
    if (type.family != kFamilyDelegate) ZCL_TRY(Report(state, name, CheckConstructible(type)));
    bool is_copy = false;
    ZCL_TRY(IsCopy(state, type, name, is_copy));
    if (is_copy) return p_new_copy(state, type, value);
    ZCL_TRY(Report(state, name, CheckConstructible(type)));
    if (type.family == kFamilyThread) return p_constructor_call(state, type, meaning->cofunction, name, value);
    return p_constructor_call(state, type, type.name, type.name, value);
}

// The statements see the object as one of its constructors would, but are code of the enclosing function.
ZILError p_block_on_object(ZCLState& state, const ZCLFunc& constructor) {
    const ScopedChange scope_class(state.miScopeClass, constructor.class_id);
    const ScopedChange scope_func(state.miScopeFunc, constructor.index);
    const ScopedChange qualifier(state.miQualClass, 0);
    const ScopedChange statement(state.statement, {.in_initializer_block = true});
    const ScopedChange outer_this(state.machine.registers[kThisRegister], nullptr);
    LocalVars frame(state);
    ZCL_TRY(Report(state, frame.BindThis(constructor.class_id)));
    // The object may be of the class that is under construction, whose members it does not initialise.
    ZCLInitTrack before(state);
    before.Save();
    const ZILError error = p_block(state);
    before.Restore();
    return error;
}

ZILError p_init_block(ZCLState& state, Operand& value) {
    const bool is_interface_array = value.type.IsArray() && TypeFamily(state, value.type.element) == kFamilyInterface;
    if (TypeFamily(state, value.type.id) != kFamilyClass || is_interface_array) {
        return EmitError(state, ZCL_ERR_Unexpected_Token);
    }
    const ZCLClass& type = state.classes[value.type.id];
    const ZCLFunc* constructor = FindFunc(type, type.name, [](const ZCLFunc& func) { return func.is_constructor; });
    if (!constructor) return EmitError(state, type.name, ZCL_ERR_Not_A_Constructor);
    if (state.probing) return p_skip_block(state, Token::LeftBrace);

    ZCL_TRY(Report(state, cg_save_this(state)));
    ZCL_TRY(Report(state, cg_change_context(state, value)));
    ZCL_TRY(p_block_on_object(state, *constructor));
    cg_restore_this(state);
    return 0;
}

ZILError p_array_element(ZCLState& state, const Operand& array, int position) {
    Operand element;
    element.type = ZCLType::Of(array.type.element);
    element.mode = kModeElement;
    element.index = array.index;
    element.initialized = true;
    Operand value;
    ZCL_TRY(p_expression(state, element, value));
    // Loading the index last keeps a register free for literals further in.
    Operand index = IntLiteral(position);
    ZCL_TRY(Report(state, cg_to_register(state, index)));
    element.member = index.index;
    return Report(state, cg_move_var(state, std::move(value), element));
}

ZILError CheckArgumentNames(ZCLState& state, int delegate_type) {
    const std::vector<ZCLVar>& arguments = state.classes[delegate_type].signature.arguments;
    if (std::none_of(arguments.begin(), arguments.end(), [](const ZCLVar& var) { return var.name.empty(); })) return 0;
    return EmitError(state, ZCLTypeName(state, delegate_type), ZCL_ERR_Unnamed_Delegate_Argument);
}

}  // namespace

ZILError p_new(ZCLState& state, const ZCLVar* target, Operand& value) {
    state.file->Next();
    switch (PeekId(state)) {
        case Token::Int:
        case Token::Float:
        case Token::String: ZCL_TRY(p_new_value(state, TypeIdFromToken(state, state.file->Next()), value)); break;
        case Token::Array:
            state.file->Next();
            ZCL_TRY(p_new_array(state, target, value));
            break;
        case Token::Identifier: ZCL_TRY(p_new_object(state, state.file->Next().text, value)); break;
        default: return Unexpected(state);
    }
    return PeekId(state) == Token::LeftBrace ? p_init_block(state, value) : 0;
}

ZILError p_array_literal(ZCLState& state, const ZCLVar* target, Operand& value) {
    ZCL_TRY(Report(state, cg_alloca_var(state, ElementTypeFor(TargetAfterGroup(state, target)), 0, value)));
    state.file->Next();
    int position = 0;
    return p_list(state, Token::RightBrace, [&] { return p_array_element(state, value, position++); });
}

ZILError p_function_literal(ZCLState& state, const ZCLVar* target, Operand& value) {
    ZCLFunctionLiteral literal;
    literal.is_method = state.file->Next().id == Token::Method;
    literal.file = state.file;
    literal.locator = Locator(state);
    if (state.statement.in_initializer_block) return EmitError(state, ZCL_ERR_Literal_In_Initializer_Block);
    if (literal.is_method && !ScopeFunc(state).is_method) return EmitError(state, ZCL_ERR_Method_From_Function);
    const bool has_names = PeekId(state) == Token::LeftParen;
    if (has_names) ZCL_TRY(p_skip_block(state, Token::LeftParen));
    ZCL_TRY(p_skip_block(state, Token::LeftBrace));

    target = TargetAt(state, target, Locator(state));
    literal.type = target ? target->type.id : type_null;
    if (state.probing && literal.type == type_var) {
        value = ResultOperand(ZCLType::Of(type_delegate));
        return 0;
    }
    if (TypeFamily(state, literal.type) != kFamilyDelegate) {
        return EmitError(state, "Anonymous delegate", ZCL_ERR_Incompatible_Type);
    }
    if (!has_names) ZCL_TRY(CheckArgumentNames(state, literal.type));
    return Report(state, cg_function_literal(state, literal, value));
}

}  // namespace zarvel
