#include "runtime/steps/debts.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "runtime/analysis/register_flow.h"
#include "runtime/handle.h"
#include "runtime/steps/step.h"

namespace zarvel::vm {
namespace {

// What an instruction does to a register before anything else touches it.
enum class Touch { None, Reads, Writes };

bool NamesInRange(const CodeOperand& range, int number) {
    return number >= range.first && number < range.first + range.second;
}

Touch TouchOf(const Instruction& instruction, int number) {
    const CodeOperand& operand = instruction.operands[0];
    if (instruction.family == kOpPushr) return NamesInRange(operand, number) ? Touch::Reads : Touch::None;
    if (instruction.family == kOpPopr) return NamesInRange(operand, number) ? Touch::Writes : Touch::None;
    const auto bit = static_cast<size_t>(number);
    const bool writes = RegistersWritten(instruction)[bit];
    const auto count = static_cast<size_t>(kInstructionTable[instruction.family].operand_count);
    for (size_t i = 0; i < count; ++i) {
        const CodeOperand& each = instruction.operands[i];
        const bool is_written = writes && &each == &Destination(instruction);
        if (!is_written && RegistersOf(each)[bit]) return Touch::Reads;
    }
    return writes ? Touch::Writes : Touch::None;
}

// The registers whose handle the instruction replaces, those that it restores for the caller included.
RegisterSet WrittenBy(const Instruction& instruction) {
    RegisterSet written = RegistersWritten(instruction);
    const CodeOperand& operand = instruction.operands[0];
    if (instruction.family == kOpPopr) {
        for (int number = operand.first; number < operand.first + operand.second && number < kRegisterCount; ++number)
            written.set(static_cast<size_t>(number));
    }
    if (instruction.family == kOpPop && operand.IsRegister() && operand.first >= 0 && operand.first < kRegisterCount)
        written.set(static_cast<size_t>(operand.first));
    return written;
}

// The slots that the instruction pushes, less those it pops.
int StackEffectOf(const Instruction& instruction) {
    const CodeOperand& operand = instruction.operands[0];
    switch (instruction.family) {
        case kOpPush:
        case kOpPushNull: return 1;
        case kOpPushm: return operand.first;
        case kOpPushr: return operand.second;
        case kOpPop:
        case kOpPopDiscard: return -1;
        case kOpPopm: return -operand.first;
        case kOpPopr: return -operand.second;
        default: return 0;
    }
}

// Whether the steps of an instruction that is a group of its own go on without anything looking at the registers.
bool OnlyMovesSlots(ZILOpcode family) {
    switch (family) {
        case kOpPushm:
        case kOpPushr:
        case kOpPopDiscard:
        case kOpPopm:
        case kOpPopr:
        case kOpPop:
        case kOpBra: return true;
        default: return false;
    }
}

// While a handle is owed, it must stay where it was found: in these registers and slots near the top of the stack.
struct Hold {
    RegisterSet registers;
    RegisterSet slots;
};

// What a path owes one register, and the groups where the debt starts.
struct Debt {
    enum Kind { kUnknown, kNothing, kAnswer, kShare };

    Kind kind = kUnknown;
    int value = 0;   // of an answer
    Hold hold = {};  // of a share
    // Whether the register may hold an object: one that it held when it started to be owed, or, where it held one then,
    // the one that it is owed, which the step that starts the debt then puts in its place. Else what it holds is a
    // number or null.
    bool may_hold_object = false;
    std::vector<int> origins = {};
    bool may_owe_object = false;  // of a share
    // Of a share: whether a jump started it on some path, by owing the register what it held. The interpreter may then
    // bring the register there holding an object that nothing else keeps, unless every such jump checks that it holds
    // the handle that a slot keeps, and the interpreter's entry does too (see FixedOrigins).
    bool is_adopted = false;
    bool is_adopted_unchecked = false;

