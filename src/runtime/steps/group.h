// Finds the instructions that can be executed as one: what they compute in temporary registers becomes a tree, and the
// last of them uses it.
#pragma once

#include <deque>
#include <vector>

#include "runtime/analysis/register_flow.h"
#include "runtime/program.h"
#include "runtime/steps/step.h"

namespace zarvel::vm {

// A value, in terms of the slots as they are when the group starts.
struct Node {
    enum Kind {
        // A handle that others may hold.
        kConstant,
        kRegister,  // index
        kStack,     // index
        kMember,    // member index of the object `left`
        kElement,   // of the array `left` at the index `right`
        // A number of its own.
        kCopy,  // of the handle `left`, provided that it is a number
        kUnary,
        kBinary,
        kComparison,
        kIsNull,
        kLength,
    };

    bool IsHandle() const { return kind < kCopy; }
    // To a step that reads a number, a copy is as good as what it was made from.
    const Node& Original() const { return kind == kCopy ? *left : *this; }

    Kind kind = kConstant;
    const Node* left = nullptr;
    const Node* right = nullptr;
    int index = 0;
    int size = 1;                 // of the tree
    int type = type_var;          // type_var when it is not known
    int operand_type = type_var;  // of an operation
    Operation operation = Operation::Add;
    Relation relation = Relation::Equal;
    Immediate constant = {};      // the value of a constant number
    ZILHandle* handle = nullptr;  // of a constant from the data segment
};

struct Group {
    enum Effect {
        kNone,    // a single instruction that has no operands to compute, or is left to the interpreter
        kAssign,  // the destination gets the value; with no destination, the value is pushed
        kUpdate,  // the value is an operation whose left operand is changed in place
        kBranch,  // when the value, a comparison, is `branch_when`
        kCheck,   // nothing but the checks
    };

    struct Check {
        const Node* value;
        int type;
    };

    int end = 0;  // the index of the instruction behind it
    Effect effect = kNone;
    const Node* value = nullptr;
    const Node* destination = nullptr;
    bool branch_when = false;
    std::vector<Check> checks = {};  // of the types of handles, which come first
};

class GroupFinder {
public:
    // Every register operand of the code must be valid.
    GroupFinder(const Program& program, const InstructionList& code);

    // The longest group from the instruction on. Its nodes are good until the next call.
    Group At(int first);

private:
    Group Longest(int first);
    const Node* Add(Node node);
    const Node* Number(int type, int value);
    const Node* Read(int register_number);
    const Node* Read(const CodeOperand& operand);
    const Node* Slot(const CodeOperand& operand);
    const Node* Operate(Node node, int type);
    const Node* Count(Operation direction, int type, const Node* value);
    const Node* Compare(Relation relation, int type, const Node* left, const Node* right);

    Group Describe(const Instruction& instruction);
    Group Assign(const Node* value, const CodeOperand& destination);
    Group Arithmetic(const Instruction& instruction);
    Group Branch(const Instruction& instruction);
    bool IsComplete(int last) const;

    const Program& program_;
    const InstructionList& code_;
    std::vector<RegisterSet> live_after_;
    std::vector<bool> is_target_;
    std::deque<Node> nodes_;

    // What the registers would hold that the group so far has left unwritten, and which of these nothing has read.
    std::array<const Node*, kRegisterCount> pending_ = {};
    RegisterSet unread_;
    int unpushed_ = 0;  // the slots that the group so far has left unpushed
    bool is_valid_ = true;
};

}  // namespace zarvel::vm
