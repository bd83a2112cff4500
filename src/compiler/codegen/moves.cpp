/*
 * Generates the code that brings values into registers, variables and stack slots, and decides for
 * an assignment whether the value is shared, copied or weakly referenced. Assignments to variables
 * and to new slots both go through PrepareMove, which checks, converts and chooses the
 * instruction; cg_transfer then emits it, or nothing when source and destination are one place.
 * Loads take a temporary instead and replace the operand by it. Operands are rewritten on the way,
 * so a caller goes on with the operand it passed, not with an earlier copy.
 */
#include "compiler/codegen/moves.h"

#include "compiler/codegen/calls.h"
#include "compiler/codegen/conversions.h"
#include "compiler/codegen/emit.h"
#include "compiler/model/compatibility.h"
#include "compiler/model/lookup.h"

namespace zarvel {
namespace {

// Null and a copied int zero in a register have instructions that need no entry in the function's
// literals. Other literals get one.
ZILError cg_load_literal(ZCLState& state, ZCLLiteral literal, bool copy, const ZCLVar& destination) {
    if (literal.type == type_null) return cg_emit(state, kOpMoveh, {kNullConstant, destination});
    if (copy && literal.type == type_int && literal.int_value == 0 && destination.mode == kModeRegister) {
        return cg_emit(state, kOpLdz, {destination});
    }
    // Taken before the instruction is emitted, when one past the current position is its first
    // operand, the 0 below.
    literal.position = CodePosition(state) + 1;
    CodeFunc(state).literals.push_back(std::move(literal));
    return cg_emit(state, copy ? kOpCopyh : kOpMoveh, {0, destination});
}

// The member counts for members and elements alone, whose place is named by two parts.
bool SamePlace(const ZCLVar& a, const ZCLVar& b) {
    const bool has_member = a.mode == kModeMember || a.mode == kModeElement;
    return a.mode == b.mode && a.index == b.index && (!has_member || a.member == b.member);
}

// The instruction is a move, a copy or a wref; a literal is never the source of the last.
ZILError cg_transfer(ZCLState& state, ZILOpcode instruction, const Operand& source, const ZCLVar& destination) {
    if (instruction == kOpCopy && !IsCopyable(state, source.type.id)) return ZCL_ERR_No_Copy_Constructor;
    if (source.mode == kModeLiteral) return cg_load_literal(state, source.literal, instruction == kOpCopy, destination);
    // Only a plain move may be dropped. A copy onto its own place still matters, because it
    // replaces a shared value by one of its own.
    if (instruction == kOpMove && SamePlace(source, destination)) return 0;
    return cg_emit(state, instruction, {source, destination});
}

ZILError cg_load(ZCLState& state, ZILOpcode instruction, Operand& operand) {
    ZCL_TRY(CheckReadable(operand));
    Operand temporary;
    ZCL_TRY(MakeResultTemp(state, operand, operand.type, temporary));
    ZCL_TRY(cg_transfer(state, instruction, operand, temporary));
    temporary.name = operand.name;
    // MakeResultTemp marks its register as holding an own value, which is untrue after a plain
    // move of a shared one. Without this line a later change to the temporary would be made
    // without a copy and reach the variable too.
    temporary.own_value = operand.own_value || instruction == kOpCopy;
    temporary.const_container = operand.const_container;
    operand = std::move(temporary);
    return 0;
}

// Speaks at the first assignment only. A temporary put into a weak variable has no other owner to
// keep it alive.
void WarnOfWeakReferences(ZCLState& state, const Operand& source, const Operand& destination) {
    if (destination.initialized) return;
    if (destination.type.is_weak) {
        if (source.own_value) EmitWarning(state, ZCL_WARN_Temporary_To_Weak);
    } else if (source.type.is_weak) {
        EmitWarning(state, ZCL_WARN_Reference_From_Weak);
    }
}

// Decides for other types as well: they are copied unless the destination is a reference. For
// numbers, storing a variable in another int copies it, while a constant int initialised with 5
// may share the literal.
bool NeedsOwnNumber(const Operand& source, const ZCLType& destination) {
    if (source.own_value) return false;
    if (!source.type.IsNumber()) return !destination.is_reference;
    // An element declared as a number may be a row of its array.
    if (destination.IsArray()) return false;
    return !(destination.is_const && IsImmutable(source));
}

// Converts the source and chooses the instruction that assigns it.
ZILError PrepareMove(ZCLState& state, Operand& source, const Operand& destination, ZILOpcode& instruction) {
    const ZCLType& type = destination.type;
    ZCL_TRY(CheckReadable(source));
    ZCL_TRY(CheckWritable(destination));
    instruction = kOpMove;
    // Null is accepted for every destination without conversion, and a destination that is not a
    // reference merely draws a warning.
    if (IsNull(source)) {
        if (!type.is_reference) EmitWarning(state, "null", ZCL_WARN_Null_To_Value);
        return 0;
    }

    // Through a changeable reference the holder expects to reach the original. If a conversion is
    // needed, the reference may end up on a new value, hence the warning; it has to come before
    // cg_convert_var, which replaces the source.
    const bool allows_change = type.is_reference && !type.is_const;
    if (allows_change && source.assignable && !TypeMatch(state, destination, source) &&
        !Implements(state, type.id, source.type.id)) {
        EmitWarning(state, ZCL_WARN_Conversion_To_Non_Const);
    }
    ZCL_TRY(cg_convert_var(state, source, destination));
    WarnOfWeakReferences(state, source, destination);

    // The constant is protected by a copy. A weak reference cannot take that way out, as nothing
    // would keep the copy alive.
    if (allows_change && IsConstVar(source)) {
        if (type.is_weak) return ZCL_ERR_Expression_Is_Constant;
        EmitWarning(state, ZCL_WARN_Constant_To_Reference);
        instruction = kOpCopy;
    } else if (type.is_weak && !source.type.is_weak && source.mode != kModeLiteral) {
        instruction = kOpWref;
    } else if (NeedsOwnNumber(source, type)) {
        instruction = kOpCopy;
    }
    return 0;
}

// The class and its constructor are checked first, so a class that cannot be made by default fails
// before any code is emitted.
ZILError cg_default_object(ZCLState& state, int type_id, Operand& object) {
    const ZCLClass& type = state.classes[type_id];
    ZCL_TRY(CheckUsableClass(type));
    const ZCLFunc* constructor = FindDefaultCtor(type);
    if (!constructor) return ZCL_ERR_No_Default_Constructor;
    if (constructor->is_explicit) return ZCL_ERR_Class_Requires_Initialization;
    ZCL_TRY(cg_save_this(state));
    return cg_construct(state, *constructor, object);
}

}  // namespace

// Initialisation is tested for registers and stack slots alone; members and elements pass.
ZILError CheckReadable(const Operand& operand) {
    if (operand.mode == kModeNone) return ZCL_ERR_Incompatible_Type;
    const bool is_local = operand.mode == kModeRegister || operand.mode == kModeStack;
    return is_local && !operand.initialized ? ZCL_ERR_Variable_Not_Initialized : 0;
}

// The first assignment to a constant is its initialisation and is allowed; later ones are refused.
ZILError CheckWritable(const Operand& operand) {
    return operand.initialized && IsConstVar(operand) ? ZCL_ERR_LValue_Is_Constant : 0;
}

ZILError cg_to_register(ZCLState& state, Operand& operand) {
    return operand.mode == kModeRegister ? CheckReadable(operand) : cg_load(state, kOpMove, operand);
}

// A local's register or r1 is not a temporary, so its value is moved to one. It may still be
// shared afterwards; cg_own_copy is for values about to be changed.
ZILError cg_to_temporary(ZCLState& state, Operand& operand) {
    return IsTempRegister(operand) ? 0 : cg_load(state, kOpMove, operand);
}

// An own value is at most moved, such as a number returned in r1. A shared value is copied even if
// it is already in a temporary: one in r5 is copied from r5 to r5.
ZILError cg_own_copy(ZCLState& state, Operand& operand) {
    return operand.own_value ? cg_to_temporary(state, operand) : cg_load(state, kOpCopy, operand);
}

// Afterwards the operand still names its registers but no longer holds them, so the next
// instruction must read it before another temporary is taken. An element with its parts in r3 and
// r4 frees both, and the result lands in r3.
ZILError MakeResultTemp(ZCLState& state, Operand& operand, const ZCLType& type, Operand& result) {
    operand.base = {};
    operand.subscript = {};
    // An instruction reads its operands before it writes its result, so a register just released will do.
    if (!IsResult(operand) && operand.mode == kModeRegister && !state.machine.registers[operand.index]) {
        result = RegisterOperand(operand.index, type);
        result.base = Temporary(state.machine, operand.index);
        result.own_value = true;
        return 0;
    }
    return MakeTempVar(state, type, result);
}

// A temporary in r5 is read and overwritten in place; a local in r5 gets a separate result, so the
// variable keeps its value.
ZILError cg_derive(ZCLState& state, ZILOpcode family, Operand& operand, int result_type) {
    ZCL_TRY(cg_to_register(state, operand));
    Operand result;
    ZCL_TRY(MakeResultTemp(state, operand, ZCLType::Of(result_type), result));
    ZCL_TRY(cg_emit(state, family, {operand, result}));
    operand = std::move(result);
    return 0;
}

// Leaves the destination's initialised flag as it was, unlike cg_move_var.
ZILError cg_share(ZCLState& state, const Operand& source, const ZCLVar& destination) {
    ZCL_TRY(CheckReadable(source));
    return cg_transfer(state, kOpMove, source, destination);
}

ZILError cg_move_var(ZCLState& state, Operand source, Operand& destination) {
    ZILOpcode instruction = kOpMove;
    ZCL_TRY(PrepareMove(state, source, destination, instruction));
    ZCL_TRY(cg_transfer(state, instruction, source, destination));
    // Set after the code is emitted, so a failed assignment leaves the variable uninitialised. The
    // operand is a copy, so the record behind it must be told as well.
    destination.initialized = true;
    if (destination.variable) destination.variable->initialized = true;
    return 0;
}

ZILError cg_push_var(ZCLState& state, Operand source, const ZCLType& type) {
    // The present depth is the index the new slot will have.
    const Operand slot = StackSlot(SimStackSize(state), type);
    ZILOpcode instruction = kOpMove;
    ZCL_TRY(PrepareMove(state, source, slot, instruction));
    if (instruction == kOpMove && source.mode != kModeLiteral) {
        ZCL_TRY(cg_emit(state, kOpPush, {source}));
        return SimStackReserve(state, 1);
    }
    // The slot enters the model before the transfer, because a source on the stack is now one step
    // further from the top.
    cg_push_n(state, 1);
    ZCL_TRY(SimStackReserve(state, 1));
    return cg_transfer(state, instruction, source, slot);
}

Operand StackSlot(int slot, const ZCLType& type) {
    Operand operand;
    operand.type = type;
    operand.mode = kModeStack;
    operand.index = slot;
    return operand;
}

ZILError cg_init_var(ZCLState& state, Operand& variable) {
    if (variable.type.is_const) return ZCL_ERR_Constant_Requires_Initialization;
    Operand value;
    switch (variable.type.id) {
        case type_int: value = IntLiteral(0); break;
        case type_float: value = FloatLiteral(0); break;
        case type_var: value = NullLiteral(); break;
        case type_string:
            value = StringLiteral("");
            // An own copy can be moved into the variable as it is; the bare literal would count as
            // a constant and draw a warning when the variable is a reference.
            ZCL_TRY(cg_own_copy(state, value));
            break;
        case type_array: ZCL_TRY(cg_alloca_var(state, variable.type.element, 0, value)); break;
        default: ZCL_TRY(cg_default_object(state, variable.type.id, value));
    }
    return cg_move_var(state, std::move(value), variable);
}

}  // namespace zarvel