    bool IsOwed() const { return kind == kAnswer || kind == kShare; }
    // Whether the steps must take the register to hold an object. Where a path that a jump started meets one that owes
    // an object, the interpreter cannot tell them apart.
    bool MayHoldObject() const { return may_hold_object || (is_adopted_unchecked && may_owe_object); }
    // Owed something, and known to hold a number or null.
    bool IsPlain() const { return IsOwed() && !MayHoldObject(); }
    bool IsLike(const Debt& other) const { return kind == other.kind && (kind != kAnswer || value == other.value); }
    bool IsSame(const Debt& other) const {
        return IsLike(other) && hold.registers == other.hold.registers && hold.slots == other.hold.slots &&
               may_hold_object == other.may_hold_object && origins == other.origins &&
               may_owe_object == other.may_owe_object && is_adopted == other.is_adopted &&
               is_adopted_unchecked == other.is_adopted_unchecked;
    }
};

struct Shape {
    int start = 0;
    int end = 0;
    // Of a branch that may owe its answer: the register and what it owes each way.
    int answer = -1;
    int if_taken = 0;
    int if_passed = 0;
    bool looks = false;  // lets something look at the registers
    bool is_jump = false;
    // What it does to the stack: the slots it pushes less those it pops, and how many of those it found it pops.
    int depth = 0;
    int popped = 0;
    bool moves_stack_plainly = true;
    // Whether its steps find the stack's top where the first does, as they pay: it does not move the stack, its one
    // move is a push by its last step, or it is one instruction that pops, whose step pays as it found the stack.
    bool finds_top = true;
    RegisterSet written = {};        // the registers whose handle it replaces
    RegisterSet slots_written = {};  // the stack slots, as they were found, whose handle it replaces
    // The temporaries that the group may owe the handle it would settle, where that handle stays, and whether it may be
    // an object.
    struct Share {
        int number;
        Hold hold;
        bool may_be_object;
    };
    std::vector<Share> shares = {};
    // What it does first to each register.
    RegisterSet reads_first = {};
    RegisterSet writes_first = {};
    std::vector<int> predecessors = {};
    std::vector<int> successors = {};

    const Share* ShareOf(int number) const {
        for (const Share& share : shares) {
            if (share.number == number) return &share;
        }
        return nullptr;
    }
};

class DebtFinder {
public:
    DebtFinder(const InstructionList& code, GroupFinder& groups) : code_(code), group_at_(code.size() + 1, -1) {
        for (int index = 0; index < std::ssize(code);) {
            const Group group = groups.At(index);
            Shape& shape = shapes_.emplace_back(Shape{index, group.end});
            Describe(shape, group);
            group_at_[index] = static_cast<int>(shapes_.size()) - 1;
            index = group.end;
        }
        // The end of the code, where the steps hand back.
        group_at_[code.size()] = static_cast<int>(shapes_.size());
        shapes_.push_back({static_cast<int>(code.size()), static_cast<int>(code.size())});
        shapes_.back().looks = true;
        bool links_groups = true;
        for (int s = 0; s + 1 < std::ssize(shapes_); ++s) {
            const Instruction& last = code[shapes_[s].end - 1];
            if (last.FallsThrough()) links_groups = Link(s, group_at_[shapes_[s].end]) && links_groups;
            if (const CodeOperand* branch = last.Branch())
                links_groups = Link(s, group_at_[branch->first]) && links_groups;
        }
        const size_t count = shapes_.size();
        defers_.resize(count);
        owes_.resize(count);
        adopts_.resize(count);
        may_adopt_.resize(count);
        pays_.resize(count);
        pays_answer_.resize(count);
        checks_slot_.resize(count);
        // A jump into the middle of a group would be a path that nobody follows: then nothing is owed.
        if (!links_groups) return;
        for (size_t s = 0; s < count; ++s) {
            defers_[s] = shapes_[s].answer >= 0;
            for (int number = 0; number < kRegisterCount; ++number)
                owes_[s][static_cast<size_t>(number)] = shapes_[s].ShareOf(number) != nullptr;
            if (shapes_[s].is_jump) may_adopt_[s].set();
        }
    }

