// Steps: the form in which code that runs often is executed. The code segment stays the truth; steps are a cache.
//
// A group of instructions that computes something in temporary registers and then has one effect (a store, a push, a
// branch) becomes a few steps that compute in processor registers and never write the temporaries. These hold:
//
//  - Steps only cover the usual case. One that meets anything else, be it a fault or an array that must allocate to
//    grow, leaves with the program counter at the start of its group, and the interpreter executes the instructions
//    themselves. Nothing has changed by then, since the effect comes last. Only native code can fail as a step: a
//    native call, or a native class making an object.
//  - Between two groups, stacks and registers are exactly as the instructions would have left them: each slot holds
//    the same handle, or a number of its own with the same value, and every handle has the same reference count. So
//    objects die where they would, and weak references read as they would. A register that only the group reads is
//    settled before its effect, by a step that leaves rather than destroy what the register held.
//  - What only a temporary gets may be owed instead, where paths from there write that register again before anything
//    can look at it: a branch's answer, a number of its own, a constant, or a handle that a slot or register keeps
//    meanwhile. The register keeps what it held, the value waits in state->step_owed, or in the one stack slot that
//    keeps it all the way, and each step on the way carries the debt. Handing the group back and destroying what could
//    run anything, the only ways in which anything could look, pay it first (PayDebt), as does a group that cannot
//    carry it. What the register held is settled at once if it is an object, whose life must not grow; a number or null
//    may wait, since only a count that nobody can see tells the difference. The interpreter enters a group that is owed
//    handles by a step that makes what the registers hold the debt. A register that the steps take to hold no object,
//    while it holds the object it is owed, which a slot keeps as well, holds null meanwhile; so does one that a debt
//    paid for a death.
//  - While steps run, the instruction counter is short by the current step's position, so only jumps need to touch it.
//  - Each step ends by calling the next, which an optimising compiler turns into a jump. Where it does not, the
//    deadline that jumps watch keeps the machine's stack short.
#pragma once

#include <span>

#include "runtime/context.h"
#include "runtime/types.h"

namespace zarvel::vm {

struct Step;

// The arguments are the hot state: see Cursor. The answer is 0, or the fault of a native call.
using StepHandler = ZILError (*)(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state,
                                 ZILHandle** located, ZILLong int_value, ZILFloat float_value);

// How a step reaches an operand.
enum class Via {
    Accumulator,  // the number that the step before it computed
    Immediate,    // part of the step
    Register,     // index
    Stack,        // index, which is below kRegisterCount and so always inside the stack
    Member,       // member of the object in register index
    Located,      // the slot that an earlier step found
    Pushed,       // a new slot on top of the stack
    Temporary,    // register index, which nothing reads any more; what it held must outlive the step
    Element,      // of the array in stack slot index, at the index in stack slot member; a store appends to it
    Constant,     // of a branch: the number of the constant in the immediate, which plain temporary index is owed
};

struct Access {
    int32_t index = 0;
    int32_t member = 0;
};

union Immediate {
    ZILHandle* handle = nullptr;
    ZILLong int_value;
    ZILFloat float_value;
};

struct Step {
    StepHandler handler = nullptr;
    Access first = {};
    Access second = {};
    Immediate immediate = {};
    Step* target = nullptr;  // the step that it branches to, or hands a value to
    int32_t cost = 0;        // what jumping, calling or returning from here adds to the instruction counter
    int32_t address = 0;     // of the group's first instruction
    int32_t position = 0;    // the number of instructions before that one, in a straight line
    // By register bits, what the steps have not yet put into registers (see PayDebt): a branch's answer, and its
    // value, or the handle in state->step_owed.
    uint32_t answers = 0;
    uint32_t answer_values = 0;
    uint32_t shares = 0;
    // A byte for each of the first work registers: the stack slot that keeps the handle which a register in `shares`
    // is owed, where that has no record in state->step_owed, or kNoFixedSlot.
    uint64_t fixed_slots = ~uint64_t{0};

