// The steps that compute.

#include <tuple>

#include "runtime/steps/cursor.h"

namespace zarvel::vm {
namespace {

// In the order of Operation.
using Operators = std::tuple<operators::Plus, operators::Minus, operators::Times, operators::Quotient,
                             operators::Remainder, operators::BitAnd, operators::BitOr, operators::BitXor,
                             operators::ShiftLeft, operators::ShiftRight, operators::ShiftRightSigned,
                             operators::Negate, operators::Complement, operators::ToFloat, operators::ToInt>;

// Picks by position, so the operation whose value is 3 gets Quotient. An operation inserted in the
// enumeration but not at the same place in the tuple would shift all that follow to the wrong
// operator.
template <Operation kOperation>
using OperatorOf = std::tuple_element_t<static_cast<size_t>(kOperation), Operators>;

template <Operation... kMore>
using ArithmeticOr =
    OneOf<Operation::Add, Operation::Subtract, Operation::Multiply, Operation::Divide, Operation::Remainder, kMore...>;

// Turns values known only at run time into template arguments. Integers also have the bitwise
// operations and shifts, floats only the five of arithmetic; any type other than type_int is taken
// for a float.
template <template <auto...> class Body>
StepHandler SelectBinary(int type, Operation operation, auto... operands) {
    using enum Operation;
    using OnInts = ArithmeticOr<And, Or, Xor, ShiftLeft, ShiftRight, ShiftRightSigned>;
    return type == type_int ? Select<Body, type_int>::By(OnInts{operation}, operands...)
                            : Select<Body, type_float>::By(ArithmeticOr<>{operation}, operands...);
}

template <auto kType, auto kSource>
struct Load {
    static ZILError Run(Cursor c) {
        NumberOfType<kType> value;
        // The value is used only if the read succeeded; otherwise it was perhaps never set.
        return c.Read<kSource>(c.step->first, value) ? c.NextWith(value) : c.Leave();
    }
};

template <auto kType, auto kOperation>
struct Unary {
    static ZILError Run(Cursor c) {
        return c.NextWith(OperatorOf<kOperation>::Apply(ValueOf<NumberOfType<kType>>(&c)));
    }
};

template <auto kType, auto kOperation, auto kLeft, auto kRight>
struct Binary {
    static ZILError Run(Cursor c) {
        NumberOfType<kType> left, right;
        // The left operand is read first, and the right one only if that worked.
        if (!c.Read<kLeft>(c.step->first, left) || !c.Read<kRight>(c.step->second, right)) return c.Leave();
        // Tested before the operator is applied, for floats as well as integers: 7 divided by 0
        // leaves the step with nothing computed. For operators that do not divide, the constant
        // makes the whole test go away.
        if (OperatorOf<kOperation>::kDivides && right == 0) return c.Leave();
        return c.NextWith(OperatorOf<kOperation>::Apply(left, right));
    }
};

template <auto kType, auto kRelation, auto kRight>
struct Compare {
    static ZILError Run(Cursor c) {
        NumberOfType<kType> right;
        if (!c.Read<kRight>(c.step->second, right)) return c.Leave();
        // The answer is an integer, 1 or 0, even where floats were compared.
        return c.NextWith<ZILLong>(Holds<kRelation>(ValueOf<NumberOfType<kType>>(&c), right));
    }
};

// Whether the slot holds a number of the type that can change in place by `right`, as the instruction would change it.
template <auto kType, auto kOperation, auto kDestination>
bool CanUpdate(ZILHandle** slot, NumberOfType<kType> right) {
    // Has to come first, as the next line follows the pointer.
    if (Cursor::IsMissing<kDestination>(slot)) return false;
    // A constant's handle must not be written to, even if its type fits.
    if ((*slot)->type != kType || (*slot)->Is(kHandleConstant)) return false;
    return !(OperatorOf<kOperation>::kDivides && right == 0);
}

// Changes the number in place.
template <auto kType, auto kOperation>
void ApplyUpdate(ZILHandle* slot, NumberOfType<kType> right) {
    // A reference into the handle, so the result is seen through every slot that points to the
    // same one.
    auto& left = ValueOf<NumberOfType<kType>>(slot);
    left = OperatorOf<kOperation>::Apply(left, right);
}

template <auto kType, auto kOperation, auto kSource, auto kDestination>
struct Update {
    static ZILError Run(Cursor c) {
        NumberOfType<kType> right;
        ZILHandle** slot = c.Slot<kDestination>(c.step->second);
        // Every reason to leave is tested before the number is changed, so a step that leaves has
        // not applied half of its update.
        if (!c.Read<kSource>(c.step->first, right) || !CanUpdate<kType, kOperation, kDestination>(slot, right))
            return c.Leave();
        ApplyUpdate<kType, kOperation>(*slot, right);
        return c.Done();
    }
};

// A temporary that holds an object or a string gets the number for real, as OweNumber would give it, unless that would
// destroy what it held visibly. Then the update follows.
template <auto kType, auto kOperation, auto kDestination>
[[gnu::noinline, gnu::cold]] ZILError UpdateSettling(Step* step, ZILHandle** top, ZILHandle** registers,
                                                     ZILState* state, ZILHandle** located, ZILLong int_value,
                                                     ZILFloat float_value) {
    using Number = NumberOfType<kType>;
    // Put together again from its parts, as UpdateOwing passes them separately. UpdateOwing has
    // also tested the destination with CanUpdate already, which is why the slot is used here
    // without a test.
    Cursor c{step, top, registers, state, located, int_value, float_value};
    const Number right = ValueOf<Number>(&c);
    ZILHandle** temporary = registers + step->first.index;
    // Both tests come before any change. The free handle is made sure of here because TakeFree
    // below is not checked.
    if (!state->handles.HasFree() || c.WouldDestroyVisibly<Via::Temporary>(temporary, nullptr)) return c.Leave();
    ApplyUpdate<kType, kOperation>(*c.Slot<kDestination>(step->second), right);
    ZILHandle* handle = state->handles.TakeFree(kType);
    // The temporary gets the operand and not the sum: with 10 in the slot and 3 in the
    // accumulator, the slot becomes 13 and the temporary holds 3.
    ValueOf<Number>(handle) = right;
    // Recorded under the temporary's own index, so that the handle just taken is the one kept for
    // what this register is owed.
    state->step_owed[static_cast<size_t>(step->first.index)] = handle;
    return c.DonePutting<Via::Temporary>(temporary, handle);
}

// Update by the accumulator, which the temporary in first.index is then owed as a number of its own (see OweNumber).
template <auto kType, auto kOperation, auto kDestination, auto kIsPlain>
struct UpdateOwing {
    static ZILError Run(Cursor c) {
        using Number = NumberOfType<kType>;
        const Number right = ValueOf<Number>(&c);
        ZILHandle** slot = c.Slot<kDestination>(c.step->second);
        if (!CanUpdate<kType, kOperation, kDestination>(slot, right)) return c.Leave();
        const int32_t number = c.step->first.index;
        // kIsPlain stands for the knowledge that the temporary holds nothing with a payload, and
        // saves the test at run time. Passing true for a temporary that may hold an object or a
        // string would skip the settling.
        if (!kIsPlain && c.registers[number]->HasPayload()) [[unlikely]] {
            return UpdateSettling<kType, kOperation, kDestination>(c.step, c.top, c.registers, c.state, c.located,
                                                                   c.int_value, c.float_value);
        }
        OweNumberTo(c.state, number, right);
        ApplyUpdate<kType, kOperation>(*slot, right);
        return c.Done();
    }
};

template <auto kType>
struct HoldNumber {
    static ZILError Run(Cursor c) {
        using Number = NumberOfType<kType>;
        // Written into the step at `target`, which here names the step that will use the number
        // and not a place to jump to. Each run replaces the number of the one before.
        ValueOf<Number>(&c.step->target->immediate) = ValueOf<Number>(&c);
        return c.Next();
    }
};

}  // namespace

StepHandler LoadStep(int type, Via source) { return Select<Load>::By(AnyType{type}, AnySource{source}); }

StepHandler UnaryStep(int type, Operation operation) {
    using enum Operation;
    // The two types have different sets: only integers have a complement, and each type converts
    // only to the other.
    return type == type_int ? Select<Unary, type_int>::By(OneOf<Negate, Complement, ToFloat>{operation})
                            : Select<Unary, type_float>::By(OneOf<Negate, ToInt>{operation});
}

StepHandler BinaryStep(int type, Operation operation, Via left, Via right) {
    return SelectBinary<Binary>(type, operation, AnyLeft{left}, AnySource{right});
}

StepHandler CompareStep(int type, Relation relation, Via right) {
    return Select<Compare>::By(AnyType{type}, AnyRelation{relation}, AnySource{right});
}

StepHandler UpdateStep(int type, Operation operation, Via source, Via destination) {
    using Source = OneOf<Via::Accumulator, Via::Immediate, Via::Stack>;
    // The operand comes from one of three places only, fewer than the sources that LoadStep and
    // BinaryStep take.
    return SelectBinary<Update>(type, operation, Source{source}, AnySlot{destination});
}

StepHandler UpdateOwingStep(int type, Operation operation, Via destination, bool is_plain) {
    // The flag becomes a template argument too, so plain and other temporaries get separate
    // handlers.
    return SelectBinary<UpdateOwing>(type, operation, AnySlot{destination}, OneOf<false, true>{is_plain});
}

StepHandler HoldNumberStep(int type) { return Select<HoldNumber>::By(AnyType{type}); }

}  // namespace zarvel::vm