    Debts Find() {
        const size_t count = shapes_.size();
        std::vector<Owed> owed(count);
        std::vector<RegisterSet> plain(count);
        std::vector<RegisterSet> kept(count);
        std::vector<std::array<int8_t, kRegisterCount>> fixed_slots(count, GroupDebts::Unfixed());
        std::vector<RegisterSet> fixes(count);
        for (int number = kFirstWorkRegister; number < kRegisterCount; ++number) {
            const auto bit = static_cast<size_t>(number);
            const bool starts_any = std::any_of(shapes_.begin(), shapes_.end(), [&](const Shape& shape) {
                const auto s = static_cast<size_t>(&shape - shapes_.data());
                return (defers_[s] && shape.answer == number) || owes_[s][bit];
            });
            if (!starts_any) continue;
            while (Settle(number)) {
            }
            const std::vector<bool> is_fixed = FixedOrigins(number);
            const uint32_t mask = 1U << bit;
            for (size_t s = 0; s < count; ++s) {
                const Debt& in = in_[s];
                if (in.kind == Debt::kShare && !Keeps(s, number, in)) pays_[s].set(bit);
                if (PaysAnswer(s, number)) pays_[s].set(bit);
                if (in.kind == Debt::kAnswer) {
                    owed[s].answers |= mask;
                    if (in.value != 0) owed[s].answer_values |= mask;
                }
                if (in.kind == Debt::kShare) owed[s].shares |= mask;
                if (in.IsPlain()) plain[s].set(bit);
                if (in.kind == Debt::kShare && !in.is_adopted) kept[s].set(bit);
                // A jump only starts to owe what nothing owes yet.
                if (in.kind != Debt::kNothing && !PaysAnswer(s, number)) adopts_[s].reset(bit);
                if (is_fixed[s]) fixes[s].set(bit);
                if (CarriesFixed(s, is_fixed)) fixed_slots[s][bit] = static_cast<int8_t>(SlotOf(in.hold));
            }
            // A jump that checks the register finds the slot where the group it goes to does.
            for (size_t s = 0; s < count; ++s) {
                if (!is_fixed[s] || !adopts_[s][bit]) continue;
                fixed_slots[s][bit] = fixed_slots[BranchTarget(s)][bit];
            }
        }
        Debts debts(code_.size() + 1);
        for (size_t s = 0; s < count; ++s) {
            RegisterSet checks;
            if (adopts_[s].any()) {
                checks = adopts_[s] & plain[BranchTarget(s)] & ~fixes[s];
            }
            debts[static_cast<size_t>(shapes_[s].start)] = {defers_[s], owes_[s], adopts_[s], pays_[s],       plain[s],
                                                            kept[s],    checks,   owed[s],    fixed_slots[s], fixes[s]};
        }
        return debts;
    }

private:
    // The one stack slot that keeps the handle, or -1.
    static int SlotOf(const Hold& hold) {
        if (hold.registers.any() || hold.slots.count() != 1) return -1;
        int slot = 0;
        while (!hold.slots[static_cast<size_t>(slot)]) ++slot;
        return slot;
    }

    // Whether the group is owed a share that only fixed origins start.
    bool CarriesFixed(size_t s, const std::vector<bool>& is_fixed) const {
        const Debt& in = in_[s];
        return in.kind == Debt::kShare && !in.origins.empty() &&
               std::all_of(in.origins.begin(), in.origins.end(),
                           [&](int origin) { return is_fixed[static_cast<size_t>(origin)]; });
    }

