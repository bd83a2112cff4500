// Writes the steps of one function, choosing for each value the shortest way to reach it.
#pragma once

#include <utility>
#include <vector>

#include "runtime/steps/group.h"

namespace zarvel::vm {

class StepWriter {
public:
    // An operand of a step that is about to be written.
    struct Argument {
        Via via = Via::Accumulator;
        Access access = {};
        Immediate immediate = {};
        int holder = -1;  // the step that will fill in the immediate, if one does
    };

    int StepCount() const { return static_cast<int>(steps_.size()); }
    Step& At(int index) { return steps_[index]; }
    // By register bits, the temporaries that the step settles: the steps after it no longer owe them anything.
    uint32_t Settles(int index) const { return settles_[static_cast<size_t>(index)]; }

    // Makes one step the target of another, once the steps have stopped moving.
    void Link(int from, int to) { links_.emplace_back(from, to); }
    std::vector<Step> Finish();

    // The steps from here on belong to the group that starts at this address.
    void BeginGroup(int address, int position);

    // All answer the last step written, which is good until the next one is.
    Step& Write(StepHandler handler, const Argument& first, const Argument& second);
    Step& Write(StepHandler handler, const Argument& first) { return Write(handler, first, {}); }
    Step& Write(StepHandler handler) { return Write(handler, {}, {}); }
    Step& WriteEffect(const Group& group);

private:
    Step& WriteSettledEffect(const Group& group);
    void WriteSurelyEffectiveOperands(const Group& group, Argument& first, Argument& second);
    void Capture(const Node& node, StepHandler hold);
    Step& WriteSharedNumber(const Group& group, const Argument& from, const Argument& to);
    Step& WriteBranch(const Group& group, const Argument& left, const Argument& right);
    // With spares_destination, a register that the effect writes leaves rather than destroy what it held.
    Step& Assign(const Node& value, const Node* destination, bool spares_destination = false);
    Argument LocateSurely(const Node& node);
    Argument FoundSurely(const Node& node);
    Step& Update(const Node& operation);
    // The source and the slot of an update that checks them itself. The source is read where it stands on the stack,
    // unless `computes_source`.
    std::pair<Argument, Argument> UpdateOperands(const Node& operation, bool computes_source);

    Argument Locate(const Node& node);
    Argument LocateNode(const Node& node);
    Argument LocateBefore(const Node* later, const Node& node);
    void WriteIndexed(StepHandler (*select)(Via, Via), const Node& node);
    Argument Number(const Node& node);
    Argument Accumulate(const Node& node, int type);
    Argument NumberBefore(const Node* later, const Node& node, int type);
    Argument Hold(StepHandler handler);
    // The right operand of a branch that cannot hand the group back once it has read it: a constant that a temporary
    // known to hold no object is owed is owed by the branch (see Via::Constant).
    Argument RightNumber(const Node& node, int type);
    std::pair<Argument, Argument> Operands(const Node& operation, bool left_may_stay);
    void Compute(const Node& operation);

    // The values that settles wait for, and where the argument that holds each goes.
    struct Awaited {
        const Node* value;
        Argument* argument;
    };

    std::vector<Step> steps_;
    std::vector<uint32_t> settles_;  // by step
    std::vector<std::pair<int, int>> links_;
    std::vector<Awaited> captures_;

    // The constants that the group's temporaries are owed, and whether a step that reads one owes it.
    struct OwedConstant {
        const Node* value;
        int register_number;
        bool is_read = false;
    };
    std::vector<OwedConstant> owed_constants_;
    int address_ = 0;
    int position_ = 0;
};

}  // namespace zarvel::vm
