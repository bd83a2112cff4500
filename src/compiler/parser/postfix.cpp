// What can follow an operand: subscripts, members and properties.
#include "compiler/codegen/calls.h"
#include "compiler/codegen/conversions.h"
#include "compiler/codegen/moves.h"
#include "compiler/model/compatibility.h"
#include "compiler/parser/expressions.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

// Brings the value into a register that a member or element operand can rely on.
ZILError HoldInRegister(ZCLState& state, Operand& operand) {
    // An error from HoldValue is returned as it is, while one from cg_to_register goes through
    // Report first. A failure in either step leaves before the callers enter the container.
    ZCL_TRY(HoldValue(state, operand));
    return Report(state, cg_to_register(state, operand));
}

// Replaces an object or array, which is in a register, by a place inside it.
void EnterContainer(Operand& container, Operand place) {
    // The place takes over the register and base of its container and is const whenever the
    // container is, so an element of a const array counts as const too. The container has to be
    // read before the last line overwrites it; from then on the caller's operand is the place
    // itself.
    place.index = container.index;
    place.base = std::move(container.base);
    place.const_container = IsConstVar(container);
    place.initialized = true;
    place.assignable = true;
    container = std::move(place);
}

// One index, and the "," or "]" behind it.
ZILError p_subscript(ZCLState& state, int element_type, Operand& value) {
    Operand index;
    ZCL_TRY(p_expression_as(state, type_int, index));
    // Whichever token is accepted here stays readable as Previous(), which p_array_access uses to
    // tell "a[i," from "a[i]".
    if (!Accept(state, Token::Comma)) ZCL_TRY(Expect(state, Token::RightBracket));
    // An element is used at once, unless there is a right side to evaluate first.
    if (IsAssignmentOperator(PeekId(state)) || IsResult(index)) ZCL_TRY(HoldValue(state, index));
    ZCL_TRY(Report(state, cg_to_register(state, index)));

    Operand element;
    element.type = ZCLType::Of(element_type);
    element.mode = kModeElement;
    // In element mode, member carries the register of the index, so it is read after
    // cg_to_register has settled that register. The base of the index moves along, because index
    // goes out of scope with this call.
    element.member = index.index;
    element.subscript = std::move(index.base);
    EnterContainer(value, std::move(element));
    return 0;
}

// "a[i, j]" is "a[i][j]". The array's element type is that of the innermost elements.
ZILError p_array_access(ZCLState& state, Operand& value) {
    if (!value.type.IsArray() && !value.type.IsTypeless()) return EmitError(state, ZCL_ERR_Not_An_Array);
    // Read before the loop, because the first round gives value the element type. In "a[i][j]"
    // both rounds use this same type, and the result of "a[i]" already carries it.
    const int element_type = value.type.element;
    ZCL_TRY(HoldInRegister(state, value));
    ZCL_TRY(Expect(state, Token::LeftBracket));
    for (;;) {
        ZCL_TRY(p_subscript(state, element_type, value));
        // After "," another index follows directly; after "]" a further "[" has to be accepted to
        // go on. "a[i, j][k]" therefore takes three rounds, and the last one returns because no
        // "[" is behind it.
        if (state.file->Previous().id != Token::Comma && !Accept(state, Token::LeftBracket)) return 0;
        // The next round enters this element as a container, and EnterContainer needs a container
        // that is in a register.
        ZCL_TRY(Report(state, cg_to_temporary(state, value)));
    }
}

// "object.Type::member" looks at the object as one of that type.
ZILError ViewAs(ZCLState& state, const std::string& name, Operand& value) {
    const TypeName* view = FindVisibleType(state, name);
    // The errors here are bare codes. p_member_access passes them to Report together with the name
    // of the type.
    if (!view) return ZCL_ERR_Undefined_Identifier;
    const int from = value.type.id;
    const int to = view->type_id;
    if (from != type_var) {
        if (!IsClassOrInterface(state, from)) return ZCL_ERR_Not_An_Object;
        if (from == to) return 0;
        // Either direction will do: a view as a base type, or as a derived one. For a var nothing
        // is known at compile time, so this test is passed over and the view depends on the
        // run-time check, if that option is on.
        if (!Implements(state, from, to) && !Implements(state, to, from)) return ZCL_ERR_Incompatible_Type;
    }
    if (state.CurrentOptions().use_rtchk) ZCL_TRY(cg_rtchk(state, value, to));
    SetTypeOf(value, ZCLType::Of(to));
    return 0;
}

ZILError cg_get_property(ZCLState& state, const ZCLFunc* getter, Operand& object) {
    // A property that has just a setter arrives here with a null getter when it is read.
    if (!getter) return ZCL_ERR_No_Suitable_Accessor;
    // The machine has an instruction for these two.
    const bool has_size = object.type.id == type_string || object.type.IsArray();
    if (has_size && getter->name == "length") return cg_derive(state, kOpSize, object, type_int);
    return cg_call_method(state, *getter, object);
}