    // Whether the register may hold the handle of the slot as the jump ends, as it goes into a loop, as far as that
    // matters: a jump that checks for the slot's handle and does not find it hands the loop's first pass to the
    // interpreter. That costs little where it happens once as the code comes into the outer loops that run the jump
    // again and again, but not every time round: within them, the last instruction to write the register on each way
    // to the jump must give it the slot's handle.
    bool MayHoldTheSlotsHandle(size_t jump, int number, int slot) const {
        const auto bit = static_cast<size_t>(number);
        const std::vector<bool> is_round = Round(jump);
        std::vector<int> moved_at(shapes_.size(), INT_MIN);  // by group: what the instructions after it push
        std::vector<size_t> ways = {jump};
        moved_at[jump] = 0;
        while (!ways.empty()) {
            const size_t s = ways.back();
            ways.pop_back();
            const Shape& shape = shapes_[s];
            int moved = moved_at[s];
            bool is_written = false;
            for (int i = shape.end - 1; i >= shape.start && !is_written; --i) {
                const Instruction& instruction = code_[i];
                if (WrittenBy(instruction)[bit]) {
                    const CodeOperand& source = instruction.operands[0];
                    if (instruction.family != kOpMove || source.kind != ZILOperandKind::Stack ||
                        source.first + moved != slot)
                        return false;
                    is_written = true;
                }
                moved += StackEffectOf(instruction);
            }
            if (is_written) continue;
            for (const int predecessor : shape.predecessors) {
                const auto before = static_cast<size_t>(predecessor);
                if (!is_round[before]) continue;
                // Round the loop without a write, as where an inner loop runs no pass: that way says nothing.
                if (before == jump) continue;
                if (moved_at[before] == INT_MIN) {
                    moved_at[before] = moved;
                    ways.push_back(before);
                } else if (moved_at[before] != moved) {
                    return false;
                }
            }
        }
        return true;
    }

    // The group that the last instruction of a group branches to.
    size_t BranchTarget(size_t s) const {
        return static_cast<size_t>(group_at_[code_[shapes_[s].end - 1].Branch()->first]);
    }

    // The groups on a way from the group back to it.
    std::vector<bool> Round(size_t group) const {
        const auto reach = [&](std::vector<int> Shape::*next) {
            std::vector<bool> is_reached(shapes_.size());
            std::vector<size_t> ways = {group};
            while (!ways.empty()) {
                const size_t s = ways.back();
                ways.pop_back();
                for (const int other : shapes_[s].*next) {
                    if (!is_reached[static_cast<size_t>(other)]) {
                        is_reached[static_cast<size_t>(other)] = true;
                        ways.push_back(static_cast<size_t>(other));
                    }
                }
            }
            return is_reached;
        };
        std::vector<bool> is_round = reach(&Shape::successors);
        const std::vector<bool> reaches_back = reach(&Shape::predecessors);
        for (size_t s = 0; s < shapes_.size(); ++s) is_round[s] = is_round[s] && reaches_back[s];
        return is_round;
    }

    // A share of a handle that one stack slot keeps, which starts where the register holds no object, is paid from
    // that slot: it needs no record, nor a step to write one. Every group that carries it must find the slot where its
    // first step does, and every debt that it meets on the way must be such a share too, or one that a jump into a loop
    // starts. Such a jump checks that the register holds the handle in the slot, and holds null instead of an object,
    // as the interpreter's entry to each group on the way does: else they leave. Answers the groups that start one.
    std::vector<bool> FixedOrigins(int number) {
        const size_t count = shapes_.size();
        std::vector<bool> is_fixed(count);
        if (!Step::MayFix(number)) return is_fixed;
        const auto bit = static_cast<size_t>(number);
        for (size_t s = 0; s < count; ++s) {
            if (!adopts_[s][bit]) continue;
            const Debt& there = in_[BranchTarget(s)];
            checks_slot_[s][bit] = there.kind == Debt::kShare && MayHoldTheSlotsHandle(s, number, SlotOf(there.hold));
        }
        for (bool changed = true; changed;) {
            // What the register holds on each path, with the jumps that check it taken to hold no object.
            while (Settle(number)) {
            }
            for (size_t origin = 0; origin < count; ++origin) {
                const Shape::Share* share = shapes_[origin].ShareOf(number);
                is_fixed[origin] = checks_slot_[origin][bit] ||
                                   (owes_[origin][bit] && in_[origin].IsPlain() && share && SlotOf(share->hold) >= 0);
            }
            for (bool shrinks = true; shrinks;) {
                shrinks = false;
                for (size_t s = 0; s < count; ++s) {
                    const Debt& in = in_[s];
                    if (in.kind != Debt::kShare) continue;
                    const bool finds_slot = shapes_[s].finds_top || pays_[s][bit];
                    if (CarriesFixed(s, is_fixed) && SlotOf(in.hold) >= 0 && finds_slot) continue;
                    for (const int origin : in.origins) {
                        shrinks = shrinks || is_fixed[static_cast<size_t>(origin)];
                        is_fixed[static_cast<size_t>(origin)] = false;
                    }
                }
            }
            // A jump that stays unfixed checks nothing, which may leave other registers less plain: again.
            changed = false;
            for (size_t s = 0; s < count; ++s) {
                if (checks_slot_[s][bit] && !is_fixed[s]) {
                    checks_slot_[s].reset(bit);
                    changed = true;
                }
            }
        }
        return is_fixed;
    }

