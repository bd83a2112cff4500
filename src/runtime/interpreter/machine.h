// One run of the interpreter, as its instructions see it: operands, checked access to values, and the ways to go on.
//
// An instruction starts with the program counter already behind it. It trusts neither its operand words nor the types
// of its values, and raises a fault by throwing NativeError before it has changed its destination. Anything that may
// run script code may also move the code and resize any array, so operands are decoded first and slots found last.
#pragma once

#include "builtins/array_object.h"
#include "runtime/calls.h"
#include "runtime/heap.h"
#include "runtime/interpreter/arithmetic.h"
#include "runtime/opcodes.h"

namespace zarvel::vm {

inline ZILHandle* Expect(ZILHandle* value, int type_id) {
    if (value->type != type_id) RaiseUnfit(value);
    return value;
}

template <class Number>
Number NumberIn(ZILHandle* value) {
    return ValueOf<Number>(Expect(value, kTypeOf<Number>));
}

// The words of one operand.
template <ZILOperandKind kKind>
struct Operand {
    int32_t first;
    int32_t second;  // of the kinds that have two words
};

using NumberOperand = Operand<ZILOperandKind::Number>;
using DataOperand = Operand<ZILOperandKind::Data>;
using TypeOperand = Operand<ZILOperandKind::Type>;
using BranchOperand = Operand<ZILOperandKind::Branch>;
using RegisterOperand = Operand<ZILOperandKind::Register>;
using MemberOperand = Operand<ZILOperandKind::Member>;
using ElementOperand = Operand<ZILOperandKind::Element>;
using StackOperand = Operand<ZILOperandKind::Stack>;
using RangeOperand = Operand<ZILOperandKind::Range>;

struct Machine {
    ZILState* const state;
    ZILContext* const first_context;  // the one the run began in
    int instruction_size = 0;
    bool finished = false;

    ZILContext* Context() const { return state->context; }
    int InstructionAddress() const { return Context()->program_counter - instruction_size; }

    ZILHandle*& Register(int number) const {
        if (number < 0 || number >= kRegisterCount) Raise(ZIL_VM_Invalid_Operand);
        return Context()->registers[number];
    }

    ZILHandle*& Slot(RegisterOperand operand) const { return Register(operand.first); }

    ZILHandle*& Slot(MemberOperand operand) const {
        const ZILHandle* object = Register(operand.first);
        if (!object->Is(kHandleScriptObject) || static_cast<size_t>(operand.second) >= MemberCount(object)) {
            RaiseUnfit(object);
        }
        return object->members[operand.second];
    }

    ZILHandle*& Slot(ElementOperand operand) const {
        ZILArray* array = Expect(Register(operand.first), type_array)->array;
        ZILHandle** slot = ZILArray_Slot(array, NumberIn<ZILLong>(Register(operand.second)));
        if (!slot) Raise(ZIL_VM_Invalid_Operand);
        return *slot;
    }

    ZILHandle*& Slot(StackOperand operand) const {
        if (operand.first < 0 || operand.first >= Context()->DataStackDepth() + kRegisterCount) {
            Raise(ZIL_VM_Invalid_Operand);
        }
        return Context()->top[operand.first];
    }

    ZILHandle* Value(auto operand) const { return Slot(operand); }

    ZILHandle* Value(DataOperand operand) const {
        if (static_cast<size_t>(operand.first) >= state->program.constants.size()) Raise(ZIL_VM_Invalid_Operand);
        return state->program.constants[operand.first];
    }

    ZILTypeInfo& Type(TypeOperand operand) const {
        if (!state->program.HasType(operand.first)) Raise(ZIL_VM_Invalid_Operand);
        return state->program.Type(operand.first);
    }

    ZILTypeInfo& Type(TypeOperand operand, ZILTypeFamily family) const {
        ZILTypeInfo& type = Type(operand);
        if (type.family != family) Raise(ZIL_VM_Type_Mismatch);
        return type;
    }

    // The type of a value that must be of the family.
    ZILTypeInfo& TypeOf(const ZILHandle* value, ZILTypeFamily family) const {
        ZILTypeInfo& type = state->program.Type(value->type);
        if (type.family != family) RaiseUnfit(value);
        return type;
    }

    // The destination takes over the caller's reference.
    void Store(auto destination, ZILHandle* value) const {
        ZILHandleRef owned(state, value);
        ZILHandle*& slot = Slot(destination);
        Replace(state, slot, owned.Detach());
    }

    void StoreFlag(RegisterOperand destination, bool flag) const { StoreInt(state, Slot(destination), flag ? 1 : 0); }

    // The handle in which the destination's value may be changed. A constant is first replaced by a copy.
    ZILHandle* Changeable(auto destination, int type_id) const {
        ZILHandle*& slot = Slot(destination);
        if (Expect(slot, type_id)->Is(kHandleConstant)) Replace(state, slot, Copied(state, slot));
        return slot;
    }

    void RequireOnStack(int count) const {
        if (count < 0 || count > Context()->DataStackDepth()) Raise(ZIL_VM_Invalid_Operand);
    }

    // With the stack's reference.
    ZILHandle* Pop() const { return *Context()->top++; }

    void Jump(int64_t address) const {
        RequireAddress(address);
        Context()->program_counter = static_cast<int32_t>(address);
    }

    void Branch(BranchOperand offset) const { Jump(int64_t{InstructionAddress()} + offset.first); }

    void CallScript(int address) const {
        RequireAddress(address);
        PushReturnAddress(Context(), Context()->program_counter);
        Context()->program_counter = address;
    }

    void CallNative(auto action) const {
        if (Context()->call_top == Context()->call_stack) Raise(ZIL_VM_Stack_Overflow);
        RaiseIfError(CallOnRecord(state, InstructionAddress(), action));
    }

private:
    void RequireAddress(int64_t address) const {
        if (address < 0 || address >= state->program.CodeSize()) Raise(ZIL_VM_Invalid_Code_Address);
    }
};

}  // namespace zarvel::vm