// The value that "property OP= expression" gives to the setter.
ZILError p_combined_property(ZCLState& state, const ZCLFunc* getter, const Operand& object, Operand& value) {
    // The operator has not been consumed yet, so the previous token is still the name of the
    // property. It has to be read before p_compound_assignment moves on.
    const std::string& name = state.file->Previous().text;
    if (!getter) return EmitError(state, name, ZCL_ERR_No_Suitable_Accessor);
    // The getter call replaces its operand by the result, so it works on a copy. For "o.p += 1"
    // the copy becomes the old value and then the sum, while the object stays as it was for the
    // setter call in p_accessor_access.
    value = Operand(static_cast<const ZCLVar&>(object));
    value.literal = object.literal;
    ZCL_TRY(Report(state, name, cg_call_method(state, *getter, value)));
    ZCL_TRY(Report(state, name, cg_to_temporary(state, value)));
    return p_compound_assignment(state, value);
}

ZILError p_accessor_access(ZCLState& state, const std::string& name, Operand& object) {
    const ZCLClass& owner = state.classes[object.type.id];
    const ZCLFunc* getter = FindGetter(owner, name);
    // Without an assignment operator behind the name this is a read. Otherwise a missing setter or
    // a const object is refused before the right side is parsed.
    if (!IsAssignmentOperator(PeekId(state))) return Report(state, name, cg_get_property(state, getter, object));

    const ZCLFunc* setter = FindSetter(owner, name);
    if (!setter) return EmitError(state, name, ZCL_ERR_No_Suitable_Accessor);
    if (IsConstVar(object)) return EmitError(state, name, ZCL_ERR_LValue_Is_Constant);
    // The code of the right side comes between here and the setter call that uses the object, so
    // the object is held first.
    ZCL_TRY(HoldValue(state, object));
    Operand value;
    ZCL_TRY(Accept(state, Token::Assign) ? p_expression(state, setter->arguments.front(), value)
                                         : p_combined_property(state, getter, object, value));
    return Report(state, name, cg_call_method(state, *setter, object, std::move(value)));
}

ZILError UseMember(ZCLState& state, const ZCLVar& member, Operand& object) {
    ZCL_TRY(HoldInRegister(state, object));
    // The operand is built from a copy of the member, so changing the place leaves the declaration
    // in the class untouched.
    EnterContainer(object, Operand(member));
    return 0;
}

ZILError cg_bound_method(ZCLState& state, const std::string& name, Operand& object) {
    FunctionReference reference;
    // The last resort of p_member_access, for a name that is neither a property nor a field and
    // has no "(" behind it. An error from this lookup is reported there with the name.
    ZCL_TRY(GetFunctionReference(state, state.classes[object.type.id], name, kReferToMethod, reference));
    Operand delegate;
    ZCL_TRY(cg_new_delegate(state, reference, &object, delegate));
    object = std::move(delegate);
    return 0;
}

ZILError p_member_access(ZCLState& state, const ZCLVar* target, Operand& value) {
    std::string name;
    ZCL_TRY(Expect(state, Token::Dot));
    ZCL_TRY(ExpectName(state, name));
    while (Accept(state, Token::Scope)) {
        // In "a.B::c" the name B is first read like a member, and the "::" behind it makes it a
        // type. The loop allows several views in a row.
        ZCL_TRY(Report(state, name, ViewAs(state, name, value)));
        ZCL_TRY(ExpectName(state, name));
    }
    // Tested after the views, since a view can turn a var into an object of a known class.
    if (!IsClassOrInterface(state, value.type.id)) return EmitError(state, value.name, ZCL_ERR_Not_An_Object);
    const ZCLClass& owner = state.classes[value.type.id];
    if (!owner.has_body) return EmitError(state, name, ZCL_ERR_Class_Without_Body);
    if (owner.modifiers & kModifierNative) return EmitError(state, name, ZCL_ERR_Unimplemented_Native_Type);

    const ZCLVar* member = FindMember(owner, name);
    if (PeekId(state) == Token::LeftParen) {
        // For a field that can be called, this just selects the field. The "(" stays unread, and
        // the next round of p_postfix_chain makes the call through p_value_call.
        if (member && IsCallable(state, member->type.id)) return UseMember(state, *member, value);
        return p_method_call(state, name, target, value);
    }
    // A property wins over a field of the same name.
    if (FindGetter(owner, name) || FindSetter(owner, name)) return p_accessor_access(state, name, value);
    return member ? UseMember(state, *member, value) : Report(state, name, cg_bound_method(state, name, value));
}

}  // namespace

// Each suffix replaces value by its result, so the next one applies to that. The first token that
// is no suffix ends the chain unread and is left to the caller.
ZILError p_postfix_chain(ZCLState& state, const ZCLVar* target, Operand& value) {
    for (;;) {
        switch (PeekId(state)) {
            case Token::LeftBracket: ZCL_TRY(p_array_access(state, value)); break;
            case Token::LeftParen: ZCL_TRY(p_value_call(state, target, value)); break;
            case Token::Dot: ZCL_TRY(p_member_access(state, target, value)); break;
            default: return 0;
        }
    }
}

}  // namespace zarvel