    void Describe(Shape& shape, const Group& group) {
        const Instruction& last = code_[group.end - 1];
        shape.looks = group.effect == Group::kNone && !OnlyMovesSlots(last.family);
        shape.is_jump = group.effect == Group::kNone && last.family == kOpBra;
        for (int i = shape.start; i < shape.end; ++i) {
            const Instruction& instruction = code_[i];
            for (int number = kFirstWorkRegister; number < kRegisterCount; ++number) {
                const auto bit = static_cast<size_t>(number);
                if (shape.reads_first[bit] || shape.writes_first[bit]) continue;
                const Touch touch = vm::TouchOf(instruction, number);
                shape.reads_first[bit] = touch == Touch::Reads;
                shape.writes_first[bit] = touch == Touch::Writes;
            }
            shape.written |= WrittenBy(instruction);
            const Effect effect = EffectOf(instruction.family);
            if (effect == Effect::Share || effect == Effect::Create) {
                const CodeOperand& destination = Destination(instruction);
                const int slot = destination.first - shape.depth;
                if (destination.kind == ZILOperandKind::Stack && slot >= 0 && slot < kRegisterCount)
                    shape.slots_written.set(static_cast<size_t>(slot));
            }
            shape.finds_top = shape.finds_top && StackEffectOf(instruction) == 0;
            shape.depth += StackEffectOf(instruction);
            shape.popped = std::max(shape.popped, -shape.depth);
            if (instruction.family == kOpPop && !instruction.operands[0].IsRegister())
                shape.moves_stack_plainly = false;
        }
        // A value pushed by the effect, or a push or pop on its own.
        const bool is_alone = shape.end - shape.start == 1;
        const bool pops_alone = is_alone && (last.family == kOpPopm || last.family == kOpPopDiscard ||
                                             last.family == kOpPop || last.family == kOpPopr);
        const bool is_push =
            last.family == kOpPush || last.family == kOpPushNull || last.family == kOpPushm || last.family == kOpPushr;
        const bool pushes_last =
            shape.depth > 0 && shape.popped == 0 &&
            ((group.effect == Group::kAssign && !group.destination && shape.depth == 1) || (is_alone && is_push));
        shape.finds_top = shape.finds_top || pops_alone || pushes_last;
        const int answer = group.effect == Group::kBranch ? group.branch_settles : -1;
        if (answer >= kFirstWorkRegister && last.FallsThrough() && last.Branch()->first != group.end) {
            // The answer is the comparison, and the branch is taken when that is `branch_when`.
            shape.answer = answer;
            shape.if_taken = group.branch_when ? 1 : 0;
            shape.if_passed = group.branch_when ? 0 : 1;
        }
        const auto may_owe = [&](int number, std::optional<Hold> hold, bool may_be_object) {
            if (hold) shape.shares.push_back({number, *hold, may_be_object});
        };
        // A temporary that another one then shares must hold its number for real, or the other would share the handle
        // that it held before.
        RegisterSet shared;
        for (const Group::Settle& settle : group.settles) {
            if (settle.shares_with >= 0) shared.set(static_cast<size_t>(settle.shares_with));
        }
        for (const Group::Settle& settle : group.settles) {
            const Node& value = *settle.value;
            if (settle.shares_with >= 0 || shared[static_cast<size_t>(settle.register_number)]) continue;
            // A number of its own is owed by value, which nothing can change.
            if (value.IsHandle())
                may_owe(settle.register_number, HoldOf(shape, value, false),
                        value.kind != Node::kConstant || !value.handle || value.handle->HasPayload());
            if (!value.IsHandle() && (value.type == type_int || value.type == type_float))
                may_owe(settle.register_number, Hold{}, false);
        }
        if (group.effect == Group::kAssign && group.shares_with >= 0) {
            Hold pushed;
            pushed.slots.set(0);
            may_owe(group.shares_with, group.destination ? HoldOf(shape, *group.destination, true) : pushed, false);
        }
    }

