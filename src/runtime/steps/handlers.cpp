// The handlers of every step, compiled as one unit, so that the steps that most often follow each other can run as one
// handler each (see Pair).

#include <algorithm>
#include <span>
#include <vector>

#include "runtime/steps/control_steps.inc"
#include "runtime/steps/number_steps.inc"
#include "runtime/steps/slot_steps.inc"

namespace zarvel::vm {
namespace {

// One row of the pair table. `first` and `second` together are the key, compared as handler
// pointers by PairedHandler, and `both` is what a match yields. The key has an order: a row for
// one step followed by another says nothing about the two the other way round.
struct PairedHandlers {
    StepHandler first;
    StepHandler second;
    StepHandler both;
};

// Builds a row from the two step types alone, so that the key and the joined handler come from the
// same template arguments and cannot fall out of step with each other. Naming the row here is also
// what instantiates the joined handler.
template <class First, class Second>
PairedHandlers Entry() {
    return {Handler<First>, Handler<Second>, Handler<Pair<First, Second>>};
}

// tak, whose calls have three arguments, each made without a frame where it returns at once. The first of each level
// pushes the slots of the results as well; the last one's arguments are slots already. The callee's branch compares
// its slots of y and x, and it returns that of z.
constexpr int kTakLeft = 2;
// The callee's slots are counted with its one saved register in slot 0, so the arguments that the
// caller put into slots 0, 1 and 2 are found in 1, 2 and 3. With arguments 5, 7 and 9, the branch
// compares slot 2 with slot 1, 7 >= 5 holds, and the result is the 9 of slot 3.
constexpr int kTakRight = 1;
constexpr int kTakResult = 3;
// kPushed is given twice, to the step that pushes and to LeafCall itself, and the two have to
// agree. It is 3 where only the slots of the arguments are pushed, and 6 where those of the
// results are pushed with them.
template <int kPushed>
using TakLeafCall =
    LeafCall<Pair<PushNulls<kPushed>, Binary<type_int, Operation::Subtract, Via::Stack, Via::Immediate>>, kPushed,
             Relation::GreaterEqual, kTakLeft, kTakRight, kTakResult>;
using BranchOfThree = Branch<type_int, Relation::GreaterEqual, true, Via::Stack, Via::Stack, Answer::OwedOpposite>;
using LeafOfThree = Pair<CopyNumber<Via::Stack, Via::Register>, RestoreAndReturn<1>>;
using EntryOfThree = FirstJumping<BranchOfThree, PushNulls<6>, LeafOfThree>;
using EntryOfThreeWithLeafCall = FirstJumping<BranchOfThree, TakLeafCall<6>, LeafOfThree>;
using TakLastCall = LeafCallOnSlots<Relation::GreaterEqual, kTakLeft, kTakRight, kTakResult>;
// fib, whose calls have one. Both are made without a frame where they return at once.
using BranchOfOne = Branch<type_int, Relation::GreaterEqual, true, Via::Stack, Via::Immediate, Answer::OwedOpposite>;
using EntryOfOne = Pair<BranchOfOne, CopyNumber<Via::Stack, Via::Register>>;
using ArgumentOfOne = Binary<type_int, Operation::Subtract, Via::Stack, Via::Immediate>;
using PushOfOne = StoreShared<type_int, Via::Accumulator, Via::Pushed>;
using FibLeafCall = LeafCallOfOne<Pair<ArgumentOfOne, PushOfOne>, 2, Relation::GreaterEqual>;

// The pairs that ran most often in the workloads of bench/, taken together: pairs within a group, from one group to the
// next, and from a branch to the step it passes on to.
const std::vector<PairedHandlers>& Pairs() {
    // Built on the first call and constant from then on, so the reference that is returned stays
    // good for later calls. The search takes the first row that matches, so a second row with the
    // same two steps would never be reached. The last row has a leaf call as its second step, a
    // handler that MarkLeafCalls gives, so it can match only after that has run. Several joined
    // handlers made here, such as EntryOfOne and LeafOfThree, are among those that the leaf call
    // checks below accept in a callee.
    static const std::vector<PairedHandlers> pairs = {
        Entry<
            Binary<type_float, Operation::Add, Via::Accumulator, Via::Immediate>,
            Branch<type_float, Relation::LessEqual, true, Via::Accumulator, Via::Constant, Answer::OwedSameToPlain>>(),
        Entry<Binary<type_float, Operation::Add, Via::Accumulator, Via::Stack>, CheckRoom>(),
        Entry<Binary<type_float, Operation::Add, Via::Accumulator, Via::Stack>,
              StoreOwing<type_float, Via::Accumulator, Via::Stack, true>>(),
        Entry<Binary<type_float, Operation::Multiply, Via::Accumulator, Via::Stack>,
              Binary<type_float, Operation::Add, Via::Accumulator, Via::Stack>>(),
        Entry<Binary<type_float, Operation::Multiply, Via::Accumulator, Via::Stack>,
              Binary<type_float, Operation::Multiply, Via::Accumulator, Via::Stack>>(),
        Entry<Binary<type_float, Operation::Multiply, Via::Stack, Via::Stack>,
              Binary<type_float, Operation::Add, Via::Accumulator, Via::Immediate>>(),
        Entry<Binary<type_float, Operation::Multiply, Via::Stack, Via::Stack>,
              Binary<type_float, Operation::Subtract, Via::Accumulator, Via::Immediate>>(),
        Entry<Binary<type_float, Operation::Multiply, Via::Stack, Via::Stack>, HoldNumber<type_float>>(),
        Entry<Binary<type_float, Operation::Subtract, Via::Accumulator, Via::Immediate>,
              Binary<type_float, Operation::Add, Via::Accumulator, Via::Stack>>(),
        Entry<Binary<type_int, Operation::Add, Via::Accumulator, Via::Immediate>,
              Binary<type_int, Operation::Remainder, Via::Accumulator, Via::Immediate>>(),
        Entry<Binary<type_int, Operation::Add, Via::Accumulator, Via::Immediate>,
              StoreOwing<type_int, Via::Accumulator, Via::Stack, true>>(),
        Entry<Binary<type_int, Operation::Add, Via::Accumulator, Via::Located>,
              Binary<type_int, Operation::Remainder, Via::Accumulator, Via::Immediate>>(),
        Entry<Binary<type_int, Operation::Add, Via::Accumulator, Via::Stack>, HoldNumber<type_int>>(),
        Entry<Binary<type_int, Operation::Divide, Via::Stack, Via::Immediate>, Owe<Via::Immediate, true>>(),
        Entry<Binary<type_int, Operation::Multiply, Via::Accumulator, Via::Located>,
              Share<Via::Immediate, Via::Temporary>>(),
        Entry<Binary<type_int, Operation::Multiply, Via::Stack, Via::Immediate>,
              Binary<type_int, Operation::Add, Via::Accumulator, Via::Immediate>>(),
        Entry<Binary<type_int, Operation::Multiply, Via::Stack, Via::Immediate>,
              Binary<type_int, Operation::Remainder, Via::Accumulator, Via::Immediate>>(),
        Entry<Binary<type_int, Operation::Remainder, Via::Accumulator, Via::Immediate>, HoldNumber<type_int>>(),
        Entry<Binary<type_int, Operation::Remainder, Via::Accumulator, Via::Immediate>,
              Share<Via::Immediate, Via::Temporary>>(),
        Entry<Binary<type_int, Operation::Remainder, Via::Stack, Via::Immediate>,
              Binary<type_int, Operation::Add, Via::Accumulator, Via::Stack>>(),
        Entry<
            Binary<type_int, Operation::Remainder, Via::Stack, Via::Immediate>,
            Branch<type_int, Relation::NotEqual, true, Via::Accumulator, Via::Constant, Answer::OwedOppositeToPlain>>(),
        Entry<Binary<type_int, Operation::Remainder, Via::Stack, Via::Immediate>,
              Share<Via::Immediate, Via::Temporary>>(),
        Entry<Binary<type_int, Operation::Subtract, Via::Stack, Via::Immediate>, HoldNumber<type_int>>(),
        Entry<Binary<type_int, Operation::Subtract, Via::Stack, Via::Immediate>,
              StoreShared<type_int, Via::Accumulator, Via::Pushed>>(),
        Entry<Binary<type_int, Operation::Subtract, Via::Stack, Via::Immediate>,
              StoreShared<type_int, Via::Accumulator, Via::Stack>>(),
        Entry<Branch<type_int, Relation::Equal, true, Via::Stack, Via::Immediate, Answer::OwedOppositeToPlain>,
              Branch<type_int, Relation::Less, true, Via::Stack, Via::Immediate, Answer::OwedSameToPlain>>(),
        Entry<Branch<type_int, Relation::Greater, true, Via::Stack, Via::Immediate, Answer::Opposite>,
              Update<type_int, Operation::Add, Via::Immediate, Via::Stack>>(),
        Entry<Branch<type_int, Relation::GreaterEqual, true, Via::Stack, Via::Immediate, Answer::OwedOpposite>,
              CopyNumber<Via::Stack, Via::Register>>(),
        Entry<Branch<type_int, Relation::GreaterEqual, true, Via::Stack, Via::Immediate, Answer::OwedOppositeToPlain>,
              Binary<type_float, Operation::Multiply, Via::Stack, Via::Stack>>(),
        Entry<Branch<type_int, Relation::GreaterEqual, true, Via::Stack, Via::Stack, Answer::OwedOpposite>,
              PushNulls<6>>(),
        Entry<Branch<type_int, Relation::Less, true, Via::Stack, Via::Immediate, Answer::Opposite>,
              Branch<type_int, Relation::Greater, true, Via::Stack, Via::Immediate, Answer::Opposite>>(),
        Entry<Branch<type_int, Relation::LessEqual, true, Via::Stack, Via::Immediate, Answer::OwedOppositeToPlain>,
              Load<type_int, Via::Stack>>(),
        Entry<Branch<type_int, Relation::NotEqual, true, Via::Accumulator, Via::Constant, Answer::OwedOppositeToPlain>,
              Binary<type_int, Operation::Divide, Via::Stack, Via::Immediate>>(),
        Entry<Character<Via::Stack, Via::Stack>, Store<type_int, Via::Accumulator, Via::Register>>(),
        Entry<CheckRoom, Binary<type_int, Operation::Remainder, Via::Stack, Via::Immediate>>(),
        Entry<CheckRoom, Character<Via::Stack, Via::Stack>>(),
        Entry<CheckRoom, LocateEntry<Via::Stack, Via::Stack, false>>(),
        Entry<CheckRoom, Owe<Via::Stack, true>>(),
        Entry<CheckRoom, OweNumber<type_float, true>>(),
        Entry<CheckType<Via::Register, false>, Share<Via::Immediate, Via::Temporary>>(),
        Entry<CheckType<Via::Register, true>, CopyNumber<Via::Register, Via::Stack>>(),
        Entry<CopyNumber<Via::Immediate, Via::Located>,
              Update<type_int, Operation::Subtract, Via::Immediate, Via::Stack>>(),
        Entry<CopyNumber<Via::Register, Via::Stack>, CheckRoom>(),
        Entry<CopyNumber<Via::Stack, Via::Member>, CopyNumber<Via::Stack, Via::Member>>(),
        Entry<CopyNumber<Via::Stack, Via::Member>, Return>(),
        Entry<CopyNumber<Via::Stack, Via::Register>, RestoreAndReturn<1>>(),
        Entry<CopyNumber<Via::Stack, Via::Register>, RestoreAndReturn<2>>(),
        Entry<CopyNumber<Via::Stack, Via::Register>, Yield>(),
        Entry<CopyNumber<Via::Stack, Via::Stack>, CallLinkedSaving<1>>(),
        Entry<CopyNumber<Via::Stack, Via::Stack>, CopyNumber<Via::Stack, Via::Stack>>(),
        Entry<CopyNumber<Via::Stack, Via::Stack>, Update<type_int, Operation::Add, Via::Immediate, Via::Stack>>(),
        Entry<HoldHandle, CheckRoom>(),
        Entry<HoldHandle, LocateElement<Via::Located, Via::Stack>>(),
        Entry<HoldHandle, LocateElement<Via::Stack, Via::Stack>>(),
        Entry<HoldNumber<type_int>, Binary<type_int, Operation::Subtract, Via::Stack, Via::Immediate>>(),
        Entry<HoldNumber<type_int>, LocateElement<Via::Stack, Via::Accumulator>>(),
        Entry<HoldNumber<type_int>, LocateEntry<Via::Stack, Via::Stack, true>>(),
        Entry<HoldNumber<type_float>, Binary<type_float, Operation::Multiply, Via::Stack, Via::Stack>>(),
        Entry<HoldNumber<type_float>, HoldNumber<type_float>>(),
        Entry<Length<Via::Stack>,
              Branch<type_int, Relation::Less, true, Via::Stack, Via::Accumulator, Answer::OwedSame>>(),
        Entry<Load<type_float, Via::Immediate>,
              Binary<type_float, Operation::Multiply, Via::Accumulator, Via::Stack>>(),
        Entry<Load<type_int, Via::Located>, LocateElement<Via::Stack, Via::Stack>>(),
        Entry<Load<type_int, Via::Located>, OweNumber<type_int, false>>(),
        Entry<Load<type_int, Via::Member>, LocateMember<Via::Stack>>(),
        Entry<Load<type_int, Via::Register>, Update<type_int, Operation::Add, Via::Accumulator, Via::Register>>(),
        Entry<Load<type_int, Via::Stack>, HoldNumber<type_int>>(),
        Entry<LocateElement<Via::Located, Via::Stack>,
              Binary<type_int, Operation::Multiply, Via::Accumulator, Via::Located>>(),
        Entry<LocateElement<Via::Located, Via::Stack>, Load<type_int, Via::Located>>(),
        Entry<LocateElement<Via::Stack, Via::Accumulator>, HoldHandle>(),
        Entry<LocateElement<Via::Stack, Via::Accumulator>, Load<type_int, Via::Located>>(),
        Entry<LocateElement<Via::Stack, Via::Stack>, HoldHandle>(),
        Entry<LocateElement<Via::Stack, Via::Stack>, LocateElement<Via::Located, Via::Stack>>(),
        Entry<LocateElement<Via::Stack, Via::Stack>, Owe<Via::Stack, true>>(),
        Entry<LocateEntry<Via::Stack, Via::Stack, false>, Share<Via::Located, Via::Register>>(),
        Entry<LocateEntry<Via::Stack, Via::Stack, true>, Share<Via::Immediate, Via::Temporary>>(),
        Entry<LocateMember<Via::Stack>, Binary<type_int, Operation::Add, Via::Accumulator, Via::Located>>(),
        Entry<LocateMember<Via::Stack>, Binary<type_int, Operation::Multiply, Via::Accumulator, Via::Located>>(),
        Entry<NewObject, Call>(),
        Entry<Owe<Via::Immediate, true>, StoreOwing<type_int, Via::Accumulator, Via::Stack, true>>(),
        Entry<Owe<Via::Stack, false>, OweNumber<type_int, true>>(),
        Entry<Owe<Via::Stack, false>, Store<type_int, Via::Immediate, Via::Element>>(),
        Entry<Owe<Via::Stack, false>, UpdateOwing<type_int, Operation::Add, Via::Stack, true>>(),
        Entry<Owe<Via::Stack, true>, Owe<Via::Stack, false>>(),
        Entry<Owe<Via::Stack, true>, Share<Via::Immediate, Via::Temporary>>(),
        Entry<Owe<Via::Stack, true>, Update<type_int, Operation::Add, Via::Stack, Via::Stack>>(),
        Entry<OweNumber<type_float, true>, StoreOwing<type_float, Via::Accumulator, Via::Pushed, true>>(),
        Entry<OweNumber<type_int, false>,
              Branch<type_int, Relation::Greater, true, Via::Accumulator, Via::Immediate, Answer::OwedSameToPlain>>(),
        Entry<OweNumber<type_int, false>, Share<Via::Immediate, Via::Pushed>>(),
        Entry<OweNumber<type_int, true>, CopyNumber<Via::Immediate, Via::Located>>(),
        Entry<OweNumber<type_int, true>, Store<type_int, Via::Accumulator, Via::Located>>(),
        Entry<PopIntoRegister, Share<Via::Register, Via::Register>>(),
        Entry<PopIntoRegister, Share<Via::Register, Via::Stack>>(),
        Entry<PopSlots<false, 1>, Branch<type_int, Relation::GreaterEqual, true, Via::Stack, Via::Immediate,
                                         Answer::OwedOppositeToPlain>>(),
        Entry<PopSlots<false, 1>, Load<type_int, Via::Register>>(),
        Entry<PopSlots<false, 1>, PopIntoRegister>(),
        Entry<PopSlots<false, 1>, Share<Via::Register, Via::Register>>(),
        Entry<PopSlots<false, 1>, Update<type_int, Operation::Add, Via::Immediate, Via::Stack>>(),
        Entry<PopSlots<false, 2>, PopIntoRegister>(),
        Entry<PopSlots<false, 2>, Share<Via::Register, Via::Register>>(),
        Entry<PopSlots<false, 2>, Update<type_int, Operation::Add, Via::Immediate, Via::Stack>>(),
        Entry<PopSlots<false, 3>, RestoreAndReturn<1>>(),
        Entry<PopSlots<false, 3>, Share<Via::Register, Via::Stack>>(),
        Entry<PushNulls<3>, Binary<type_int, Operation::Subtract, Via::Stack, Via::Immediate>>(),
        Entry<PushNulls<6>, Binary<type_int, Operation::Subtract, Via::Stack, Via::Immediate>>(),
        Entry<Share<Via::Immediate, Via::Pushed>, CheckRoom>(),
        Entry<Share<Via::Immediate, Via::Pushed>, Share<Via::Immediate, Via::Pushed>>(),
        Entry<Share<Via::Immediate, Via::Pushed>, Share<Via::Register, Via::Pushed>>(),
        Entry<Share<Via::Immediate, Via::Temporary>, Owe<Via::Stack, false>>(),
        Entry<Share<Via::Immediate, Via::Temporary>, OweNumber<type_int, false>>(),
        Entry<Share<Via::Immediate, Via::Temporary>, OweNumber<type_int, true>>(),
        Entry<Share<Via::Immediate, Via::Temporary>, StoreShared<type_int, Via::Accumulator, Via::Stack>>(),
        Entry<Share<Via::Immediate, Via::Temporary>,
              Update<type_int, Operation::Remainder, Via::Immediate, Via::Register>>(),
        Entry<Share<Via::Located, Via::Register>, CheckType<Via::Register, true>>(),
        Entry<Share<Via::Register, Via::Pushed>, PushNulls<2>>(),
        Entry<Share<Via::Register, Via::Pushed>, Share<Via::Stack, Via::Pushed>>(),
        Entry<Share<Via::Register, Via::Register>, Binary<type_int, Operation::Subtract, Via::Stack, Via::Immediate>>(),
        Entry<Share<Via::Register, Via::Register>, PopIntoRegister>(),
        Entry<Share<Via::Register, Via::Register>, RestoreAndReturn<2>>(),
        Entry<Share<Via::Register, Via::Register>, Update<type_int, Operation::Add, Via::Stack, Via::Register>>(),
        Entry<Share<Via::Register, Via::Stack>,
              Branch<type_int, Relation::Less, true, Via::Stack, Via::Immediate, Answer::Opposite>>(),
        Entry<Share<Via::Register, Via::Stack>, CallLinkedSaving<1>>(),
        Entry<Share<Via::Register, Via::Stack>, PushNulls<3>>(),
        Entry<Share<Via::Register, Via::Stack>, Update<type_int, Operation::Add, Via::Immediate, Via::Stack>>(),
        Entry<Share<Via::Stack, Via::Pushed>, Share<Via::Stack, Via::Register>>(),
        Entry<Share<Via::Stack, Via::Register>, Call>(),
        Entry<Store<type_int, Via::Accumulator, Via::Located>, PopSlots<false, 2>>(),
        Entry<Store<type_int, Via::Accumulator, Via::Register>, Share<Via::Register, Via::Stack>>(),
        Entry<Store<type_int, Via::Immediate, Via::Element>, Owe<Via::Stack, true>>(),
        Entry<StoreOwing<type_float, Via::Accumulator, Via::Pushed, true>, Load<type_float, Via::Immediate>>(),
        Entry<StoreOwing<type_float, Via::Accumulator, Via::Stack, true>, CopyNumber<Via::Stack, Via::Stack>>(),
        Entry<StoreOwing<type_int, Via::Accumulator, Via::Stack, true>, Jump>(),
        Entry<StoreOwing<type_int, Via::Accumulator, Via::Stack, true>,
              Update<type_int, Operation::Add, Via::Immediate, Via::Stack>>(),
        Entry<StoreShared<type_int, Via::Accumulator, Via::Pushed>, CallLinkedSaving<2>>(),
        Entry<StoreShared<type_int, Via::Accumulator, Via::Stack>, CopyNumber<Via::Stack, Via::Register>>(),
        Entry<StoreShared<type_int, Via::Accumulator, Via::Stack>, CopyNumber<Via::Stack, Via::Stack>>(),
        Entry<StoreShared<type_int, Via::Accumulator, Via::Stack>, NewObject>(),
        Entry<Update<type_int, Operation::Add, Via::Accumulator, Via::Register>, Share<Via::Register, Via::Register>>(),
        Entry<Update<type_int, Operation::Add, Via::Immediate, Via::Stack>,
              Branch<type_int, Relation::Equal, true, Via::Stack, Via::Immediate, Answer::OwedOppositeToPlain>>(),
        Entry<Update<type_int, Operation::Add, Via::Immediate, Via::Stack>,
              Branch<type_int, Relation::Less, true, Via::Stack, Via::Immediate, Answer::OwedSameToPlain>>(),
        Entry<Update<type_int, Operation::Add, Via::Immediate, Via::Stack>,
              Branch<type_int, Relation::Less, true, Via::Stack, Via::Immediate, Answer::Same>>(),
        Entry<Update<type_int, Operation::Add, Via::Immediate, Via::Stack>,
              Branch<type_int, Relation::Less, true, Via::Stack, Via::Stack, Answer::OwedSame>>(),
        Entry<Update<type_int, Operation::Add, Via::Immediate, Via::Stack>,
              Branch<type_int, Relation::Less, true, Via::Stack, Via::Stack, Answer::OwedSameToPlain>>(),
        Entry<Update<type_int, Operation::Add, Via::Immediate, Via::Stack>, Length<Via::Stack>>(),
        Entry<Update<type_int, Operation::Add, Via::Immediate, Via::Stack>, PopSlots<false, 1>>(),
        Entry<Update<type_int, Operation::Add, Via::Stack, Via::Register>, CheckType<Via::Register, false>>(),
        Entry<Update<type_int, Operation::Add, Via::Stack, Via::Stack>,
              Branch<type_int, Relation::Less, true, Via::Stack, Via::Stack, Answer::OwedSameToPlain>>(),
        Entry<Update<type_int, Operation::Remainder, Via::Immediate, Via::Register>,
              Share<Via::Register, Via::Stack>>(),
        Entry<Update<type_int, Operation::Subtract, Via::Immediate, Via::Stack>,
              Branch<type_int, Relation::LessEqual, true, Via::Stack, Via::Immediate, Answer::OwedOppositeToPlain>>(),
        Entry<UpdateOwing<type_int, Operation::Add, Via::Stack, true>,
              Update<type_int, Operation::Add, Via::Immediate, Via::Stack>>(),
        Entry<BranchOfThree, TakLeafCall<6>>(),
    };
    return pairs;
}

// The bodies of recursive calls in bench/ that jump to a step more often than any other, and that step's: from a
// callee's first branch to where it goes, and from a call to that branch, with where it goes.
template <class Body, class Target>
JumpingHandlers JumpEntry(int jumper) {
    // `jumper` is the index, within the body, of the step that jumps: 0 for a body that is a
    // single call, 1 for a pair whose second step is the call. It has to be passed by hand, as the
    // body's type alone does not give it here.
    return {Handler<Body>, jumper, Handler<Target>, Handler<Jumping<Body, Target>>};
}

// For a pair whose first step is the one that jumps, hence the fixed 0. The second step is then
// what follows when the jump is not made, and Target what follows when it is, so the joined
// handler needs all three types.
template <class First, class Second, class Target>
JumpingHandlers FirstJumpEntry() {
    return {Handler<Pair<First, Second>>, 0, Handler<Target>, Handler<FirstJumping<First, Second, Target>>};
}

const std::vector<JumpingHandlers>& Jumps() {
    // The rows build on each other. The first one's joined handler is EntryOfThree, which is the
    // target in the three rows after it; the fifth makes EntryOfThreeWithLeafCall for the next
    // three in the same way. The last row's target, EntryOfOne, comes from the pair table instead.
    // Changing one of these aliases therefore changes the rows that jump to it as well.
    static const std::vector<JumpingHandlers> jumps = {
        FirstJumpEntry<BranchOfThree, PushNulls<6>, LeafOfThree>(),
        JumpEntry<Pair<CopyNumber<Via::Stack, Via::Stack>, CallLinkedSaving<1>>, EntryOfThree>(1),
        JumpEntry<CallLinkedSaving<1>, EntryOfThree>(0),
        JumpEntry<Pair<Share<Via::Register, Via::Stack>, CallLinkedSaving<1>>, EntryOfThree>(1),
        FirstJumpEntry<BranchOfThree, TakLeafCall<6>, LeafOfThree>(),
        JumpEntry<Pair<CopyNumber<Via::Stack, Via::Stack>, CallLinkedSaving<1>>, EntryOfThreeWithLeafCall>(1),
        JumpEntry<CallLinkedSaving<1>, EntryOfThreeWithLeafCall>(0),
        JumpEntry<Pair<Share<Via::Register, Via::Stack>, CallLinkedSaving<1>>, EntryOfThreeWithLeafCall>(1),
        JumpEntry<CallLinkedSaving<2>, EntryOfOne>(0),
    };
    return jumps;
}

}  // namespace

// The span refers to the static table and copies nothing, so callers may keep it while the program
// runs.
std::span<const JumpingHandlers> JumpingPairs() { return Jumps(); }

namespace {

// Whether the step owes no register but those in the bits.
bool OwesOnly(const Step& step, uint32_t registers) {
    // The three fields are sets with one bit for each register, so joining them and masking out
    // the allowed bits leaves whatever is owed elsewhere. With `registers` 0b0100, a step whose
    // answers are 0b0100 passes, and one that also shares 0b1000 does not.
    return ((step.answers | step.answer_values | step.shares) & ~registers) == 0;
}

bool OwesNothing(const Step& step) { return OwesOnly(step, 0); }

// Whether `count` steps from `first` begin with the shape's handlers and have a step after them. Of the first
// `answering`, each may be owed a branch's answer in the register that the last of them puts a number into (its
// first.index), which so puts an end to it; the rest owe nothing.
bool HasShape(const Step* first, size_t count, std::span<const StepHandler> shape, size_t answering) {
    // Equality is refused too, since a step has to remain after the shape: a shape of seven needs
    // a count of at least eight. As this comes first, the loops below never read past the steps
    // that the caller counted.
    if (count <= shape.size()) return false;
    // Handlers are compared before any operand is read, because what first.index means depends on
    // which step it belongs to.
    for (size_t i = 0; i < shape.size(); ++i) {
        if (first[i].handler != shape[i]) return false;
    }
    // The one register that may be owed an answer, as a bit: index 4 gives 1 << 4, or 16. With
    // `answering` 0 there is no such step, and the test keeps the index from going below the first
    // step. The register's index has to be under 32 for the shift.
    const uint32_t owed = answering > 0 ? 1U << first[answering - 1].first.index : 0;
    // The allowance covers answers only. A share is refused in every step of the shape, even in
    // those that may be owed an answer in that register.
    for (size_t i = 0; i < shape.size(); ++i) {
        if (first[i].shares != 0 || !OwesOnly(first[i], i < answering ? owed : 0)) return false;
    }
    return true;
}

// Declared ahead because IsLeafCall calls it with arguments that do not depend on its template
// parameter, so the name has to be known where that template is defined.
bool IsCallToLeaf(const Step* call, size_t count);

// Whether the call returns to the step after it, as the next in its line.
bool ReturnsToNext(const Step* call) {
    // The call's second.index holds the address it returns to. The address alone is not enough:
    // the next step's position must also be exactly one further, such as 8 after a call at 7,
    // since the costs worked out below subtract the position of the step returned to.
    return call[1].address == call[0].second.index && call[1].position == call[0].position + 1;
}

// Whether the steps from `call`, of which there are `count`, are those that LeafCall<..., kPushed, ...> expects,
// before any pair.
template <int kPushed>
bool IsLeafCall(const Step* call, size_t count) {
    // Taken from the leaf call's own type, so the pop that is looked for follows the number of
    // arguments that the handler passes.
    constexpr int kArguments = TakLeafCall<kPushed>::kArguments;
    // Indexes into this shape are used again by MarkLeafCall: 0 pushes, 1 and 2 make the first
    // argument, 3 and 4 copy the others, 5 is the call and 6 the pop. Adding or moving a step here
    // means changing those too. The handlers are those of single steps, so a step that has already
    // been joined with its neighbour does not match.
    const StepHandler shape[] = {Handler<PushNulls<kPushed>>,
                                 Handler<Binary<type_int, Operation::Subtract, Via::Stack, Via::Immediate>>,
                                 Handler<StoreShared<type_int, Via::Accumulator, Via::Stack>>,
                                 Handler<CopyNumber<Via::Stack, Via::Stack>>,
                                 Handler<CopyNumber<Via::Stack, Via::Stack>>,
                                 Handler<CallLinkedSaving<1>>,
                                 Handler<PopSlots<false, kArguments>>};
    // The steps of the call and the one after the pop. Until it gets the constant, the register may be owed what a
    // branch answered, which it then no longer is.
    if (!HasShape(call, count, shape, 3)) return false;
    // The arguments in order, from the caller's slots.
    const auto from_caller = [](const Step& step) { return step.first.index >= kPushed; };
    // The slots just pushed are numbered from 0, so the caller's own begin at kPushed: after a
    // push of six, index 6 is the caller's and index 5 is still one of the nulls. The arguments
    // have to land in slots 0, 1 and 2, in that order, which the callee sees one higher as its x,
    // y and z.
    if (call[2].second.index != 0 || call[3].second.index != 1 || call[4].second.index != 2) return false;
    // Step 2 is not asked, since it stores the accumulator and reads no slot. A copy from a pushed
    // slot would take a null or an argument of this very call instead of a value of the caller's.
    if (!from_caller(call[1]) || !from_caller(call[3]) || !from_caller(call[4])) return false;
    // The last two steps of the shape are checked again, now with the callee behind them. HasShape
    // has made sure of more than seven steps, so the count left is at least three and the
    // subtraction cannot wrap.
    return IsCallToLeaf(call + 5, count - 5);
}

// Whether the call is one that LeafCallOnSlots expects.
bool IsCallToLeaf(const Step* call, size_t count) {
    // The return comes back to the pop of the three.
    const StepHandler shape[] = {Handler<CallLinkedSaving<1>>, Handler<PopSlots<false, 3>>};
    // With `answering` 0, neither the call nor the pop may owe anything at all. TakLastCall
    // replaces the handler of the call itself, so there is no earlier step of the shape that could
    // settle a debt.
    if (!HasShape(call, count, shape, 0) || !ReturnsToNext(call)) return false;
    // The callee's, as its own translation left them or, where it is the caller, as they are before any pair.
    const int saved = call[0].first.index;
    const Step* branch = call[0].target;
    // Without a target there is no callee to look into, so the call stays an ordinary one. The
    // branch may not owe anything either, even in a register that the return restores, unlike the
    // leaf's steps below.
    if (!branch || !OwesNothing(*branch)) return false;
    // Each of the five begins with the same comparison: alone, joined with what follows it, or
    // joined with the leaf it jumps to as well. Its operands are therefore read in the same way
    // below, whichever form is found. A new way of joining this branch has to be added here, or
    // calls to such a callee are no longer recognised.
    const StepHandler branches[] = {Handler<BranchOfThree>, Handler<Pair<BranchOfThree, PushNulls<6>>>,
                                    Handler<EntryOfThree>, Handler<Pair<BranchOfThree, TakLeafCall<6>>>,
                                    Handler<EntryOfThreeWithLeafCall>};
    if (std::ranges::find(branches, branch->handler) == std::end(branches)) return false;
    // Its answer goes to the saved register, which the return restores.
    if (branch->first.member != saved || branch->first.index != kTakLeft || branch->second.index != kTakRight)
        return false;
    // In this callee the leaf is where the branch jumps, as the relation holds exactly when the
    // call can return at once. IsLeafCallOfOne looks for it on the other side of its branch.
    const Step* leaf = branch->target;
    if (!leaf ||
        (leaf->handler != Handler<CopyNumber<Via::Stack, Via::Register>> && leaf->handler != Handler<LeafOfThree>))
        return false;
    // The restore is asked for under its own handler even where the copy before it has been joined
    // with it, so joining two steps must leave the second one's handler alone. It must bring back
    // the same register that the call saved, or the caller would go on with a changed one.
    if (leaf[1].handler != Handler<RestoreAndReturn<1>> || leaf[1].first.index != saved) return false;
    // The leaf has to return the third argument, and not in the saved register: the copy comes
    // first and the restore second, so with both on register 3 the result would be overwritten by
    // what was saved.
    if (leaf->first.index != kTakResult || leaf->second.index == saved) return false;
    // What the leaf's steps owe, the restore puts an end to.
    return OwesOnly(leaf[0], 1U << saved) && OwesOnly(leaf[1], 1U << saved);
}

// Whether the steps from `call`, of which there are `count`, are those that LeafCallOfOne expects, before any pair.
bool IsLeafCallOfOne(const Step* call, size_t count) {
    // The number of registers that the call saves is also the callee's slot of the argument. The
    // argument is pushed into slot 0, and the two saved registers then go on top of it, which
    // makes it slot 2.
    constexpr int kSaved = 2;
    // Here the pushing is part of storing the argument, so four steps do what takes seven with
    // three arguments, and at least five must be left. Their indexes, 2 for the call and 3 for the
    // pop, are used again in MarkLeafCalls.
    const StepHandler shape[] = {Handler<ArgumentOfOne>, Handler<PushOfOne>, Handler<CallLinkedSaving<kSaved>>,
                                 Handler<PopSlots<false, 1>>};
    // The steps of the call and the one after the pop. Until it gets the argument, the register may be owed what a
    // branch answered, which it then no longer is.
    if (!HasShape(call, count, shape, 2)) return false;
    // The return comes back to the pop.
    if (!ReturnsToNext(call + 2)) return false;
    // The callee's, as its own translation left them or, where it is the caller, as they are before any pair. Its
    // slots 0 and 1 hold the saved registers, and slot 2 the argument.
    const int first_saved = call[2].first.index;
    // The saved registers as bits, a run of kSaved from the first one: with first_saved 4 it is (4
    // - 1) << 4, or 48, for registers 4 and 5.
    const uint32_t saved = ((1U << kSaved) - 1) << first_saved;
    const Step* branch = call[2].target;
    if (!branch || !OwesNothing(*branch) ||
        (branch->handler != Handler<BranchOfOne> && branch->handler != Handler<EntryOfOne>))
        return false;
    // The branch has to compare the argument itself. Its answer may go into either of the saved
    // registers, as the return brings back both.
    if (branch->first.index != kSaved || (saved & (1U << branch->first.member)) == 0) return false;
    // The leaf comes straight after the branch, where the relation does not hold. Compared with an
    // immediate of 2, an argument of 1 fails 1 >= 2 and returns here, while 5 goes to the branch's
    // target and needs a real call.
    const Step* leaf = branch + 1;
    if (leaf->handler != Handler<CopyNumber<Via::Stack, Via::Register>> &&
        leaf->handler != Handler<Pair<CopyNumber<Via::Stack, Via::Register>, RestoreAndReturn<kSaved>>>)
        return false;
    // The return has to restore as many registers as were saved, from the same first one on. The
    // count is in the handler's type and the first one in the operand.
    if (leaf[1].handler != Handler<RestoreAndReturn<kSaved>> || leaf[1].first.index != first_saved) return false;
    // The leaf returns its argument unchanged, in a register outside the saved ones, since the
    // restore that follows would otherwise put an old value over the result.
    if (leaf->first.index != kSaved || (saved & (1U << leaf->second.index)) != 0) return false;
    // What the leaf's steps owe, the restore puts an end to.
    return OwesOnly(leaf[0], saved) && OwesOnly(leaf[1], saved);
}

// Gives the step that handler, and what it needs to know of the callee's.
template <int kPushed>
void MarkLeafCall(Step* call) {
    // Only for steps that IsLeafCall<kPushed> has accepted: the targets are followed without a
    // test for null. Everything about the callee is read here, once, and kept in the step, so the
    // step describes the callee as it was when marked.
    const Step* branch = call[5].target;
    const Step* leaf = branch->target;
    call->handler = Handler<TakLeafCall<kPushed>>;
    // The first operand can be written over because the number of slots to push is in the
    // handler's type. It gets the result's register, and the larger of the cost up to the call and
    // the cost up to the branch: 4 and 3 give 7, while 4 and -2 give 4, the cost before the
    // branch.
    call->first = {leaf->second.index, std::max(call[5].cost, call[5].cost + branch->cost)};
    // The cost of the way there and back, less the position of the pop at which the caller goes
    // on. Costs of 4 for the call, 3 for the branch and 2 for the return, with the pop at position
    // 6, give 4 + 3 + 2 - 6 = 3.
    call->cost = call[5].cost + branch->cost + leaf[1].cost - call[6].position;
}

}  // namespace

// Has to run before steps are joined in pairs, as the shapes are made of single handlers. Only the
// first step of a shape is changed and none is added or removed, so indexes and targets stay as
// they were. The order of the passes matters: the last one replaces the handler of a bare call,
// which the first one still has to find as the sixth step of its shape.
void MarkLeafCalls(std::span<Step> steps) {
    // The calls of LeafCall steps keep their handlers, which their pairs and jumps need.
    std::vector<bool> is_made = std::vector<bool>(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        // The count passed on is that of the steps from i to the end, at least 1 here, which is
        // what keeps the checks inside the span. A step pushes either three or six slots, so at
        // most one of the two shapes fits.
        const bool three = IsLeafCall<3>(&steps[i], steps.size() - i);
        const bool six = !three && IsLeafCall<6>(&steps[i], steps.size() - i);
        if (three) MarkLeafCall<3>(&steps[i]);
        if (six) MarkLeafCall<6>(&steps[i]);
        // Remembers the call inside the shape, five steps on: a shape that starts at 10 has its
        // call at 15. The index is in range, as the check found more than seven steps from i.
        // Without the mark, the last pass would take this call for one of its own and replace its
        // handler.
        if (three || six) is_made[i + 5] = true;
    }
    // Marking in the first pass cannot hide a callee from this one or the next: it changes steps
    // that push, and never the branch, copy or return that the checks look for in a callee, even
    // where the callee is in the same span.
    for (size_t i = 0; i < steps.size(); ++i) {
        Step* const call = &steps[i];
        if (!IsLeafCallOfOne(call, steps.size() - i)) continue;
        const Step* leaf = call[2].target + 1;
        call->handler = Handler<FibLeafCall>;
        // The first operand is left alone, as the subtraction that begins the joined handler still
        // reads its slot from there. The second gets the register of the result and the cost of
        // the call.
        call->second = {leaf->second.index, call[2].cost};
        // The branch's cost is not part of this sum, unlike in MarkLeafCall, where the leaf is
        // reached by taking the branch; here the branch is passed by. A call of 5, a return of 2
        // and a pop at position 4 give 5 + 2 - 4 = 3.
        call->cost = call[2].cost + leaf[1].cost - call[3].position;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        Step* const call = &steps[i];
        // What is left are calls whose arguments were put into their slots by other steps than
        // those of a whole shape. Calls already covered by an earlier step are passed over before
        // the more costly check.
        if (is_made[i] || !IsCallToLeaf(call, steps.size() - i)) continue;
        const Step* branch = call->target;
        const Step* leaf = branch->target;
        call->handler = Handler<TakLastCall>;
        // The call's own cost stays in its `cost` and is therefore not in this sum: 3 for the
        // branch and 2 for the return, less a position of 6, give -1, which with a call of 4 comes
        // to the same 3 as in MarkLeafCall. Only the `member` halves are written, since the
        // `index` halves still hold the saved register and the address to return to.
        call->first.member = branch->cost + leaf[1].cost - call[1].position;
        call->second.member = leaf->second.index;
    }
}

// Gives null where the table has no row for the two in this order, and the steps then have no
// joined handler. CheckRoom followed by Owe<Via::Stack, true> is found, for example, but not the
// reverse. The search goes through the rows one by one, a cost for each lookup and not for each
// step run.
StepHandler PairedHandler(StepHandler first, StepHandler second) {
    const std::vector<PairedHandlers>& pairs = Pairs();
    const auto pair = std::ranges::find_if(
        pairs, [&](const PairedHandlers& each) { return each.first == first && each.second == second; });
    return pair == pairs.end() ? nullptr : pair->both;
}

// True for exactly the handlers that MarkLeafCalls gives out. One that joins a leaf call with a
// step before it, as the last row of the pair table does, is a different handler and gives false.
// Another kind of leaf call has to be added here as well.
bool IsLeafCallHandler(StepHandler handler) {
    return handler == Handler<TakLeafCall<3>> || handler == Handler<TakLeafCall<6>> ||
           handler == Handler<TakLastCall> || handler == Handler<FibLeafCall>;
}

}  // namespace zarvel::vm
