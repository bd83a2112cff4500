// The steps that branch, call and return.

#include "runtime/calls.h"
#include "runtime/native_call.h"
#include "runtime/steps/cursor.h"

namespace zarvel::vm {
namespace {

// What a branch puts into a temporary: nothing, what it found, or the opposite; now, or only into a register that
// holds an object.
enum class Answer { None, Same, Opposite, OwedSame, OwedOpposite };

// A temporary that holds an int of its own takes the answer in place.
[[gnu::noinline]] bool SettleAnswer(ZILState* state, ZILHandle*& slot, ZILLong answer) {
    if (slot->type == type_int && slot->ref_count == 1) {
        slot->int_value = answer;
        return true;
    }
    if (!state->handles.HasFree() || Cursor::WouldDestroyVisibly<Via::Temporary>(&slot, nullptr)) return false;
    ZILHandle* handle = state->handles.TakeFree(type_int);
    handle->int_value = answer;
    ZILHandle* old = std::exchange(slot, handle);
    if (--old->ref_count == 0) old->HasPayload() ? Destroy(state, old) : state->handles.GiveBack(old);
    return true;
}

// A register that holds an object cannot be owed an answer, since the object must die where it would. The answer is
// the low bit of `flags`, and the next is set when the branch is taken.
[[gnu::noinline]] ZILError SettleOwedAnswer(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state,
                                            ZILHandle**, ZILLong flags, ZILFloat float_value) {
    Cursor c{step, top, registers, state, nullptr, 0, float_value};
    if (!SettleAnswer(state, registers[step->first.member], flags & 1)) return c.Leave();
    return (flags & 2) != 0 ? c.Jump() : c.Done();
}

template <auto kType, auto kRelation, auto kWhen, auto kLeft, auto kRight, auto kAnswer>
struct Branch {
    static ZILError Run(Cursor c) {
        NumberOfType<kType> left, right;
        if (!c.Read<kLeft>(c.step->first, left) || !c.Read<kRight>(c.step->second, right)) return c.Leave();
        const bool holds = Holds<kRelation>(left, right);
        if constexpr (kAnswer == Answer::OwedSame || kAnswer == Answer::OwedOpposite) {
            if (c.registers[c.step->first.member]->HasPayload()) [[unlikely]] {
                const ZILLong answer = holds != (kAnswer == Answer::OwedOpposite);
                return SettleOwedAnswer(c.step, c.top, c.registers, c.state, nullptr, answer | (holds == kWhen ? 2 : 0),
                                        c.float_value);
            }
        } else if constexpr (kAnswer != Answer::None) {
            const ZILLong answer = holds != (kAnswer == Answer::Opposite);
            ZILHandle*& slot = c.registers[c.step->first.member];
            // Tested apart, since one load of both fields would stall behind a recent change of the count.
            if (slot->type == type_int) [[likely]] {
                if (slot->ref_count == 1) [[likely]] {
                    slot->int_value = answer;
                    return holds == kWhen ? c.Jump() : c.Done();
                }
                // As often, an int that the register shares, saved for a caller or moved into a variable.
                if (c.state->handles.HasFree()) {
                    --slot->ref_count;
                    slot = c.state->handles.TakeFree(type_int);
                    slot->int_value = answer;
                    return holds == kWhen ? c.Jump() : c.Done();
                }
            }
            if (!SettleAnswer(c.state, slot, answer)) return c.Leave();
        }
        return holds == kWhen ? c.Jump() : c.Done();
    }
};

struct Jump {
    static ZILError Run(Cursor c) { return c.Jump(); }
};

ZILError CallAt(Cursor c, int32_t address) {
    ZILContext* context = c.state->context;
    if (context->call_top == context->call_stack) return c.Leave();
    *--context->call_top = c.step->second.index;
    return c.GoTo(address, c.step->cost);
}

struct Call {
    static ZILError Run(Cursor c) { return CallAt(c, c.step->immediate.int_value); }
};

// A call whose callee's first step is known, as a recursive one's is, needs no look-up.
struct CallLinked {
    static ZILError Run(Cursor c) {
        ZILContext* context = c.state->context;
        if (context->call_top == context->call_stack) return c.Leave();
        *--context->call_top = c.step->second.index;
        return c.Jump();
    }
};

// The steps that have led to a native call may still be on the machine's stack, so calls that nest deeply are left to
// the interpreter.
constexpr int kMaxNestingUnderSteps = 4;

template <class Call>
ZILError CallNativeAndGoOn(Cursor c, Call call) {
    ZILContext* context = c.state->context;
    if (context->call_top == context->call_stack || c.state->nesting_depth > kMaxNestingUnderSteps) return c.Leave();
    c.LeaveAt(c.step->second.index, c.step->cost);
    if (const ZILError error = CallOnRecord(c.state, c.step->address, call)) return error;
    // The code may have changed meanwhile.
    c.top = context->top;
    return c.GoTo(context->program_counter, 0);
}

struct CallNativeFunctionOf {
    static ZILError Run(Cursor c) {
        ZILTypeInfo& type = c.state->program.Type(c.step->first.index);
        return CallNativeAndGoOn(c, [&] { return CallNativeFunction(c.state, type, c.step->immediate.int_value); });
    }
};

struct CallMethod {
    static ZILError Run(Cursor c) {
        ZILHandle* object = c.registers[kThisRegister];
        const Program& program = c.state->program;
        if (!object->Is(kHandleScriptObject)) {
            if (!object->HasPayload() || !program.Type(object->type).is_native) return c.Leave();
            return CallNativeAndGoOn(c, [&] { return CallNativeMethod(c.state, object, c.step->immediate.int_value); });
        }
        const int entry = program.EntryOf(program.MethodOf(program.Type(object->type), c.step->immediate.int_value));
        return entry < 0 ? c.Leave() : CallAt(c, entry);
    }
};

struct Return {
    static ZILError Run(Cursor c) {
        ZILContext* context = c.state->context;
        if (context->call_top == context->call_stack_end || *context->call_top == kNativeEntry) return c.Leave();
        return c.GoTo(*context->call_top++, c.step->cost);
    }
};

[[gnu::noinline]] ZILError PayThenLeave(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state) {
    PayDebtNow(step, registers, state);
    return Cursor{step, top, registers, state, nullptr, 0, 0}.LeaveAt(step->address, step->position);
}

struct Leave {
    static ZILError Run(Cursor c) {
        if (c.step->debt_register >= 0) [[unlikely]]
            return PayThenLeave(c.step, c.top, c.registers, c.state);
        return c.LeaveAt(c.step->address, c.step->position);
    }
};

// Only among ints, since a NaN stands in no order.
Relation Opposite(Relation relation) {
    using enum Relation;
    constexpr Relation kOpposites[] = {NotEqual, Equal, GreaterEqual, Greater, LessEqual, Less};
    return kOpposites[static_cast<int>(relation)];
}

}  // namespace

[[gnu::noinline]] void PayDebtNow(const Step* step, ZILHandle** registers, ZILState* state) {
    ZILHandle*& slot = registers[step->debt_register];
    // Not what a branch left: the register has been settled since.
    if (slot->HasPayload()) return;
    if (slot->type == type_int && slot->ref_count == 1) {
        slot->int_value = step->debt_value;
        return;
    }
    ZILHandle* answer = state->handles.Take(type_int);
    answer->int_value = step->debt_value;
    ZILHandle* old = std::exchange(slot, answer);
    if (--old->ref_count == 0) state->handles.GiveBack(old);
}

[[gnu::noinline]] ZILError LeaveGroup(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state) {
    return Leave::Run({step, top, registers, state, nullptr, 0, 0});
}

StepHandler BranchStep(int type, Relation relation, bool when, Via left, Via right, bool settles, bool defers) {
    if (type == type_float) {
        const Answer answer = !settles ? Answer::None : defers ? Answer::OwedSame : Answer::Same;
        return Select<Branch, type_float>::By(AnyRelation{relation}, OneOf<false, true>{when}, AnyLeft{left},
                                              AnySource{right},
                                              OneOf<Answer::None, Answer::Same, Answer::OwedSame>{answer});
    }
    // The int branches all branch when the relation holds.
    Answer answer = !settles ? Answer::None : when ? Answer::Same : Answer::Opposite;
    if (settles && defers) answer = when ? Answer::OwedSame : Answer::OwedOpposite;
    return Select<Branch, type_int>::By(
        AnyRelation{when ? relation : Opposite(relation)}, OneOf<true>{true}, AnyLeft{left}, AnySource{right},
        OneOf<Answer::None, Answer::Same, Answer::Opposite, Answer::OwedSame, Answer::OwedOpposite>{answer});
}

StepHandler JumpStep() { return Handler<Jump>; }
StepHandler CallStep() { return Handler<Call>; }
StepHandler CallLinkedStep() { return Handler<CallLinked>; }
StepHandler CallMethodStep() { return Handler<CallMethod>; }
StepHandler CallNativeStep() { return Handler<CallNativeFunctionOf>; }
StepHandler ReturnStep() { return Handler<Return>; }
StepHandler LeaveStep() { return Handler<Leave>; }

}  // namespace zarvel::vm
