/*
 * Converts an operand in place to the type of a destination, by folding a literal, emitting an
 * instruction, changing the static type or calling a convertor or constructor. cg_convert_var
 * makes the choice and tries the cheap ways first: matching types, then numbers, then related
 * classes, and calls last. The result of a convertor goes through the same choice again. Typeless
 * values can be checked only at run time, and mostly only when the option use_rtchk is on.
 */
#include "compiler/codegen/conversions.h"

#include "compiler/codegen/calls.h"
#include "compiler/codegen/emit.h"
#include "compiler/codegen/moves.h"
#include "compiler/model/compatibility.h"

namespace zarvel {
namespace {

ZILError cg_convert_number(ZCLState& state, ZILOpcode instruction, Operand& operand, int type_id) {
    // This is read first because cg_derive replaces the operand, and the converted value must stay
    // as constant as its source.
    const bool is_constant = IsImmutable(operand);
    ZCL_TRY(cg_derive(state, instruction, operand, type_id));
    operand.type.is_const = is_constant;
    return 0;
}

ZILError cg_cvf_var(ZCLState& state, Operand& operand) {
    if (operand.mode != kModeLiteral) return cg_convert_number(state, kOpCvf, operand, type_float);
    operand = FloatLiteral(operand.literal.float_value);
    return 0;
}

ZILError cg_cvl_var(ZCLState& state, Operand& operand) {
    // The warning is given for literals too, even for one without a fraction such as 2.0.
    EmitWarning(state, ZCL_WARN_Float_To_Int);
    const ZILFloat value = operand.literal.float_value;
    const bool fits = operand.mode == kModeLiteral && value >= INT32_MIN && value <= INT32_MAX;
    if (!fits) return cg_convert_number(state, kOpCvl, operand, type_int);
    // The cast drops the fraction, so 2.75 becomes 2 and -2.75 becomes -2, and no instruction is
    // emitted.
    operand = IntLiteral(static_cast<ZILLong>(value));
    return 0;
}

// The operand is kept until its ownership and constness have been copied to the text, and is
// replaced only at the end.
ZILError cg_dcvt_var(ZCLState& state, Operand& operand) {
    EmitWarning(state, ZCL_WARN_Dynamic_String_Conversion);
    ZCL_TRY(cg_to_register(state, operand));
    Operand text;
    ZCL_TRY(MakeResultTemp(state, operand, ZCLType::Of(type_string), text));
    ZCL_TRY(cg_emit(state, kOpDcvt, {type_string, operand, text}));
    // A string comes through as it is, so it is as shared and as constant as before.
    text.own_value = operand.own_value;
    text.type.is_const = IsConstVar(operand);
    operand = std::move(text);
    return 0;
}

// Without the option no code is emitted, and the new type is simply taken on trust.
ZILError cg_assign_type(ZCLState& state, Operand& operand, const ZCLType& type) {
    if (state.CurrentOptions().use_rtchk) ZCL_TRY(cg_rtchk(state, operand, type.id));
    SetTypeOf(operand, type);
    return 0;
}

ZILError cg_convertor_call(ZCLState& state, Operand& operand, const ZCLFunc& convertor, const ZCLVar& destination) {
    ZCL_TRY(cg_call_method(state, convertor, operand));
    // Its result may be typeless.
    return cg_convert_var(state, operand, destination);
}

ZILError cg_ctor_convert(ZCLState& state, Operand& operand, const ZCLFunc& constructor) {
    ZCL_TRY(cg_save_this(state));
    // The operand is moved from here and holds nothing of use until cg_construct gives it the new
    // object.
    ZCL_TRY(cg_push_var(state, std::move(operand), constructor.arguments.front().type));
    return cg_construct(state, constructor, operand);
}

}  // namespace

ZILError cg_convert_var(ZCLState& state, Operand& operand, const ZCLVar& destination) {
    ZCL_TRY(CheckReadable(operand));
    const ZCLType& type = destination.type;
    // A typeless operand also counts as a match, so a match alone does not end the work. An int
    // for an int returns at once, a typeless value for a string is converted by an instruction,
    // and one for another type is retyped, with a check if the option is on.
    if (TypeMatch(state, destination, operand)) {
        if (!operand.type.IsTypeless() || type.IsTypeless()) return 0;
        if (type.id == type_string) return cg_dcvt_var(state, operand);
        if (state.CurrentOptions().use_rtchk) EmitWarning(state, ZCL_WARN_Conversion_From_Typeless);
        return cg_assign_type(state, operand, type);
    }
    // Equal types have returned above, so the two numbers differ here: a float destination means
    // an int operand, and the other way round.
    if (type.IsNumber() && operand.type.IsNumber()) {
        return type.id == type_float ? cg_cvf_var(state, operand) : cg_cvl_var(state, operand);
    }

    const Conversion conversion = Compatible(state, destination, operand);
    if (conversion == Conversion::None) return ZCL_ERR_Incompatible_Type;
    if (conversion == Conversion::NeedsCast && !destination.cast) return ZCL_ERR_Conversion_Requires_Cast;
    // Related types need no new value, only another static type. This comes after the cast test,
    // so a conversion that needs a cast cannot slip through.
    if (Implements(state, type.id, operand.type.id)) return cg_assign_type(state, operand, type);
    if (const ZCLFunc* convertor = FindConvertor(state, operand, destination)) {
        return cg_convertor_call(state, operand, *convertor, destination);
    }
    // A constructor is the only way left. This relies on Compatible answering None whenever there
    // is no relation, convertor or constructor.
    return cg_ctor_convert(state, operand, *FindCtorConversion(state, operand, destination));
}

ZILError cg_convert_var(ZCLState& state, Operand& operand, int type_id) {
    ZCLVar destination;
    destination.type = ZCLType::Of(type_id);
    return cg_convert_var(state, operand, destination);
}

// Unlike cg_convert_var, this warns about a typeless operand whether or not run-time checks are
// on, and for a string it changes only the static type.
ZILError cg_retype_var(ZCLState& state, Operand& operand, int type_id) {
    if (!operand.type.IsTypeless()) return cg_convert_var(state, operand, type_id);
    EmitWarning(state, ZCL_WARN_Conversion_From_Typeless);
    return cg_assign_type(state, operand, ZCLType::Of(type_id));
}

ZILError cg_rtchk(ZCLState& state, Operand& operand, int type_id) {
    if (type_id == type_var) return ZCL_FATAL(state, "dstType is 'var'");
    if (!state.classes.Get(type_id)) return ZCL_FATAL(state, "dstType is not valid");
    if (TypeFamily(state, type_id) == kFamilyInterface) return 0;
    // The instruction has no form for a literal, so one is loaded into a register first.
    ZCL_TRY(operand.mode == kModeLiteral ? cg_to_register(state, operand) : CheckReadable(operand));
    return cg_emit(state, kOpRtchk, {type_id, operand});
}

// A constant operand retyped from one class to another is thus still constant, whatever the new
// type says.
void SetTypeOf(ZCLVar& var, const ZCLType& type) {
    const ZCLType old = std::exchange(var.type, type);
    var.type.is_const = old.is_const;
    var.type.is_weak = old.is_weak;
}

}  // namespace zarvel