    // Moves a held slot as the group moves the stack. Answers false when the group pops it, or it goes too deep.
    static bool Follow(const Shape& shape, Hold& hold) {
        if (hold.slots.none() || shape.depth == 0) return true;
        if (!shape.moves_stack_plainly) return false;
        RegisterSet slots;
        for (int slot = 0; slot < kRegisterCount; ++slot) {
            if (!hold.slots[static_cast<size_t>(slot)]) continue;
            const int moved = slot + shape.depth;
            if (slot < shape.popped || moved < 0 || moved >= kRegisterCount) return false;
            slots.set(static_cast<size_t>(moved));
        }
        hold.slots = slots;
        return true;
    }

    // Where a handle that a group settles stays once the group is over, if it stays put that long. The group itself
    // may write the slot only where it is the slot that the effect shares with the temporary.
    static std::optional<Hold> HoldOf(const Shape& shape, const Node& value, bool is_destination) {
        Hold hold;
        const auto index = static_cast<size_t>(value.index);
        switch (value.kind) {
            case Node::kConstant:
                if (!value.handle) return std::nullopt;
                return hold;
            case Node::kRegister:
                // Only the work registers are followed.
                if (value.index < kFirstWorkRegister || value.index >= kRegisterCount) return std::nullopt;
                if (!is_destination && shape.written[index]) return std::nullopt;
                hold.registers.set(index);
                return hold;
            case Node::kStack:
                if (value.index < 0 || value.index >= kRegisterCount) return std::nullopt;
                if (!is_destination && shape.slots_written[index]) return std::nullopt;
                hold.slots.set(index);
                return Follow(shape, hold) ? std::optional(hold) : std::nullopt;
            default: return std::nullopt;
        }
    }

    bool Link(int from, int to) {
        if (to < 0) return false;
        shapes_[to].predecessors.push_back(from);
        shapes_[static_cast<size_t>(from)].successors.push_back(to);
        return true;
    }

    static Touch TouchOf(const Shape& shape, int number) {
        const auto bit = static_cast<size_t>(number);
        return shape.reads_first[bit] ? Touch::Reads : shape.writes_first[bit] ? Touch::Writes : Touch::None;
    }

    static bool Disturbs(const Shape& shape, const Debt& debt) {
        if (debt.kind != Debt::kShare) return false;
        Hold hold = debt.hold;
        return (shape.written & hold.registers).any() || (shape.slots_written & hold.slots).any() ||
               !Follow(shape, hold);
    }

    // Whether the group's steps can carry what it is owed: to where it writes the register, or through.
    bool Keeps(size_t s, int number, const Debt& in) const {
        const Shape& shape = shapes_[s];
        const Touch touch = TouchOf(shape, number);
        return (touch == Touch::Writes || (touch == Touch::None && !shape.looks)) && !Disturbs(shape, in);
    }

    // What the group passes on to a successor.
    Debt Out(size_t s, int number, size_t successor) const {
        const Shape& shape = shapes_[s];
        const auto bit = static_cast<size_t>(number);
        if (defers_[s] && shape.answer == number) {
            const bool is_taken = successor == BranchTarget(s);
            return {Debt::kAnswer, is_taken ? shape.if_taken : shape.if_passed, {}, false, {static_cast<int>(s)}};
        }
        if (owes_[s][bit]) {
            const Shape::Share& share = *shape.ShareOf(number);
            // Starting to owe leaves what the register holds alone, unless that is an object, which the step then
            // replaces with what is owed.
            const bool may_hold_object = share.may_be_object && !HoldsNoObject(s, number);
            return {Debt::kShare, 0, share.hold, may_hold_object, {static_cast<int>(s)}, share.may_be_object};
        }
        const Debt& in = PaysAnswer(s, number) ? kPaid : in_[s];
        if (in.IsOwed()) {
            if (TouchOf(shape, number) != Touch::None || !Keeps(s, number, in)) return {Debt::kNothing};
            Debt out = in;
            Follow(shape, out.hold);
            return out;
        }
        // What it held is no object: the step that starts to owe it makes sure (see GroupDebts::checks).
        if (in.kind == Debt::kNothing && adopts_[s][bit])
            return {Debt::kShare, 0, {}, false, {static_cast<int>(s)}, false, true, !checks_slot_[s][bit]};
        return in;
    }

