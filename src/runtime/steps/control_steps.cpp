// The steps that branch, call and return.

#include <array>

#include "runtime/calls.h"
#include "runtime/limits.h"
#include "runtime/native_call.h"
#include "runtime/steps/cursor.h"
#include "runtime/values.h"

namespace zarvel::vm {
namespace {

// What a branch puts into a temporary: nothing, what it found, or the opposite; now, or only into a register that
// holds an object.
// A register owed the answer that is known to hold no object needs no look at what it holds.
enum class Answer { None, Same, Opposite, OwedSame, OwedOpposite, OwedSameToPlain, OwedOppositeToPlain };

// A temporary that holds an int of its own takes the answer in place.
[[gnu::noinline]] bool SettleAnswer(ZILState* state, ZILHandle*& slot, ZILLong answer) {
    if (slot->type == type_int && slot->ref_count == 1) {
        slot->int_value = answer;
        return true;
    }
    if (!state->handles.HasFree() || Cursor::WouldDestroyVisibly<Via::Temporary>(&slot, nullptr)) return false;
    ZILHandle* handle = state->handles.TakeFree(type_int);
    handle->int_value = answer;
    Release(state, std::exchange(slot, handle));
    return true;
}

// The settles that the branch leaves out of line: the answer comes in `int_value`, and kJumps says where to go on.
template <bool kJumps>
[[gnu::noinline, gnu::cold]] ZILError SettleThenGoOn(Step* step, ZILHandle** top, ZILHandle** registers,
                                                     ZILState* state, ZILHandle**, ZILLong answer,
                                                     ZILFloat float_value) {
    Cursor c{step, top, registers, state, nullptr, 0, float_value};
    if (!SettleAnswer(state, registers[step->first.member], answer)) return c.Leave();
    return kJumps ? c.Jump() : c.Done();
}

template <auto kType, auto kRelation, auto kWhen, auto kLeft, auto kRight, auto kAnswer>
struct Branch {
    static ZILError Run(Cursor c) {
        NumberOfType<kType> left, right;
        if (!c.Read<kLeft>(c.step->first, left) || !c.Read<kRight>(c.step->second, right)) return c.Leave();
        const bool holds = Holds<kRelation>(left, right);
        if constexpr (kAnswer == Answer::OwedSameToPlain || kAnswer == Answer::OwedOppositeToPlain) {
            // Nothing to do.
        } else if constexpr (kAnswer == Answer::OwedSame || kAnswer == Answer::OwedOpposite) {
            // A register that holds an object cannot be owed the answer, since the object must die where it would.
            if (c.registers[c.step->first.member]->HasPayload()) [[unlikely]] {
                const ZILLong answer = holds != (kAnswer == Answer::OwedOpposite);
                if (holds == kWhen)
                    return SettleThenGoOn<true>(c.step, c.top, c.registers, c.state, nullptr, answer, 0);
                return SettleThenGoOn<false>(c.step, c.top, c.registers, c.state, nullptr, answer, 0);
            }
        } else if constexpr (kAnswer != Answer::None) {
            ZILLong answer = holds != (kAnswer == Answer::Opposite);
            // From here on, the answer alone tells where to go: the operands need no register of their own.
            asm("" : "+r"(answer));
            const bool jumps = (answer != 0) == ((kAnswer == Answer::Opposite) != kWhen);
            ZILHandle*& slot = c.registers[c.step->first.member];
            ZILHandle* held = slot;
            // Tested apart, since one load of both fields would stall behind a recent change of the count.
            if (held->type == type_int) [[likely]] {
                if (held->ref_count == 1) [[likely]] {
                    held->int_value = answer;
                    return jumps ? c.Jump() : c.Done();
                }
            }
            // As often, a value that the register shares, saved for a caller or moved into a variable. It lives on
            // elsewhere, so giving up this reference destroys nothing.
            if (held->ref_count != 1) {
                if (c.state->handles.HasFree()) [[likely]] {
                    --held->ref_count;
                    ZILHandle* handle = c.state->handles.TakeFree(type_int);
                    handle->int_value = answer;
                    slot = handle;
                    return jumps ? c.Jump() : c.Done();
                }
            } else {
                // A float of its own, which only the register holds, becomes the int. Its type is read anew, so that
                // the first test of it stays one instruction.
                asm("" : "+r"(held));
                if (held->type == type_float) {
                    held->type = type_int;
                    held->int_value = answer;
                    return jumps ? c.Jump() : c.Done();
                }
            }
            // Out of line by a jump, so that neither usual path has to keep anything across a call.
            if (jumps) return SettleThenGoOn<true>(c.step, c.top, c.registers, c.state, nullptr, answer, 0);
            return SettleThenGoOn<false>(c.step, c.top, c.registers, c.state, nullptr, answer, 0);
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

// To an address that was checked when translating.
struct Call {
    static ZILError Run(Cursor c) {
        ZILContext* context = c.state->context;
        if (context->call_top == context->call_stack) return c.Leave();
        *--context->call_top = c.step->second.index;
        return c.GoToInCode(c.step->immediate.int_value, c.step->cost);
    }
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

// The same, to a function whose first instruction saves registers on the stack, which the call does itself before it
// goes on at the callee's second group. first.index is the first register and first.member the count; the immediate is
// the callee's address.
template <auto kCount>
struct CallLinkedSaving {
    static ZILError Run(Cursor c) {
        ZILContext* context = c.state->context;
        if (context->call_top == context->call_stack) return c.Leave();
        *--context->call_top = c.step->second.index;
        const int count = kCount == kAnyCount ? c.step->first.member : kCount;
        // The callee's first group leaves in its turn. The cost counts the save, which comes right before the target.
        if (!c.HasRoomFor(count)) [[unlikely]]
            return c.LeaveAt(c.step->immediate.int_value, c.step->cost + c.step->target->position - 1);
        ZILHandle** const source = c.registers + c.step->first.index;
#pragma GCC unroll 2
        for (int i = 0; i < count; ++i) *--c.top = AddRef(source[i]);
        return c.Jump();
    }
};

// The steps that have led to a native call may still be on the machine's stack, so calls that nest deeply are left to
// the interpreter.
constexpr int kMaxNestingUnderSteps = 4;

// Runs native code with the stack, the program counter (the address after the step's instruction, in second.index) and
// the count where the interpreter would have them, then goes on where that leaves the code. A fault is the answer.
template <class Action>
ZILError RunAsTheInstructionAndGoOn(Cursor c, Action action) {
    ZILContext* context = c.state->context;
    c.LeaveAt(c.step->second.index, c.step->cost);
    if (const ZILError error = action()) return error;
    // The code may have changed meanwhile.
    c.top = context->top;
    return c.GoTo(context->program_counter, 0);
}

template <class Call>
ZILError CallNativeAndGoOn(Cursor c, Call call) {
    ZILContext* context = c.state->context;
    if (context->call_top == context->call_stack || c.state->nesting_depth > kMaxNestingUnderSteps) return c.Leave();
    return RunAsTheInstructionAndGoOn(c, [&] { return CallOnRecord(c.state, c.step->address, call); });
}

// `allocn` of the native class in the immediate into register first.index, with the address after it in second.index.
// The class's code may do anything, so it runs as under the instruction, which pushes no call record.
struct NewNativeObject {
    static ZILError Run(Cursor c) {
        ZILState* state = c.state;
        ZILTypeInfo& type = state->program.Type(c.step->immediate.int_value);
        if (!type.is_native || type.family != kFamilyClass || state->nesting_depth > kMaxNestingUnderSteps)
            return c.Leave();
        return RunAsTheInstructionAndGoOn(c, [&] {
            return Catching([&] {
                ZILHandle* object = zarvel::NewNativeObject(state, type);
                if (!object) return ZIL_VM_Allocation_Failed;
                Replace(state, c.registers[c.step->first.index], object);
                return ZIL_No_Exception;
            });
        });
    }
};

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
        int32_t* const entry = context->call_top;
        if (entry == context->call_stack_end) return c.Leave();
        const int32_t address = *entry;
        if (address == kNativeEntry) return c.Leave();
        context->call_top = entry + 1;
        return c.ReturnToAddress(address, c.step->cost);
    }
};

// Goes on in another context, where it stands.
ZILError SwitchTo(Cursor c, ZILContext* context, int cost) {
    c.state->context = context;
    c.top = context->top;
    c.registers = context->registers;
    return c.GoTo(context->program_counter, cost);
}

// Runs the thread from where it stands, as the instruction would; anything but the usual case is left to it.
template <auto kThread>
struct Resume {
    static ZILError Run(Cursor c) {
        ZILState* state = c.state;
        ZILHandle* thread = *c.Slot<kThread>(c.step->first);
        if (thread->Is(kHandleWeak) || state->program.Type(thread->type).family != kFamilyThread) return c.Leave();
        ZILContext* context = thread->context;
        if (context->resumer || state->thread_depth >= kMaxThreadDepth) return c.Leave();
        ZILContext* resumer = state->context;
        resumer->top = c.top;
        resumer->program_counter = c.step->second.index;
        ++state->thread_depth;
        context->running_thread = AddRef(thread);
        context->resumer = resumer;
        return SwitchTo(c, context, c.step->cost);
    }
};

// Hands r1 to the resumer and goes on there. Where letting go of the thread or of what the resumer's r1 held would
// destroy anything, or the thread is where the run began, it is left to the instruction.
struct Yield {
    static ZILError Run(Cursor c) {
        ZILState* state = c.state;
        ZILContext* thread = state->context;
        ZILContext* resumer = thread->resumer;
        if (thread == state->run_context || !resumer || thread->running_thread->ref_count == 1) return c.Leave();
        ZILHandle* value = c.registers[kResultRegister];
        ZILHandle*& result = resumer->registers[kResultRegister];
        if (result != value && result->ref_count == 1 && result->HasPayload()) return c.Leave();
        thread->top = c.top;
        thread->program_counter = c.step->second.index;
        thread->resumer = nullptr;
        --state->thread_depth;
        --std::exchange(thread->running_thread, nullptr)->ref_count;
        ReleaseNumber(state, std::exchange(result, AddRef(value)));
        return SwitchTo(c, resumer, c.step->cost);
    }
};

[[gnu::noinline]] ZILError PayThenLeave(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state) {
    PayDebt(step, registers, state, 0);
    return Cursor{step, top, registers, state, nullptr, 0, 0}.LeaveAt(step->address, step->position);
}

struct Leave {
    static ZILError Run(Cursor c) {
        if ((c.step->answers | c.step->shares) != 0) [[unlikely]]
            return PayThenLeave(c.step, c.top, c.registers, c.state);
        return c.LeaveAt(c.step->address, c.step->position);
    }
};

// The step that a return would go on at, or null when it cannot.
Step* CallerStep(ZILState* state) {
    const ZILContext* context = state->context;
    const int32_t* const entry = context->call_top;
    if (entry == context->call_stack_end || *entry == kNativeEntry) return nullptr;
    return state->step_entries.data()[*entry];
}

// The return that follows restoring registers. A native entry is left to the interpreter at the ret, whose address is
// in the immediate and which comes one instruction after the restore.
ZILError ReturnAfterRestore(Cursor c) {
    ZILContext* context = c.state->context;
    int32_t* const entry = context->call_top;
    if (entry == context->call_stack_end || *entry == kNativeEntry) [[unlikely]]
        return c.LeaveAt(c.step->immediate.int_value, c.step->position + 1);
    context->call_top = entry + 1;
    return c.ReturnToAddress(*entry, c.step->cost);
}

// The rest of the restore once a payload has died.
[[gnu::noinline, gnu::cold]] ZILError DestroyThenRestore(Step* step, ZILHandle** top, ZILHandle** registers,
                                                         ZILState* state, ZILHandle* dead, int remaining) {
    top = DestroyWhilePopping(step, top, registers, state, dead, remaining, true);
    return ReturnAfterRestore({step, top, registers, state, nullptr, 0, 0});
}

template <auto kCount>
struct RestoreAndReturn {
    static ZILError Run(Cursor c) {
        const int count = kCount == kAnyCount ? c.step->second.index : kCount;
        if (!c.HasOnStack(count)) return c.Leave();
        ZILHandle** const first = c.registers + c.step->first.index;
        // Where to go on is looked up first, so that the look-up overlaps the restore, which leaves the call stack
        // as it is.
        Step* target = CallerStep(c.state);
        // Reading the call stack again afterwards is cheaper than keeping it in the processor's registers.
        asm volatile("" ::: "memory");
#pragma GCC unroll 2
        for (int remaining = count; remaining > 0;) {
            ZILHandle* old = std::exchange(first[--remaining], *c.top++);
            if (--old->ref_count == 0) {
                if (old->HasPayload()) [[unlikely]]
                    return DestroyThenRestore(c.step, c.top, c.registers, c.state, old, remaining);
                c.state->handles.GiveBack(old);
            }
        }
        if (!target) [[unlikely]]
            return ReturnAfterRestore(c);
        ++c.state->context->call_top;
        return c.ReturnTo(c.step->cost - target->position, target);
    }
};

// Only among ints, since a NaN stands in no order.
Relation Opposite(Relation relation) {
    using enum Relation;
    constexpr Relation kOpposites[] = {NotEqual, Equal, GreaterEqual, Greater, LessEqual, Less};
    return kOpposites[static_cast<int>(relation)];
}

}  // namespace

namespace {

// The handle that a register owed a number gets: the number of its own that it holds, or a new one, which the caller
// then holds once.
[[gnu::always_inline]] inline ZILHandle* PaidNumber(ZILState* state, ZILHandle* held,
                                                    const ZILState::OwedNumber& owed) {
    ZILHandle* handle = held;
    if (held->type != owed.type || held->ref_count != 1 || held->Is(kHandleConstant)) {
        handle = state->handles.Take(owed.type);
        --handle->ref_count;
    }
    handle->int_value = owed.int_value;
    if (owed.type == type_float) handle->float_value = owed.float_value;
    return handle;
}

}  // namespace

[[gnu::noinline]] void PayDebt(const Step* step, ZILHandle** registers, ZILState* state, uint32_t spared) {
    // Every register gets its handle before any that they held lets go, which may destroy an object and run a script.
    std::array<ZILHandle*, kRegisterCount> held;
    size_t released = 0;
    const auto pay = [&](int number, ZILHandle* owed) {
        if (registers[number] != owed) held[released++] = std::exchange(registers[number], AddRef(owed));
    };
    for (uint32_t bits = step->answers & ~spared; bits != 0; bits &= bits - 1) {
        const int number = __builtin_ctz(bits);
        // Not what a branch left: the register has been settled since.
        if (registers[number]->HasPayload()) continue;
        const ZILState::OwedNumber answer = {type_int, static_cast<ZILLong>((step->answer_values >> number) & 1), 0};
        pay(number, PaidNumber(state, registers[number], answer));
    }
    for (uint32_t bits = step->shares & ~spared; bits != 0; bits &= bits - 1) {
        const int number = __builtin_ctz(bits);
        ZILHandle* owed = state->step_owed[static_cast<size_t>(number)];
        pay(number,
            owed ? owed : PaidNumber(state, registers[number], state->step_owed_numbers[static_cast<size_t>(number)]));
    }
    for (size_t i = 0; i < released; ++i) Release(state, held[i]);
}

namespace {

struct Pay {
    static ZILError Run(Cursor c) {
        PayDebt(c.step, c.registers, c.state, ~static_cast<uint32_t>(c.step->immediate.int_value));
        return c.Next();
    }
};

}  // namespace

[[gnu::noinline]] ZILError LeaveGroup(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state) {
    return Leave::Run({step, top, registers, state, nullptr, 0, 0});
}

StepHandler BranchStep(int type, Relation relation, bool when, Via left, Via right, bool settles, bool defers,
                       bool is_plain) {
    using Answer::None, Answer::Same, Answer::OwedSame, Answer::OwedOpposite, Answer::OwedSameToPlain,
        Answer::OwedOppositeToPlain;
    const bool owes = settles && defers;
    if (type == type_float) {
        const Answer answer = !settles ? None : !owes ? Same : is_plain ? OwedSameToPlain : OwedSame;
        return Select<Branch, type_float>::By(AnyRelation{relation}, OneOf<false, true>{when}, AnyLeft{left},
                                              AnyRight{right}, OneOf<None, Same, OwedSame, OwedSameToPlain>{answer});
    }
    // The int branches all branch when the relation holds.
    Answer answer = !settles ? None : when ? Same : Answer::Opposite;
    if (owes && is_plain) answer = when ? OwedSameToPlain : OwedOppositeToPlain;
    if (owes && !is_plain) answer = when ? OwedSame : OwedOpposite;
    return Select<Branch, type_int>::By(
        AnyRelation{when ? relation : Opposite(relation)}, OneOf<true>{true}, AnyLeft{left}, AnyRight{right},
        OneOf<None, Same, Answer::Opposite, OwedSame, OwedOpposite, OwedSameToPlain, OwedOppositeToPlain>{answer});
}

StepHandler JumpStep() { return Handler<Jump>; }
StepHandler CallStep() { return Handler<Call>; }
StepHandler CallLinkedStep() { return Handler<CallLinked>; }
StepHandler CallLinkedSavingStep(int count) { return Select<CallLinkedSaving>::By(CountChoice(count)); }
StepHandler CallMethodStep() { return Handler<CallMethod>; }
StepHandler CallNativeStep() { return Handler<CallNativeFunctionOf>; }
StepHandler NewNativeObjectStep() { return Handler<NewNativeObject>; }
StepHandler ReturnStep() { return Handler<Return>; }
StepHandler LeaveStep() { return Handler<Leave>; }
StepHandler ResumeStep(Via thread) { return Select<Resume>::By(OneOf<Via::Register, Via::Stack>{thread}); }
StepHandler YieldStep() { return Handler<Yield>; }
StepHandler PayStep() { return Handler<Pay>; }

StepHandler RestoreAndReturnStep(int count) { return Select<RestoreAndReturn>::By(CountChoice(count)); }

}  // namespace zarvel::vm
