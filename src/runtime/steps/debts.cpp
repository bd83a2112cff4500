#include "runtime/steps/debts.h"

#include <algorithm>

#include "runtime/analysis/register_flow.h"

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

// Of a path: nothing known yet, nothing owed, or a debt and the branches it comes from.
struct Owing {
    enum State { kUnknown, kNothing, kDebt };

    State state = kUnknown;
    Debt debt = {};
    std::vector<int> origins = {};  // groups, in order

    bool Same(const Owing& other) const { return state == other.state && debt == other.debt; }
};

struct Shape {
    int start = 0;
    int end = 0;
    // Of a branch that may owe its answer, what it owes each way.
    Debt if_taken = {};
    Debt if_passed = {};
    bool looks = false;  // lets something look at the registers
    std::vector<int> predecessors = {};
};

class DebtFinder {
public:
    DebtFinder(const InstructionList& code, GroupFinder& groups) : code_(code), group_at_(code.size() + 1, -1) {
        for (int index = 0; index < std::ssize(code);) {
            const Group group = groups.At(index);
            Shape& shape = shapes_.emplace_back(Shape{index, group.end});
            const Instruction& last = code[group.end - 1];
            shape.looks = group.effect == Group::kNone && !OnlyMovesSlots(last.family);
            const int answer = group.effect == Group::kBranch ? group.branch_settles : -1;
            if (answer >= kFirstWorkRegister && last.FallsThrough() && last.Branch()->first != group.end) {
                // The answer is the comparison, and the branch is taken when that is `branch_when`.
                shape.if_taken = {answer, group.branch_when ? 1 : 0};
                shape.if_passed = {answer, group.branch_when ? 0 : 1};
            }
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
        defers_.resize(shapes_.size());
        // A jump into the middle of a group would be a path that nobody follows: then no branch owes anything.
        for (size_t s = 0; s < shapes_.size(); ++s)
            defers_[s] = links_groups && shapes_[s].if_taken.register_number >= 0;
    }

    Debts Find() {
        while (Settle()) {
        }
        Debts debts{std::vector<bool>(code_.size()), std::vector<Debt>(code_.size())};
        for (size_t s = 0; s + 1 < shapes_.size(); ++s) {
            debts.defers[shapes_[s].start] = defers_[s];
            if (in_[s].state == Owing::kDebt) debts.owed[shapes_[s].start] = in_[s].debt;
        }
        return debts;
    }

private:
    bool Link(int from, int to) {
        if (to < 0) return false;
        shapes_[to].predecessors.push_back(from);
        return true;
    }

    Touch TouchOf(const Shape& shape, int number) const {
        for (int i = shape.start; i < shape.end; ++i) {
            if (const Touch touch = vm::TouchOf(code_[i], number); touch != Touch::None) return touch;
        }
        return Touch::None;
    }

    // What the group passes on to a successor.
    Owing Out(int s, int successor) const {
        const Shape& shape = shapes_[s];
        if (defers_[s]) {
            const bool is_taken = successor == group_at_[code_[shape.end - 1].Branch()->first];
            return {Owing::kDebt, is_taken ? shape.if_taken : shape.if_passed, {s}};
        }
        const Owing& in = in_[s];
        if (in.state != Owing::kDebt) return in;
        if (shape.looks || TouchOf(shape, in.debt.register_number) != Touch::None) return {Owing::kNothing};
        return in;
    }

    // Finds what each group owes, and stops the branches whose debt could not be kept. Answers whether it stopped any.
    bool Settle() {
        in_.assign(shapes_.size(), {});
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t s = 0; s < shapes_.size(); ++s) {
                Owing in = s == 0 ? Owing{Owing::kNothing} : Owing{};
                for (const int predecessor : shapes_[s].predecessors) in = Meet(in, Out(predecessor, s));
                if (!in.Same(in_[s]) || in.origins != in_[s].origins) {
                    in_[s] = std::move(in);
                    changed = true;
                }
            }
        }
        std::vector<int> broken;
        for (size_t s = 0; s < shapes_.size(); ++s) {
            const Owing& in = in_[s];
            for (const int predecessor : shapes_[s].predecessors) {
                const Owing out = Out(predecessor, s);
                if (out.state == Owing::kDebt && !out.Same(in))
                    broken.insert(broken.end(), out.origins.begin(), out.origins.end());
            }
            if (in.state != Owing::kDebt) continue;
            const Touch touch = TouchOf(shapes_[s], in.debt.register_number);
            const bool is_kept = touch == Touch::Writes || (touch == Touch::None && !shapes_[s].looks && !defers_[s]);
            if (!is_kept) broken.insert(broken.end(), in.origins.begin(), in.origins.end());
        }
        for (const int origin : broken) defers_[origin] = false;
        return !broken.empty();
    }

    static Owing Meet(Owing a, const Owing& b) {
        if (b.state == Owing::kUnknown) return a;
        if (a.state == Owing::kUnknown) return b;
        if (!a.Same(b)) return {Owing::kNothing};
        for (const int origin : b.origins) {
            if (std::find(a.origins.begin(), a.origins.end(), origin) == a.origins.end()) a.origins.push_back(origin);
        }
        std::sort(a.origins.begin(), a.origins.end());
        return a;
    }

    const InstructionList& code_;
    std::vector<int> group_at_;  // by instruction index, the group that starts there
    std::vector<Shape> shapes_;
    std::vector<bool> defers_;
    std::vector<Owing> in_;
};

}  // namespace

Debts FindDebts(const InstructionList& code, GroupFinder& groups) { return DebtFinder(code, groups).Find(); }

}  // namespace zarvel::vm
