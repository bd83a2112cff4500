// What the bodies of steps are written with, and how one is picked for operands known only at run time.
#pragma once

#include <type_traits>
#include <utility>

#include "runtime/heap.h"
#include "runtime/interpreter/arithmetic.h"
#include "runtime/steps/step.h"

namespace zarvel::vm {

// Destroys the handle that is passed in the place of `located`, then goes on at the step.
ZILError DestroyThenContinue(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state, ZILHandle** dead,
                             ZILLong, ZILFloat);

// What the step owes, but to the registers in `spared`, with the stack's top where the step has it. Answers the
// registers that got another handle.
uint32_t PayDebt(const Step* step, ZILHandle* const* top, ZILHandle** registers, ZILState* state, uint32_t spared);

inline uint32_t RegisterBits(int first, int count) {
    return static_cast<uint32_t>(((uint64_t{1} << count) - 1) << first);
}

// The registers in the bits are owed what they hold.
inline void OweWhatTheyHold(uint32_t bits, ZILHandle* const* registers, ZILState* state) {
    for (; bits != 0; bits &= bits - 1) {
        const int number = __builtin_ctz(bits);
        state->step_owed[static_cast<size_t>(number)] = registers[number];
    }
}

// The registers in the bits that hold an object, which they are owed and which is kept elsewhere, hold null instead,
// as the steps take an owed register to hold no object.
inline void HoldNullInstead(uint32_t bits, ZILHandle** registers, ZILState* state) {
    for (; bits != 0; bits &= bits - 1) {
        ZILHandle*& held = registers[__builtin_ctz(bits)];
        if (!held->HasPayload() || held->ref_count == 1) continue;
        --held->ref_count;
        held = AddRef(state->null_handle);
    }
}

// Once an object has died, which may have run a script that used state->step_owed: the steps go on owing the
// registers but those in `spared` what they were paid. Those in `paid` got the handle that an earlier step found, which
// where it is an object stays where that step found it.
inline void OweAgain(const Step* step, ZILHandle** registers, ZILState* state, uint32_t spared, uint32_t paid) {
    const uint32_t owing = step->shares & ~spared;
    OweWhatTheyHold(owing, registers, state);
    HoldNullInstead(owing & paid, registers, state);
}

// Whether destroying it runs nothing that could look at the registers or count handles, so that the steps may go on
// owing what they owe: a string, or a script object whose members that die with it are numbers and strings.
inline bool DiesUnseen(const ZILHandle* dead) {
    if (dead->type == type_string) return true;
    if (!dead->Is(kHandleScriptObject)) return false;
    for (const ZILHandle* member : Members(dead)) {
        if (member->HasPayload() && member->ref_count == 1 && member->type != type_string) return false;
    }
    return true;
}

// The temporary is owed a number of its own.
template <class Number>
void OweNumberTo(ZILState* state, int32_t temporary, Number value) {
    const auto number = static_cast<size_t>(temporary);
    state->step_owed[number] = nullptr;
    ZILState::OwedNumber& owed = state->step_owed_numbers[number];
    owed.type = kTypeOf<Number>;
    ValueOf<Number>(&owed) = value;
}

// Lets go of a handle that has no payload to destroy should this be its last reference.
inline void ReleaseNumber(ZILState* state, ZILHandle* handle) {
    if (--handle->ref_count == 0) state->handles.GiveBack(handle);
}

// Pays what the step owes, with the stack's top where the step found it, unless nothing can see the object die,
// destroys it and owes again.
void DestroyPaying(const Step* step, ZILHandle* const* top, ZILHandle** registers, ZILState* state, ZILHandle* dead,
                   uint32_t spared = 0);

// Finishes the `remaining` pops of a step once what an earlier one gave up, `dead`, has died. Each death is destroyed
// with the stack as the instruction leaves it by then, and after a debt to a register not yet popped into is paid. Into
// registers, the slots go to first.index and up, second.index of them, the top into the highest. Answers the top.
ZILHandle** DestroyWhilePopping(const Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state,
                                ZILHandle* dead, int remaining, bool into_registers);

// Destroys state->step_dead, which no script can see die, then goes on at the step with all it has computed.
ZILError DestroyQuietlyThenGoOn(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state,
                                ZILHandle** located, ZILLong int_value, ZILFloat float_value);

// Out of line, like the above, so that the usual case has the processor's registers to itself.
[[gnu::cold]] ZILError LeaveGroup(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state);

// How a body goes on at the step after its own: by that step's handler, or, where two steps run as one (see Pair), by
// running the next body itself, which then goes on as After says.
struct ByHandler {};
template <class Body, class After>
struct ByBody;
// The same, but where the body jumps, to the step whose handler runs Target, it runs Target itself (see Jumping).
template <class Target, class After>
struct JumpingTo;

template <class Then>
struct Onward {
    using Type = Then;
    using Target = void;
};

template <class Target_, class After>
struct Onward<JumpingTo<Target_, After>> {
    using Type = After;
    using Target = Target_;
};

// The hot state. It lives in the processor's registers, so its address must never leave a handler. A body ends by
// returning one of the ways to go on.
template <class Then = ByHandler>
struct BasicCursor {
    using After = typename Onward<Then>::Type;
    using JumpTarget = typename Onward<Then>::Target;

