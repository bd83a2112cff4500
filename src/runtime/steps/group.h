// Finds the instructions that can be executed as one. What they put into temporary registers and onto the stack is
// followed as trees of nodes, for as long as all of it comes down to a single effect.
#pragma once

#include <deque>
#include <optional>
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
        kLookUp,    // what the table `left` has for the key `right`, or null
        kEntry,     // the same as a destination, for a key that the table has
        // A number of its own.
        kCopy,  // of the handle `left`, provided that it is a number
        kUnary,
        kBinary,
        kComparison,
        kIsNull,
        kLength,
        kCharacter,  // of the string `left` at the index `right`
    };

    bool IsHandle() const { return kind < kCopy; }
    // To a step that reads a number, a copy is as good as what it was made from.
    const Node& Original() const { return kind == kCopy ? left->Original() : *this; }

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
        kNone,    // a single instruction that is no part of any tree
        kAssign,  // the destination gets the value; with no destination, the value is pushed
        kUpdate,  // the value is an operation whose left operand is changed in place
        kBranch,  // when the value, a comparison, is `branch_when`
        kCheck,   // nothing but the checks
    };

    struct Check {
        const Node* value;
        int type;
    };

    // A register that the instructions write and read again, and that nothing reads after the group. It still ends as
    // they leave it, since what a register holds decides when an object dies.
    struct Settle {
        int register_number;
        const Node* value;
        int shares_with = -1;  // the register, settled before, whose number it shares
    };

    int end = 0;  // the index of the instruction behind it
    Effect effect = kNone;
    const Node* value = nullptr;
    const Node* destination = nullptr;
    bool branch_when = false;

    // What must hold before the effect: the types of handles, and room for the slots that are pushed and popped again.
    std::vector<Check> checks = {};
    int stack_room = 0;
    // Of an update: whether the instructions check the type of an operand before anything else, which the update
    // itself then checks again.
    bool checks_operand_first = false;

    // Filled in after every step that may hand the group back and before the effect, in the order in which the
    // instructions finish them.
    std::vector<Settle> settles = {};
    // The register that a branch settles with the comparison it tests, or -1, and whether the steps after it may owe
    // the answer.
    int branch_settles = -1;
    bool branch_defers = false;
    // The register that shares the number that the effect assigns, or -1.
    int shares_with = -1;
    // The temporaries, among the settled ones and shares_with, that the steps owe their handle rather than settle.
    RegisterSet owes = {};
    // The registers that are owed something and hold no object as the group starts.
    RegisterSet plain = {};
    // Of those it owes, the temporaries whose handle a stack slot keeps for as long as they are owed it, so that
    // nothing needs to be written down (see GroupDebts::fixes).
    RegisterSet fixes = {};
    // Whether the effect's register gets a slot that the group has pushed. What it held must not die once the slot is
    // gone, so the steps leave rather than destroy it, as they do for a temporary.
    bool pops_into_destination = false;
};

class GroupFinder {
public:
    // Every register operand of the code must be valid.
    GroupFinder(const Program& program, const InstructionList& code);

    // The longest group from the instruction on. Its nodes are good until the next call.
    Group At(int first);

private:
    // A register or a stack slot that the group so far would have written.
    struct Pending {
        const Node* value = nullptr;
        bool is_read = false;
    };

    std::optional<Group> Conclude(int last);
    bool ArrangeSettles(Group& group) const;

    // Each of these follows one instruction, and clears is_valid_ when the group cannot take it.
    void Follow(const Instruction& instruction);
    bool FollowPop(const Instruction& instruction);
    void FollowArithmetic(const Instruction& instruction);
    void FollowQuestion(const Instruction& instruction);
    void FollowTest(const Instruction& instruction);
    void FollowMethodCall(int type_id, int member_index);

    Pending* PendingAt(const CodeOperand& operand);
    bool IsHeldElsewhere(const Node* value, const CodeOperand& operand);
    const Node* Read(const CodeOperand& operand);
    const Node* Read(int register_number) { return Read(CodeOperand::Register(register_number)); }
    const Node* Slot(const CodeOperand& operand);
    void Assign(const Node* value, const CodeOperand& destination);
    void Push(const Node* value);
    void Discard(const Pending& pending);
    void Require(bool condition) { is_valid_ = is_valid_ && condition; }

    const Node* Add(Node node);
    const Node* Constant(int index);
    const Node* Number(int type, int value);
    const Node* Operate(Node node, int type);
    const Node* Count(Operation direction, int type, const Node* value);
    const Node* Compare(Relation relation, int type, const Node* left, const Node* right);
    const Node* IsZero(const Node* value) { return Compare(Relation::Equal, type_int, value, Number(type_int, 0)); }

    const Program& program_;
    const InstructionList& code_;
    std::vector<RegisterSet> live_after_;
    std::vector<bool> is_target_;
    std::deque<Node> nodes_;

    // The group so far.
    Group group_;
    std::array<Pending, kRegisterCount> registers_;
    std::array<int, kRegisterCount> last_written_ = {};  // the number of the write that gave a register its value
    int writes_ = 0;
    RegisterSet read_at_start_;    // the registers whose value from before the group is read
    RegisterSet popped_into_;      // the registers whose value the group last took from a slot it pushed
    std::vector<Pending> pushed_;  // the top last
    bool is_valid_ = true;
};

}  // namespace zarvel::vm
