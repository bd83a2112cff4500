// The instructions that move values, compute and branch. Each family of runtime/opcodes.h is one function or function
// object of the family's name, and an `auto` operand stands for all the kinds the family has in that place.
#pragma once

#include <functional>

#include "builtins/string_object.h"
#include "runtime/interpreter/machine.h"
#include "runtime/native_call.h"

namespace zarvel::vm::instructions {

// Control.

inline void Nop(Machine&) {}
inline void Brk(Machine&) { Raise(ZIL_VM_Break_Exception); }
inline void Bra(Machine& m, BranchOperand offset) { m.Branch(offset); }

void Tsteq(Machine& m, auto value, BranchOperand offset) {
    if (NumberIn<ZILLong>(m.Value(value)) == 0) m.Branch(offset);
}

void Tstne(Machine& m, auto value, BranchOperand offset) {
    if (NumberIn<ZILLong>(m.Value(value)) != 0) m.Branch(offset);
}

// Data movement.

void Move(Machine& m, auto source, auto destination) { m.Store(destination, AddRef(m.Value(source))); }
void Copy(Machine& m, auto source, auto destination) { m.Store(destination, Copied(m.state, m.Value(source))); }
void Wref(Machine& m, auto source, auto destination) { m.Store(destination, NewWeakHandle(m.state, m.Value(source))); }
void Moveh(Machine& m, DataOperand constant, auto destination) { Move(m, constant, destination); }
void Copyh(Machine& m, DataOperand constant, auto destination) { Copy(m, constant, destination); }
inline void Ldz(Machine& m, RegisterOperand destination) { StoreInt(m.state, m.Slot(destination), 0); }

// The data stack.

void Push(Machine& m, auto source) { zarvel::Push(m.state, m.Value(source)); }
inline void PushNull(Machine& m) { zarvel::Push(m.state, m.state->null_handle); }

inline void Pushm(Machine& m, NumberOperand count) {
    RequireRoom(m.Context(), count.first);
    for (int i = 0; i < count.first; ++i) PushNull(m);
}

inline void RequireRegisters(RangeOperand range) {
    if (range.first < 0 || range.second < 0 || range.second > kRegisterCount - range.first)
        Raise(ZIL_VM_Invalid_Operand);
}

inline void Pushr(Machine& m, RangeOperand range) {
    RequireRegisters(range);
    RequireRoom(m.Context(), range.second);
    for (int i = 0; i < range.second; ++i) zarvel::Push(m.state, m.Register(range.first + i));
}

// A stack operand counts from the top as it is before the pop.
void Pop(Machine& m, auto destination) {
    m.RequireOnStack(1);
    Move(m, StackOperand{}, destination);
    Release(m.state, m.Pop());
}

inline void Popm(Machine& m, NumberOperand count) {
    m.RequireOnStack(std::max(count.first, 0));
    for (int i = 0; i < count.first; ++i) Release(m.state, m.Pop());
}

inline void PopDiscard(Machine& m) { Popm(m, {1, 0}); }

inline void Popr(Machine& m, RangeOperand range) {
    RequireRegisters(range);
    m.RequireOnStack(range.second);
    for (int i = range.second - 1; i >= 0; --i) Replace(m.state, m.Register(range.first + i), m.Pop());
}

// Arithmetic, in place.

// Stands for the kind of number in the generic instructions, which take it from their first operand.
struct AnyNumber {};

// Calls the action with the number the value holds.
template <class Number>
void WithNumber(ZILHandle* value, auto action) {
    if constexpr (!std::is_same_v<Number, AnyNumber>) {
        action(NumberIn<Number>(value));
    } else if (value->type == type_int) {
        action(value->int_value);
    } else if (value->type == type_float) {
        action(value->float_value);
    } else {
        Raise(value->IsNull() ? ZIL_VM_Null_Reference : ZIL_VM_Unsupported_Type);
    }
}

template <class Operator, class Kind>
struct Binary {
    void operator()(Machine& m, auto source, auto destination) const {
        WithNumber<Kind>(m.Value(source), [&]<class Number>(Number right) {
            if (Operator::kDivides && right == 0) Raise(ZIL_VM_Division_By_Zero);
            Number& left = ValueOf<Number>(m.Changeable(destination, kTypeOf<Number>));
            left = Operator::Apply(left, right);
        });
    }
};

template <class Operator, class Kind>
struct Unary {
    void operator()(Machine& m, auto operand) const {
        WithNumber<Kind>(m.Value(operand), [&]<class Number>(Number value) {
            ValueOf<Number>(m.Changeable(operand, kTypeOf<Number>)) = Operator::Apply(value);
        });
    }
};

template <class Relation, class Kind>
struct Comparison {
    void operator()(Machine& m, auto source, auto other, RegisterOperand result) const {
        WithNumber<Kind>(m.Value(source), [&]<class Number>(Number right) {
            m.StoreFlag(result, Relation{}(NumberIn<Number>(m.Value(other)), right));
        });
    }
};

// The generic family, the one on ints and the one on floats.
#define ZIL_NUMERIC_FAMILIES(name, shape, operation)      \
    inline constexpr shape<operation, AnyNumber> name{};  \
    inline constexpr shape<operation, ZILLong> name##l{}; \
    inline constexpr shape<operation, ZILFloat> name##f{};

ZIL_NUMERIC_FAMILIES(Add, Binary, operators::Plus)
ZIL_NUMERIC_FAMILIES(Sub, Binary, operators::Minus)
ZIL_NUMERIC_FAMILIES(Mul, Binary, operators::Times)
ZIL_NUMERIC_FAMILIES(Div, Binary, operators::Quotient)
ZIL_NUMERIC_FAMILIES(Mod, Binary, operators::Remainder)
ZIL_NUMERIC_FAMILIES(Inc, Unary, operators::Increment)
ZIL_NUMERIC_FAMILIES(Dec, Unary, operators::Decrement)
ZIL_NUMERIC_FAMILIES(Neg, Unary, operators::Negate)
ZIL_NUMERIC_FAMILIES(Cseq, Comparison, std::equal_to<>)
ZIL_NUMERIC_FAMILIES(Csne, Comparison, std::not_equal_to<>)
ZIL_NUMERIC_FAMILIES(Csgt, Comparison, std::greater<>)
ZIL_NUMERIC_FAMILIES(Csge, Comparison, std::greater_equal<>)
ZIL_NUMERIC_FAMILIES(Cslt, Comparison, std::less<>)
ZIL_NUMERIC_FAMILIES(Csle, Comparison, std::less_equal<>)
#undef ZIL_NUMERIC_FAMILIES

inline constexpr Binary<operators::BitAnd, ZILLong> And{};
inline constexpr Binary<operators::BitOr, ZILLong> Or{};
inline constexpr Binary<operators::BitXor, ZILLong> Xor{};
inline constexpr Binary<operators::ShiftLeft, ZILLong> Asl{};
inline constexpr Binary<operators::ShiftLeft, ZILLong> Lsl{};
inline constexpr Binary<operators::ShiftRightSigned, ZILLong> Asr{};
inline constexpr Binary<operators::ShiftRight, ZILLong> Lsr{};
inline constexpr Unary<operators::Complement, ZILLong> Not{};
inline constexpr Unary<operators::LogicalNot, ZILLong> Unot{};

inline void Cvf(Machine& m, RegisterOperand source, RegisterOperand destination) {
    StoreFloat(m.state, m.Slot(destination), NumberIn<ZILLong>(m.Value(source)));
}

inline void Cvl(Machine& m, RegisterOperand source, RegisterOperand destination) {
    StoreInt(m.state, m.Slot(destination), operators::ToInt::Apply(NumberIn<ZILFloat>(m.Value(source))));
}

// Questions about any value.

inline void Cmpref(Machine& m, RegisterOperand first, RegisterOperand second, RegisterOperand result) {
    const ZILHandle* a = m.Value(first);
    const ZILHandle* b = m.Value(second);
    m.StoreFlag(result, a == b || (a->IsNull() && b->IsNull()));
}

inline void Snul(Machine& m, RegisterOperand source, RegisterOperand result) {
    m.StoreFlag(result, m.Value(source)->IsNull());
}

inline void Snnul(Machine& m, RegisterOperand source, RegisterOperand result) {
    m.StoreFlag(result, !m.Value(source)->IsNull());
}

inline void Type(Machine& m, RegisterOperand source, RegisterOperand result) {
    StoreInt(m.state, m.Slot(result), m.Value(source)->type);
}

inline void Size(Machine& m, RegisterOperand source, RegisterOperand result) {
    const ZILHandle* value = m.Value(source);
    if (value->IsNull()) Raise(ZIL_VM_Null_Reference);
    if (value->type != type_string && value->type != type_array) Raise(ZIL_VM_Unsupported_Type);
    StoreInt(m.state, m.Slot(result), value->type == type_string ? value->string->length : value->array->length);
}

// Strings and arrays.

bool HoldSameText(Machine& m, auto first, auto second) {
    const ZILString* text = Expect(m.Value(first), type_string)->string;
    return ZILString_Equal(text, Expect(m.Value(second), type_string)->string);
}

void Streq(Machine& m, auto a, auto b, RegisterOperand result) { m.StoreFlag(result, HoldSameText(m, a, b)); }
void Strne(Machine& m, auto a, auto b, RegisterOperand result) { m.StoreFlag(result, !HoldSameText(m, a, b)); }

void Stradd(Machine& m, auto source, auto destination) {
    const ZILString* text = Expect(m.Value(source), type_string)->string;
    ZILString_Append(text, m.Changeable(destination, type_string)->string);
}

void Arrmv(Machine& m, auto source, auto destination) {
    ZILHandle* value = m.Value(source);
    ZILArray_ArrMove(m.Changeable(destination, type_array)->array, value);
}

// Copy constructors may run, and may drop either operand.
void Arrcp(Machine& m, auto source, auto destination) {
    const NativeScope scope(m.state);
    const ZILHandleRef value = ZILHandleRef::Share(m.state, m.Value(source));
    const ZILHandleRef array = ZILHandleRef::Share(m.state, m.Changeable(destination, type_array));
    ZILArray_ArrCopy(array->array, value.Get());
}

}  // namespace zarvel::vm::instructions