    Step* step;
    ZILHandle** top;
    ZILHandle** registers;
    ZILState* state;
    ZILHandle** located;
    ZILLong int_value;
    ZILFloat float_value;

    // Operands. Each answers null or false for anything but the usual case.

    template <Via kVia>
    ZILHandle** Slot(const Access& access) const {
        if constexpr (kVia == Via::Immediate) return &step->immediate.handle;
        if constexpr (kVia == Via::Register) return registers + access.index;
        if constexpr (kVia == Via::Stack) return top + access.index;
        if constexpr (kVia == Via::Member) return MemberSlot(registers[access.index], access.member);
        if constexpr (kVia == Via::Located) return located;
        if constexpr (kVia == Via::Pushed) return HasRoomFor(1) ? top - 1 : nullptr;
        if constexpr (kVia == Via::Temporary) return registers + access.index;
    }

    // Whether putting the value into a temporary would destroy what it held, which the interpreter is left to do.
    template <Via kVia>
    static bool WouldDestroy(ZILHandle* const* slot, const ZILHandle* value) {
        if constexpr (kVia != Via::Temporary) {
            return false;
        } else {
            return *slot != value && (*slot)->HasPayload() && (*slot)->ref_count == 1;
        }
    }

    // The same, but for a string that nothing watches, which is only memory. DonePutting destroys it at once.
    template <Via kVia>
    static bool WouldDestroyVisibly(ZILHandle* const* slot, const ZILHandle* value) {
        return WouldDestroy<kVia>(slot, value) && !DiesQuietly(*slot);
    }

    static bool DiesQuietly(const ZILHandle* handle) {
        return handle->type == type_string && !handle->Is(kHandleWatched) && !handle->Is(kHandleWeak);
    }

    // Spares the test for the ways that cannot fail.
    template <Via kVia>
    static bool IsMissing(ZILHandle** slot) {
        return (kVia == Via::Member || kVia == Via::Pushed) && !slot;
    }

    static ZILHandle** MemberSlot(const ZILHandle* object, int32_t member) {
        if (!object->Is(kHandleScriptObject) || static_cast<size_t>(member) >= MemberCount(object)) return nullptr;
        ZILHandle** slot = object->members + member;
        if (!slot) __builtin_unreachable();
        return slot;
    }

    template <Via kVia, class Number>
    bool Read(const Access& access, Number& value) {
        if constexpr (kVia == Via::Accumulator) {
            value = ValueOf<Number>(this);
        } else if constexpr (kVia == Via::Immediate) {
            value = ValueOf<Number>(&step->immediate);
        } else if constexpr (kVia == Via::Constant) {
            // As an Owe step would, but with the number already read, and for a temporary known to hold no object.
            // Nothing may hand the group back after it, since the debt that the temporary had is gone.
            ZILHandle* constant = step->immediate.handle;
            value = ValueOf<Number>(constant);
            state->step_owed[static_cast<size_t>(access.index)] = constant;
        } else {
            ZILHandle** slot = Slot<kVia>(access);
            if (IsMissing<kVia>(slot) || (*slot)->type != kTypeOf<Number>) return false;
            value = ValueOf<Number>(*slot);
        }
        return true;
    }

    bool HasRoomFor(int slots) const { return top - state->context->data_stack >= slots; }
    bool HasOnStack(int slots) const { return top + slots <= registers; }

    // Ways to go on.

    // Inside the group.
    ZILError Next() const {
        if constexpr (std::is_same_v<After, ByHandler>) {
            return step[1].handler(step + 1, top, registers, state, located, int_value, float_value);
        } else {
            return After::Run(step + 1, top, registers, state, located, int_value, float_value);
        }
    }

    template <class Number>
    ZILError NextWith(Number value) {
        ValueOf<Number>(this) = value;
        return Next();
    }

    ZILError NextAt(ZILHandle** slot) {
        located = slot;
        return Next();
    }

    // After the effect. What was computed is of no more use, which leaves the compiler its registers.
    ZILError Done() const {
        if constexpr (std::is_same_v<After, ByHandler>) {
            return Enter(step + 1);
        } else {
            return After::Run(step + 1, top, registers, state, Unread<ZILHandle**>(), Unread<ZILLong>(), float_value);
        }
    }