    // Whether the register holds no object as the group starts: it is owed something and held none when that began, or
    // it gets a number there. Taken to be so until the paths to the group are known.
    bool HoldsNoObject(size_t s, int number) const {
        const Debt& in = in_[s];
        return in.kind == Debt::kUnknown || PaysAnswer(s, number) || in.IsPlain();
    }

    static Debt Meet(Debt a, const Debt& b) {
        if (b.kind == Debt::kUnknown) return a;
        if (a.kind == Debt::kUnknown) return b;
        if (!a.IsLike(b)) return {Debt::kNothing};
        for (const int origin : b.origins) {
            if (std::find(a.origins.begin(), a.origins.end(), origin) == a.origins.end()) a.origins.push_back(origin);
        }
        std::sort(a.origins.begin(), a.origins.end());
        a.hold.registers |= b.hold.registers;
        a.hold.slots |= b.hold.slots;
        a.may_hold_object = a.may_hold_object || b.may_hold_object;
        a.may_owe_object = a.may_owe_object || b.may_owe_object;
        a.is_adopted = a.is_adopted || b.is_adopted;
        a.is_adopted_unchecked = a.is_adopted_unchecked || b.is_adopted_unchecked;
        return a;
    }

    // Whether the group pays the answer that it is owed before it runs, which then owes nothing.
    bool PaysAnswer(size_t s, int number) const {
        return in_[s].kind == Debt::kAnswer && pays_answer_[s][static_cast<size_t>(number)];
    }

    // Whether the group, which carries the answer of a loop's branch along the way out of the loop, may pay it before
    // it runs, so that the branch need not settle it on every pass.
    bool PaysOnLeavingLoop(size_t s, int number) const {
        const Debt& in = in_[s];
        const bool starts_one = (defers_[s] && shapes_[s].answer == number) || owes_[s][static_cast<size_t>(number)];
        if (in.kind != Debt::kAnswer || starts_one) return false;
        return std::all_of(in.origins.begin(), in.origins.end(), [&](int origin) {
            const Shape& branch = shapes_[static_cast<size_t>(origin)];
            return code_[branch.end - 1].Branch()->first <= branch.start && in.value == branch.if_passed;
        });
    }