    static constexpr int kNoFixedSlot = 0xff;
    static constexpr int kFixedRegisters = 8;
    static bool MayFix(int number) {
        return number >= kFirstWorkRegister && number < kFirstWorkRegister + kFixedRegisters;
    }
    int FixedSlotOf(int number) const {
        return MayFix(number) ? static_cast<int>((fixed_slots >> (8 * (number - kFirstWorkRegister))) & 0xff)
                              : kNoFixedSlot;
    }
    void Fix(int number, int slot) {
        const int shift = 8 * (number - kFirstWorkRegister);
        fixed_slots = (fixed_slots & ~(uint64_t{0xff} << shift)) | (static_cast<uint64_t>(slot) << shift);
    }
};

enum class Operation {
    Add,
    Subtract,
    Multiply,
    Divide,
    Remainder,
    And,
    Or,
    Xor,
    ShiftLeft,
    ShiftRight,
    ShiftRightSigned,
    Negate,
    Complement,
    ToFloat,
    ToInt,
};

enum class Relation { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// The handlers. `type` is type_int or type_float, and the operands are the step's first and second, in that order.

// Computing, into the accumulator. A left operand is the accumulator or on the stack.
StepHandler LoadStep(int type, Via source);
StepHandler UnaryStep(int type, Operation operation);
StepHandler BinaryStep(int type, Operation operation, Via left, Via right);
StepHandler CompareStep(int type, Relation relation, Via right);
StepHandler IsNullStep(Via source);
StepHandler LengthStep(Via source);
StepHandler CharacterStep(Via string, Via index);

// Finding a slot: any on the stack, member second.member of an object, an element of an array, the value
// of a key in a table.
StepHandler LocateOnStackStep();
StepHandler LocateMemberStep(Via object);
StepHandler LocateElementStep(Via array, Via index);
StepHandler LocateEntryStep(Via table, Via key, bool must_exist);

// Handing the accumulator, or the located handle, to a later step of the group as its immediate.
StepHandler HoldNumberStep(int type);
StepHandler HoldHandleStep();

// Leaves unless the value is of the type in the immediate, or null where that is allowed.
StepHandler CheckTypeStep(Via value, bool allows_null = true);
// Leaves unless the stack has room for second.index slots.
StepHandler CheckRoomStep();

// Effects on values.
StepHandler StoreStep(int type, Via source, Via destination);
StepHandler UpdateStep(int type, Operation operation, Via source, Via destination);
// Update by the accumulator, and owes temporary first.index that number (see OweNumberStep).
StepHandler UpdateOwingStep(int type, Operation operation, Via destination, bool is_plain = false);
StepHandler ShareStep(Via source, Via destination);
// A number that the temporary in first.index and the destination end sharing.
StepHandler StoreSharedStep(int type, Via source, Via destination);
StepHandler CopyNumberStep(Via source, Via destination);
// Owes temporary second.index the handle, rather than settle it: Immediate, Register or Stack. Unless the temporary is
// known to hold no object, it lets go of one at once.
StepHandler OweStep(Via source, bool is_plain = false);
// Owes it a number of its own, the immediate.
StepHandler OweNumberStep(int type, bool is_plain = false);
// Store, and owes temporary first.index the number that the destination, a register or a slot on the stack, new or
// not, now holds.
StepHandler StoreOwingStep(int type, Via source, Via destination, bool is_plain = false);
// The registers in the immediate's bits start to be owed what they hold. Unless one in the bits of first.index, which
// the steps after take to hold no object, holds one, or one in second.index, which they pay from a slot (see
// Step::fixed_slots), holds another handle than that slot's, the registers in second.index hold null instead of an
// object; else they leave. The other goes on at the target, which makes it the step by which the interpreter enters a
// group whose steps owe handles. It tests first.index as well, and first.member as the other does second.index; those
// in its second.index, taken to hold no object, hold null instead of one, which stays elsewhere.
StepHandler AdoptStep();
StepHandler AdoptThenEnterStep();
// Pays the handles owed to the registers in the immediate's bits, before a group that could not carry the debt.
StepHandler PayStep();

// Effects on the stack. second.index is the number of slots that the rest of the instruction takes or needs.
StepHandler PushNullsStep(int count);
StepHandler PushRegistersStep(int count);
// Pops count slots: into the registers from first.index on, the top into the last; or releasing them.
StepHandler PopRegistersStep(int count);
// pop into register first.index, which lets go of what it held while the slot is still on the stack.
StepHandler PopIntoRegisterStep();
StepHandler DropStep(int count);
// `alloc` of the script class whose type is the immediate into register first.index.
StepHandler NewObjectStep();
// `copyh` of the string constant in the immediate into the register or stack slot second.index.
StepHandler CopyTextStep(Via destination);
// `stradd` of the string in the first slot to the one in the second; `streq` or `strne` of the strings in the first
// slot and the slot first.member, into register second.index. A slot is a register or on the stack.
StepHandler AppendTextStep(Via source, Via destination);
StepHandler CompareTextStep(Via first, Via second, bool when_equal);

// Control. A call has its return address in second.index, and the callee's address or member index in the immediate.
// With a settle, first.member is the register that gets the comparison's answer as an int. A branch that defers it
// settles only a register that holds an object, and leaves the rest to the steps after it (see PayDebt).
StepHandler BranchStep(int type, Relation relation, bool when, Via left, Via right, bool settles = false,
                       bool defers = false, bool is_plain = false);
StepHandler JumpStep();
StepHandler CallStep();
// The same, going on at the target, which is the callee's first step.
StepHandler CallLinkedStep();
// The same, saving the count registers from first.index on, as the callee's first instruction does; the target is the
// callee's second group.
StepHandler CallLinkedSavingStep(int count);
StepHandler CallMethodStep();
StepHandler CallNativeStep();  // first.index is the type
// `allocn` of the native class whose type is the immediate into register first.index, with the address after it in
// second.index. A fault of the class's comes back as the answer, as from a native call.
StepHandler NewNativeObjectStep();
StepHandler ReturnStep();
// `pop` or `popr` into first.index and up, second.index registers, and the `ret` after it, whose address is the
// immediate.
StepHandler RestoreAndReturnStep(int count);
// Threads: `resume` of the thread in first.index and `yield`, with the address after them in second.index.
StepHandler ResumeStep(Via thread);
StepHandler YieldStep();
StepHandler LeaveStep();

// One handler that runs the steps of the two handlers one after the other, as both would, or null.
StepHandler PairedHandler(StepHandler first, StepHandler second);

// A handler that runs the steps of `from` as it does, and where the step `jumper` after its own (0 or 1, the second of
// its pair) jumps to a step whose handler is `to`, that step's too, as `to` would.
struct JumpingHandlers {
    StepHandler from;
    int jumper;
    StepHandler to;
    StepHandler both;
};
std::span<const JumpingHandlers> JumpingPairs();

// Gives the first step of each call that LeafCall can run without the callee's frame that handler, before any pair.
void MarkLeafCalls(std::span<Step> steps);
// Whether MarkLeafCalls gives the handler.
bool IsLeafCallHandler(StepHandler handler);

}  // namespace zarvel::vm