    ZILError DoneReleasing(ZILHandle* handle) const {
        if (--handle->ref_count == 0) {
            if (handle->HasPayload()) [[unlikely]] {
                return DestroyThenContinue(step + 1, top, registers, state, reinterpret_cast<ZILHandle**>(handle), 0,
                                           float_value);
            }
            state->handles.GiveBack(handle);
        }
        return Done();
    }

    // After a settle, which the rest of the group follows; else after the effect.
    template <Via kVia>
    ZILError Continue() const {
        return kVia == Via::Temporary ? Next() : Done();
    }

    // The slot takes over the reference to the value.
    template <Via kVia>
    ZILError DonePutting(ZILHandle** slot, ZILHandle* value) {
        if constexpr (kVia == Via::Pushed) {
            *(top = slot) = value;
            return Done();
        } else if constexpr (kVia == Via::Temporary) {
            // What it held lives on elsewhere, or is a number, or dies quietly.
            ZILHandle* old = std::exchange(*slot, value);
            if (--old->ref_count == 0) {
                if (old->HasPayload()) [[unlikely]] {
                    state->step_dead = old;
                    return DestroyQuietlyThenGoOn(step + 1, top, registers, state, located, int_value, float_value);
                }
                state->handles.GiveBack(old);
            }
            return Next();
        } else {
            return DoneReleasing(std::exchange(*slot, value));
        }
    }

    ZILError Jump() {
        if (MovesPastDeadline(step->cost, step->target)) [[unlikely]]
            return Leave();
        if constexpr (std::is_void_v<JumpTarget>) {
            return Enter(step);
        } else {
            // What the body before has read stays unread in the processor's registers, which the target needs more.
            asm volatile("" ::: "memory");
            return JumpTarget::Run(
                BasicCursor<>{step, top, registers, state, Unread<ZILHandle**>(), Unread<ZILLong>(), float_value});
        }
    }

    // To an address that may have no step.
    ZILError GoTo(int32_t address, int cost) {
        Step* target =
            static_cast<size_t>(address) < state->step_entries.size() ? state->step_entries[address] : nullptr;
        if (!target) [[unlikely]]
            return LeaveAt(address, cost);
        return CountAndEnter(cost - target->position, target);
    }

    // To an address that the code has, or has had, or the one after its end: any return address, and any that was
    // checked when the steps were made. The step cache keeps its table that long.
    ZILError GoToInCode(int32_t address, int cost) {
        Step* target = state->step_entries.At(address);
        if (!target) [[unlikely]]
            return LeaveAt(address, cost);
        return CountAndEnter(cost - target->position, target);
    }

    // Hands the group to the interpreter.
    ZILError Leave() const { return LeaveGroup(step, top, registers, state); }

    // At the first step of a group, which reads neither the located slot nor the accumulator.
    ZILError Enter(Step* next) const {
        return next->handler(next, top, registers, state, Unread<ZILHandle**>(), Unread<ZILLong>(), float_value);
    }

    // What a step passes on that the next one does not read: whatever the processor's register holds, which spares
    // setting it.
    template <class Value>
    [[gnu::always_inline]] static Value Unread() {
        Value value;
        asm("" : "=r"(value));
        return value;
    }

    ZILError LeaveAt(int32_t address, int position) const {
        state->context->top = top;
        state->context->program_counter = address;
        state->instruction_counter += position;
        return ZIL_No_Exception;
    }

    // To a step that the handler has looked up itself, as GoToInCode does, for a return, which need not watch the
    // deadline: returns in a row are no more than the calls before them, and each of those did.
    ZILError ReturnTo(int cost, Step* target) {
        step = target;
        state->instruction_counter += cost;
        return Enter(step);
    }

    // To a return address, as GoToInCode goes there.
    ZILError ReturnToAddress(int32_t address, int cost) {
        Step* target = state->step_entries.At(address);
        if (!target) [[unlikely]]
            return LeaveAt(address, cost);
        return ReturnTo(cost - target->position, target);
    }

private:
    // Goes to the target, and counts the cost: whether that passes the deadline.
    bool MovesPastDeadline(int cost, Step* target) {
        step = target;
        // Compared as signed, since the counter may stand a little below 0 while steps run; it never reaches 2^63.
        state->instruction_counter += cost;
        return static_cast<int64_t>(state->instruction_counter) > static_cast<int64_t>(state->step_deadline);
    }