    // Finds what each group owes the register, and stops the debts that could not be kept, or lets jumps into a loop
    // start one. Answers whether it changed anything.
    bool Settle(int number) {
        const auto bit = static_cast<size_t>(number);
        in_.assign(shapes_.size(), {});
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t s = 0; s < shapes_.size(); ++s) {
                Debt in = s == 0 ? Debt{Debt::kNothing} : Debt{};
                for (const int predecessor : shapes_[s].predecessors)
                    in = Meet(in, Out(static_cast<size_t>(predecessor), number, s));
                if (!in.IsSame(in_[s])) {
                    in_[s] = std::move(in);
                    changed = true;
                }
            }
        }
        std::vector<int> broken;
        bool adopted = false;
        for (size_t s = 0; s < shapes_.size(); ++s) {
            const Debt& in = in_[s];
            std::vector<Debt> outs;
            for (const int predecessor : shapes_[s].predecessors)
                outs.push_back(Out(static_cast<size_t>(predecessor), number, s));
            const bool meets_unlike = std::any_of(outs.begin(), outs.end(), [&](const Debt& out) {
                return out.kind != Debt::kUnknown && !out.IsLike(in);
            });
            if (meets_unlike) {
                const auto has = [&](Debt::Kind kind) {
                    return std::any_of(outs.begin(), outs.end(), [&](const Debt& out) { return out.kind == kind; });
                };
                // Paths that owe a handle meet paths that owe nothing: jumps among the latter may start to owe. An
                // answer gives way to a handle, since a branch settles it at little cost.
                const bool owes_handle = has(Debt::kShare);
                bool adopts = owes_handle && !has(Debt::kAnswer) && s != 0;
                std::vector<size_t> jumps;
                for (size_t i = 0; i < outs.size() && adopts; ++i) {
                    const auto predecessor = static_cast<size_t>(shapes_[s].predecessors[i]);
                    if (outs[i].kind != Debt::kNothing) continue;
                    adopts = may_adopt_[predecessor][bit];
                    jumps.push_back(predecessor);
                }
                if (adopts && !jumps.empty()) {
                    for (const size_t jump : jumps) adopts_[jump].set(bit);
                    adopted = true;
                } else {
                    const Debt::Kind given_up = owes_handle && has(Debt::kAnswer) ? Debt::kAnswer : Debt::kUnknown;
                    for (size_t i = 0; i < outs.size(); ++i) {
                        const Debt& out = outs[i];
                        if (!out.IsOwed() || (given_up != Debt::kUnknown && out.kind != given_up)) continue;
                        const auto predecessor = static_cast<size_t>(shapes_[s].predecessors[i]);
                        if (out.kind == Debt::kAnswer && !pays_answer_[predecessor][bit] &&
                            PaysOnLeavingLoop(predecessor, number)) {
                            pays_answer_[predecessor].set(bit);
                            adopted = true;
                        } else {
                            broken.insert(broken.end(), out.origins.begin(), out.origins.end());
                        }
                    }
                }
            }
            // A handle is paid instead.
            if (in.kind == Debt::kAnswer && !PaysAnswer(s, number) && !Keeps(s, number, in))
                broken.insert(broken.end(), in.origins.begin(), in.origins.end());
        }
        if (!adopted && broken.empty()) {
            // A handle that every path pays costs more than settling it at once, with a step of its own.
            std::vector<bool> is_written(shapes_.size());
            for (size_t s = 0; s < shapes_.size(); ++s) {
                const Debt& in = in_[s];
                if (in.kind == Debt::kShare && TouchOf(shapes_[s], number) == Touch::Writes && Keeps(s, number, in)) {
                    for (const int origin : in.origins) is_written[static_cast<size_t>(origin)] = true;
                }
            }
            for (size_t s = 0; s < shapes_.size(); ++s) {
                if ((owes_[s][bit] || adopts_[s][bit]) && !is_written[s]) broken.push_back(static_cast<int>(s));
            }
        }
        for (const int origin : broken) {
            const auto s = static_cast<size_t>(origin);
            if (shapes_[s].answer == number) defers_[s] = false;
            owes_[s].reset(bit);
            if (adopts_[s][bit]) {
                adopts_[s].reset(bit);
                may_adopt_[s].reset(bit);
            }
        }
        return adopted || !broken.empty();
    }

    static inline const Debt kPaid = {Debt::kNothing};

    const InstructionList& code_;
    std::vector<int> group_at_;  // by instruction index, the group that starts there
    std::vector<Shape> shapes_;
    // By group.
    std::vector<bool> defers_;
    std::vector<RegisterSet> owes_;
    std::vector<RegisterSet> adopts_;
    std::vector<RegisterSet> may_adopt_;
    std::vector<RegisterSet> pays_;
    std::vector<RegisterSet> pays_answer_;  // the answers that the group pays, as a loop is left
    std::vector<RegisterSet> checks_slot_;  // of a jump that adopts: the registers that it checks (see FixedOrigins)
    std::vector<Debt> in_;                  // for the register at hand
};

}  // namespace

Debts FindDebts(const InstructionList& code, GroupFinder& groups) { return DebtFinder(code, groups).Find(); }

}  // namespace zarvel::vm
