#include "runtime/steps/group.h"

#include <algorithm>
#include <utility>

#include "builtins/builtins.h"
#include "runtime/interpreter/arithmetic.h"

namespace zarvel::vm {
namespace {

// Keeps the trees shallow and the search short; a longer expression goes through a register once in a while.
constexpr int kMaxGroupLength = 32;
constexpr size_t kMaxPushedSlots = 8;
// A handle that is read twice is found twice, which must stay cheap.
constexpr int kMaxRepeatedNodes = 8;

// A family and the kind of number it works on: type_var for the one that its first operand is.
template <class What>
struct Meaning {
    ZILOpcode family;
    What what;
    int type;
};

#define ZIL_NUMERIC_MEANINGS(name, what) \
    {kOp##name, what, type_var}, {kOp##name##l, what, type_int}, { kOp##name##f, what, type_float }

constexpr Meaning<Operation> kOperations[] = {
    ZIL_NUMERIC_MEANINGS(Add, Operation::Add),
    ZIL_NUMERIC_MEANINGS(Sub, Operation::Subtract),
    ZIL_NUMERIC_MEANINGS(Mul, Operation::Multiply),
    ZIL_NUMERIC_MEANINGS(Div, Operation::Divide),
    ZIL_NUMERIC_MEANINGS(Mod, Operation::Remainder),
    ZIL_NUMERIC_MEANINGS(Inc, Operation::Add),
    ZIL_NUMERIC_MEANINGS(Dec, Operation::Subtract),
    ZIL_NUMERIC_MEANINGS(Neg, Operation::Negate),
    {kOpAnd, Operation::And, type_int},
    {kOpOr, Operation::Or, type_int},
    {kOpXor, Operation::Xor, type_int},
    {kOpAsl, Operation::ShiftLeft, type_int},
    {kOpLsl, Operation::ShiftLeft, type_int},
    {kOpLsr, Operation::ShiftRight, type_int},
    {kOpAsr, Operation::ShiftRightSigned, type_int},
    {kOpNot, Operation::Complement, type_int},
};

constexpr Meaning<Relation> kRelations[] = {
    ZIL_NUMERIC_MEANINGS(Cseq, Relation::Equal),   ZIL_NUMERIC_MEANINGS(Csne, Relation::NotEqual),
    ZIL_NUMERIC_MEANINGS(Cslt, Relation::Less),    ZIL_NUMERIC_MEANINGS(Csle, Relation::LessEqual),
    ZIL_NUMERIC_MEANINGS(Csgt, Relation::Greater), ZIL_NUMERIC_MEANINGS(Csge, Relation::GreaterEqual),
};

#undef ZIL_NUMERIC_MEANINGS

template <class What, size_t kCount>
const Meaning<What>* Find(const Meaning<What> (&meanings)[kCount], ZILOpcode family) {
    const auto found = std::find_if(meanings, meanings + kCount, [&](const auto& row) { return row.family == family; });
    return found == meanings + kCount ? nullptr : found;
}

bool AreAlike(const Node* a, const Node* b) {
    if (a == b) return true;
    return a && b && a->IsHandle() && a->kind == b->kind && a->index == b->index && a->kind != Node::kConstant &&
           AreAlike(a->left, b->left) && AreAlike(a->right, b->right);
}

// Whether computing the tree makes the check anyway.
bool Implies(const Node* tree, const Group::Check& check) {
    if (!tree) return false;
    const auto operand_implies = [&](const Node* operand) {
        if (!operand) return false;
        const bool reads_as_type = tree->operand_type == check.type && check.type != type_var;
        return (reads_as_type && AreAlike(&operand->Original(), check.value)) || Implies(operand, check);
    };
    return operand_implies(tree->left) || operand_implies(tree->right);
}

CodeOperand StackOperandAt(int offset) { return {ZILOperandKind::Stack, offset}; }

bool IsSlot(const Node* node) { return node->IsHandle() && node->kind != Node::kConstant; }

bool MayBe(const Node* node, int type) { return !node || node->type == type || node->type == type_var; }

// A generic instruction is taken to work on ints unless an operand says otherwise; the steps check the guess.
int Settle(int type, const Node* left, const Node* right) {
    if (type != type_var) return type;
    return MayBe(left, type_int) && MayBe(right, type_int) ? type_int : type_float;
}

}  // namespace

GroupFinder::GroupFinder(const Program& program, const InstructionList& code)
    : program_(program), code_(code), live_after_(FindLiveRegisters(code)), is_target_(FindBranchTargets(code)) {}

Group GroupFinder::At(int first) {
    nodes_.clear();
    group_ = {};
    registers_ = {};
    last_written_ = {};
    writes_ = 0;
    read_at_start_.reset();
    popped_into_.reset();
    pushed_.clear();
    is_valid_ = true;

    Group best{first + 1};
    const int limit = std::min(first + kMaxGroupLength, static_cast<int>(code_.size()));
    for (int index = first; index < limit && (index == first || !is_target_[index]); ++index) {
        // All that may follow the effect is taking back what was pushed for it.
        if (!FollowPop(code_[index])) group_.effect == Group::kNone ? Follow(code_[index]) : Require(false);
        if (!is_valid_) break;
        best = Conclude(index).value_or(best);
        if (group_.effect == Group::kBranch) break;
    }
    std::erase_if(best.checks, [&](const Group::Check& check) {
        if (!Implies(best.value, check)) return false;
        const bool is_of_operand =
            best.effect == Group::kUpdate &&
            (AreAlike(best.value->left, check.value) || AreAlike(&best.value->right->Original(), check.value));
        best.checks_operand_first = best.checks_operand_first || is_of_operand;
        return true;
    });
    return best;
}

// The group, if it can end with this instruction: a value that is still needed counts as an effect too.
std::optional<Group> GroupFinder::Conclude(int last) {
    Group group = group_;
    group.end = last + 1;
    int effects = group.effect == Group::kNone ? 0 : 1;
    const auto assign = [&](const Node* value, const Node* destination) {
        ++effects;
        group.effect = Group::kAssign;
        group.value = value;
        group.destination = destination;
    };
    for (const Pending& slot : pushed_) assign(slot.value, nullptr);
    for (int number = 0; number < kRegisterCount; ++number) {
        const auto [value, is_read] = registers_[number];
        if (!value) continue;
        // Writing a register that nothing reads is meant to release what it held.
        if (!is_read || number < kFirstWorkRegister || live_after_[last][number]) {
            assign(value, Add({.kind = Node::kRegister, .index = number}));
            group.pops_into_destination = popped_into_[static_cast<size_t>(number)];
        } else if (read_at_start_[number]) {
            // Settling it early would change what the instructions read, should the steps hand the group back.
            return std::nullopt;
        } else {
            group.settles.push_back({number, value});
        }
    }
    if (effects == 0 && !group.checks.empty()) group.effect = Group::kCheck;
    if (effects > 1 || group.effect == Group::kNone) return std::nullopt;
    if (group.stack_room == std::ssize(pushed_)) group.stack_room = 0;
    // In the order in which the instructions finish them.
    std::sort(group.settles.begin(), group.settles.end(), [&](const Group::Settle& a, const Group::Settle& b) {
        return last_written_[a.register_number] < last_written_[b.register_number];
    });
    if (!ArrangeSettles(group)) return std::nullopt;
    return group;
}

// Decides who puts the settled values in place. Answers false for a group whose steps could not keep the promise.
bool GroupFinder::ArrangeSettles(Group& group) const {
    std::vector<Group::Settle>& settles = group.settles;
    const auto is_number = [](const Node* value) { return !value->IsHandle(); };
    const auto holders = [&](const Node* value) {
        return std::count_if(settles.begin(), settles.end(), [&](const auto& settle) { return settle.value == value; });
    };
    // The comparison that a branch tests goes into its register by the branch itself.
    if (group.effect == Group::kBranch && !settles.empty() && settles.back().value == group.value &&
        holders(group.value) == 1) {
        group.branch_settles = settles.back().register_number;
        settles.pop_back();
    }
    // A number that is moved from a temporary, and so shared with it, is put into both by the effect itself. A table
    // keeps a copy of its own.
    const bool copies = group.destination && group.destination->kind == Node::kEntry;
    if (group.effect == Group::kAssign && is_number(group.value) && !copies) {
        const auto shared = std::find_if(settles.begin(), settles.end(),
                                         [&](const Group::Settle& settle) { return settle.value == group.value; });
        if (shared != settles.end()) {
            if (holders(group.value) > 1 || group.value->type == type_var) return false;
            group.shares_with = shared->register_number;
            settles.erase(shared);
        }
    }
    // A step that leaves rather than destroy must come before any settle, and a shared number has none.
    if (group.pops_into_destination && (group.shares_with >= 0 || !settles.empty())) return false;
    if (settles.empty()) return true;
    // The settles come after most of what may hand the group back. What may still do so once they are made (a copy
    // whose type is known only at run time, a division by zero) leaves the interpreter to write those registers again
    // before anything reads them, since none of them is read before the group writes it.
    for (size_t i = 0; i < settles.size(); ++i) {
        const Node* value = settles[i].value;
        // A number that another temporary shares is taken from that one's register once it has been settled.
        if (is_number(value) && holders(value) > 1) {
            for (size_t j = 0; j < i && settles[i].shares_with < 0; ++j) {
                if (settles[j].value == value) settles[i].shares_with = settles[j].register_number;
            }
        }
    }
    return true;
}

void GroupFinder::Follow(const Instruction& instruction) {
    const CodeOperand& source = instruction.operands[0];
    const CodeOperand& destination = instruction.operands[1];
    const auto convert = [&](Operation operation, int from, int to) {
        Assign(Operate({.kind = Node::kUnary, .left = Read(source), .type = to, .operation = operation}, from),
               destination);
    };

    switch (instruction.family) {
        case kOpMove:
        case kOpMoveh: return Assign(Read(source), destination);
        case kOpCopy:
        case kOpCopyh: {
            const Node* value = Read(source);
            Require(MayBe(value, type_int) || MayBe(value, type_float));
            // Even a number that the group has made gets a handle of its own.
            return Assign(Add({.kind = Node::kCopy, .left = value, .type = value->type}), destination);
        }
        case kOpPush: return Push(Read(source));
        case kOpPushNull: return Push(Constant(0));
        case kOpPushm:
            for (int i = 0; i < source.first && is_valid_; ++i) Push(Constant(0));
            return;
        case kOpPushr:
            for (int i = 0; i < source.second; ++i) Push(Read(source.first + i));
            return;
        case kOpCvf: return convert(Operation::ToFloat, type_int, type_float);
        case kOpCvl: return convert(Operation::ToInt, type_float, type_int);
        case kOpSize:
        case kOpSnul:
        case kOpSnnul: return FollowQuestion(instruction);
        case kOpRtchk:
            group_.checks.push_back({Read(destination), source.first});
            // A look-up costs too much to be made once more for the check.
            return Require(IsSlot(group_.checks.back().value) && group_.checks.back().value->kind != Node::kLookUp);
        case kOpTsteq:
        case kOpTstne: return FollowTest(instruction);
        case kOpCallm: return FollowMethodCall(source.first, destination.first);
        default: break;
    }
    const auto* comparison = Find(kRelations, instruction.family);
    if (!comparison) return FollowArithmetic(instruction);
    const Node* right = Read(source);
    Assign(Compare(comparison->what, comparison->type, Read(destination), right), instruction.operands[2]);
}

// Answers whether the instruction is a pop.
bool GroupFinder::FollowPop(const Instruction& instruction) {
    const CodeOperand& operand = instruction.operands[0];
    const ZILOpcode family = instruction.family;
    const bool to_registers = family == kOpPopr || (family == kOpPop && operand.IsRegister());
    if (!to_registers && family != kOpPopm && family != kOpPopDiscard) return false;

    const int count = family == kOpPopr ? operand.second : family == kOpPopm ? operand.first : 1;
    Require(count <= std::ssize(pushed_));
    for (int i = count; i > 0 && is_valid_; --i) {
        if (to_registers) {
            const int number = operand.first + i - 1;
            Assign(Read(StackOperandAt(0)), CodeOperand::Register(number));
            popped_into_.set(static_cast<size_t>(number));
        }
        Discard(pushed_.back());
        pushed_.pop_back();
    }
    return true;
}

void GroupFinder::FollowArithmetic(const Instruction& instruction) {
    const auto* meaning = Find(kOperations, instruction.family);
    if (!meaning && instruction.family != kOpUnot) return Require(false);
    const CodeOperand& destination = Destination(instruction);
    const Node* right = &destination == &instruction.operands[0] ? nullptr : Read(instruction.operands[0]);
    const Node* left = Read(destination);

    const Node* result = nullptr;
    if (!meaning) {
        result = IsZero(left);
    } else if (!right && (meaning->what == Operation::Add || meaning->what == Operation::Subtract)) {
        result = Count(meaning->what, Settle(meaning->type, left, nullptr), left);
    } else {
        const Node::Kind kind = right ? Node::kBinary : Node::kUnary;
        result = Operate({.kind = kind, .left = left, .right = right, .operation = meaning->what}, meaning->type);
    }

    // Changing a number that only a temporary holds, or a constant, is the same as assigning the result.
    if (!IsSlot(left)) {
        Require(left->kind == Node::kConstant || !IsHeldElsewhere(left, destination));
        return Assign(result, destination);
    }
    Require(result->kind == Node::kBinary);
    group_.effect = Group::kUpdate;
    group_.value = result;
}

void GroupFinder::FollowQuestion(const Instruction& instruction) {
    const Node::Kind kind = instruction.family == kOpSize ? Node::kLength : Node::kIsNull;
    const Node* answer = Add({.kind = kind, .left = Read(instruction.operands[0]), .type = type_int});
    Require(answer->left->IsHandle());
    Assign(instruction.family == kOpSnnul ? IsZero(answer) : answer, instruction.operands[1]);
}

void GroupFinder::FollowTest(const Instruction& instruction) {
    const Node* value = Read(instruction.operands[0]);
    const bool is_comparison = value->kind == Node::kComparison;
    group_.effect = Group::kBranch;
    group_.value = is_comparison ? value : IsZero(value);
    group_.branch_when = (instruction.family == kOpTstne) == is_comparison;
}

// These methods are to strings and tables what the element operand is to arrays.
void GroupFinder::FollowMethodCall(int type_id, int member_index) {
    const bool reads_character = type_id == type_string && member_index == kStringCharAt;
    const bool is_get = type_id == type_table && member_index == kTableGet;
    const bool is_set = type_id == type_table && member_index == kTableSet;
    if (!reads_character && !is_get && !is_set) return Require(false);

    const Node* object = Read(kThisRegister);
    const Node* key = Read(StackOperandAt(0));
    Require(IsSlot(object) && (reads_character ? MayBe(key, type_int) : key->IsHandle()));
    const CodeOperand result = CodeOperand::Register(kResultRegister);
    if (reads_character)
        return Assign(Add({.kind = Node::kCharacter, .left = object, .right = key, .type = type_int}), result);
    if (is_get) return Assign(Add({.kind = Node::kLookUp, .left = object, .right = key}), result);

    group_.effect = Group::kAssign;
    group_.value = Read(StackOperandAt(1));
    group_.destination = Add({.kind = Node::kEntry, .left = object, .right = key});
    Require(!group_.value->IsHandle());
}

// Whether a register or a pushed slot other than the operand shares the handle of the value.
bool GroupFinder::IsHeldElsewhere(const Node* value, const CodeOperand& operand) {
    const Pending* here = PendingAt(operand);
    const auto holds = [&](const Pending& pending) { return &pending != here && pending.value == value; };
    return std::any_of(registers_.begin(), registers_.end(), holds) ||
           std::any_of(pushed_.begin(), pushed_.end(), holds);
}

GroupFinder::Pending* GroupFinder::PendingAt(const CodeOperand& operand) {
    if (operand.IsRegister()) return &registers_[operand.first];
    const bool is_pushed = operand.kind == ZILOperandKind::Stack && static_cast<size_t>(operand.first) < pushed_.size();
    return is_pushed ? &pushed_.rbegin()[operand.first] : nullptr;
}

const Node* GroupFinder::Read(const CodeOperand& operand) {
    if (operand.kind == ZILOperandKind::Data) return Constant(operand.first);
    Pending* pending = PendingAt(operand);
    if (!pending || !pending->value) return Slot(operand);
    // A second reader repeats the work, and of a number would get another handle than the first.
    const bool was_read = std::exchange(pending->is_read, true);
    Require(!was_read || (pending->value->IsHandle() && pending->value->size <= kMaxRepeatedNodes));
    return pending->value;
}

// The slot itself, which the group has not written.
const Node* GroupFinder::Slot(const CodeOperand& operand) {
    if (operand.IsRegister()) {
        read_at_start_.set(static_cast<size_t>(operand.first));
        return Add({.kind = Node::kRegister, .index = operand.first});
    }
    if (operand.kind == ZILOperandKind::Stack) {
        Require(operand.first >= 0);
        return Add({.kind = Node::kStack, .index = std::max(operand.first, 0) - static_cast<int>(pushed_.size())});
    }
    const Node* base = Read(operand.first);
    Require(IsSlot(base));
    if (operand.kind == ZILOperandKind::Member)
        return Add({.kind = Node::kMember, .left = base, .index = operand.second});
    const Node* index = Read(operand.second);
    Require(MayBe(index, type_int));
    return Add({.kind = Node::kElement, .left = base, .right = index});
}

void GroupFinder::Assign(const Node* value, const CodeOperand& destination) {
    if (Pending* pending = PendingAt(destination)) {
        Discard(*pending);
        if (destination.IsRegister()) {
            last_written_[destination.first] = ++writes_;
            popped_into_.reset(static_cast<size_t>(destination.first));
        }
        const bool is_restored =
            destination.IsRegister() && value->kind == Node::kRegister && value->index == destination.first;
        *pending = {is_restored ? nullptr : value};
    } else {
        group_.effect = Group::kAssign;
        group_.value = value;
        group_.destination = Slot(destination);
    }
}

void GroupFinder::Push(const Node* value) {
    pushed_.push_back({value});
    Require(pushed_.size() <= kMaxPushedSlots);
    group_.stack_room = std::max(group_.stack_room, static_cast<int>(pushed_.size()));
}

// A value that nothing has read would take its checks with it.
void GroupFinder::Discard(const Pending& pending) {
    Require(!pending.value || pending.is_read || pending.value->kind == Node::kConstant);
}

const Node* GroupFinder::Add(Node node) {
    for (const Node* child : {node.left, node.right}) node.size += child ? child->size : 0;
    return &nodes_.emplace_back(node);
}

const Node* GroupFinder::Constant(int index) {
    Require(static_cast<size_t>(index) < program_.constants.size());
    ZILHandle* handle = program_.constants[is_valid_ ? index : 0];
    Node node{.type = handle->type, .handle = handle};
    if (handle->type == type_int) node.constant.int_value = handle->int_value;
    if (handle->type == type_float) node.constant.float_value = handle->float_value;
    return Add(node);
}

const Node* GroupFinder::Number(int type, int value) {
    Node node{.type = type};
    if (type == type_int) {
        node.constant.int_value = value;
    } else {
        node.constant.float_value = value;
    }
    return Add(node);
}

// Completes the node of an operation on operands of the type.
const Node* GroupFinder::Operate(Node node, int type) {
    node.operand_type = Settle(type, node.left, node.right);
    if (node.type == type_var) node.type = node.operand_type;
    Require(MayBe(node.left, node.operand_type) && MayBe(node.right, node.operand_type));
    return Add(node);
}

// One up or down. The compiler adds a small int by doing so repeatedly.
const Node* GroupFinder::Count(Operation direction, int type, const Node* value) {
    int amount = 1;
    if (type == type_int && value->type == type_int && value->kind == Node::kBinary && value->operation == direction &&
        value->right->kind == Node::kConstant) {
        amount = operators::Increment::Apply(value->right->constant.int_value);
        value = value->left;
    }
    return Operate({.kind = Node::kBinary, .left = value, .right = Number(type, amount), .operation = direction}, type);
}

const Node* GroupFinder::Compare(Relation relation, int type, const Node* left, const Node* right) {
    return Operate({.kind = Node::kComparison, .left = left, .right = right, .type = type_int, .relation = relation},
                   type);
}

}  // namespace zarvel::vm