    ZILError CountAndEnter(int cost, Step* target) {
        if (MovesPastDeadline(cost, target)) [[unlikely]]
            return Leave();
        return Enter(step);
    }
};

using Cursor = BasicCursor<>;

template <class Body, class After>
struct ByBody {
    [[gnu::always_inline]] static ZILError Run(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state,
                                               ZILHandle** located, ZILLong int_value, ZILFloat float_value) {
        return Body::Run(BasicCursor<After>{step, top, registers, state, located, int_value, float_value});
    }
};

template <class Body>
[[gnu::flatten]] ZILError Handler(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state,
                                  ZILHandle** located, ZILLong int_value, ZILFloat float_value) {
    return Body::Run(Cursor{step, top, registers, state, located, int_value, float_value});
}

template <class Target, class After>
struct JumpingTo {};

// A body that jumps to a step that runs Target, as a call to a function whose steps are known does, runs Target itself
// at the jump. The target's own handler runs Target, which the steps check when they are made, so this only spares the
// jump from one handler to the other. Where the body is a pair, the first body or the second is the one that jumps.
template <class Body, class Target>
struct Jumping {
    template <class Then>
    [[gnu::always_inline]] static ZILError Run(BasicCursor<Then> c) {
        return Body::Run(BasicCursor<JumpingTo<Target, Then>>{c.step, c.top, c.registers, c.state, c.located,
                                                              c.int_value, c.float_value});
    }
};

template <class First, class Second, class Target>
struct FirstJumping {
    template <class Then>
    [[gnu::always_inline]] static ZILError Run(BasicCursor<Then> c) {
        return First::Run(BasicCursor<JumpingTo<Target, ByBody<Second, Then>>>{c.step, c.top, c.registers, c.state,
                                                                               c.located, c.int_value, c.float_value});
    }
};

// Two steps that follow each other, run as one: the second body goes on from the first without a handler between them.
// The second step keeps its own handler, which any other way to it takes, so the pair does nothing that the two would
// not; it only spares the jump from one to the other.
template <class First, class Second>
struct Pair {
    template <class Then>
    [[gnu::always_inline]] static ZILError Run(BasicCursor<Then> c) {
        return First::Run(BasicCursor<ByBody<Second, Then>>{c.step, c.top, c.registers, c.state, c.located, c.int_value,
                                                            c.float_value});
    }
};

// A run-time value, and the values for which there is a handler.
template <auto kFirst, auto... kOthers>
struct OneOf {
    decltype(kFirst) value;
};

// The counts of slots that are usual enough to be known when compiling, and then need no loop; kAnyCount stands for any
// other.
inline constexpr int kAnyCount = 0;
using UsualCount = OneOf<kAnyCount, 1, 2, 3, 4, 5, 6>;
inline UsualCount CountChoice(int count) { return {count >= 1 && count <= 6 ? count : kAnyCount}; }

// The handler of Body<values...>. Every combination of the choices is compiled.
template <template <auto...> class Body, auto... kChosen>
struct Select {
    static StepHandler By() { return Handler<Body<kChosen...>>; }

    template <auto... kValues, class... Rest>
    static StepHandler By(OneOf<kValues...> choice, Rest... rest) {
        StepHandler handler = nullptr;
        ((handler = choice.value == kValues ? Select<Body, kChosen..., kValues>::By(rest...) : handler), ...);
        return handler;
    }
};

template <int kType>
using NumberOfType = std::conditional_t<kType == type_int, ZILLong, ZILFloat>;

using AnyType = OneOf<type_int, type_float>;
using AnySlot = OneOf<Via::Register, Via::Stack, Via::Member, Via::Located>;
using AnySource = OneOf<Via::Accumulator, Via::Immediate, Via::Register, Via::Stack, Via::Member, Via::Located>;
// A branch's right operand, which may be a constant that a temporary is owed.
using AnyRight =
    OneOf<Via::Accumulator, Via::Immediate, Via::Register, Via::Stack, Via::Member, Via::Located, Via::Constant>;
using AnyLeft = OneOf<Via::Accumulator, Via::Stack>;
using AnyRelation = OneOf<Relation::Equal, Relation::NotEqual, Relation::Less, Relation::LessEqual, Relation::Greater,
                          Relation::GreaterEqual>;

template <Relation kRelation, class Number>
bool Holds(Number left, Number right) {
    if constexpr (kRelation == Relation::Equal) return left == right;
    if constexpr (kRelation == Relation::NotEqual) return left != right;
    if constexpr (kRelation == Relation::Less) return left < right;
    if constexpr (kRelation == Relation::LessEqual) return left <= right;
    if constexpr (kRelation == Relation::Greater) return left > right;
    if constexpr (kRelation == Relation::GreaterEqual) return left >= right;
}

}  // namespace zarvel::vm
