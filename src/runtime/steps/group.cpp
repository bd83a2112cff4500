#include "runtime/steps/group.h"

#include <algorithm>

#include "runtime/interpreter/arithmetic.h"

namespace zarvel::vm {
namespace {

// Keeps the trees shallow and the search short; a longer expression goes through a register once in a while.
constexpr int kMaxGroupLength = 32;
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
    Group group = Longest(first);
    std::erase_if(group.checks, [&](const Group::Check& check) { return Implies(group.value, check); });
    return group;
}

Group GroupFinder::Longest(int first) {
    pending_ = {};
    unread_.reset();
    // Pushing a null and then assigning to its slot is pushing the value.
    unpushed_ = code_[first].family == kOpPushNull ? 1 : 0;
    is_valid_ = true;

    Group best{first + 1};
    std::vector<Group::Check> checks;
    const int limit = std::min(first + kMaxGroupLength, static_cast<int>(code_.size()));
    for (int index = first + unpushed_; index < limit && (index == first || !is_target_[index]); ++index) {
        Group group = Describe(code_[index]);
        if (!is_valid_ || group.effect == Group::kNone) break;
        checks.insert(checks.end(), group.checks.begin(), group.checks.end());
        group.checks = checks;
        group.end = index + 1;

        // Assigning to a register may end the group, or be left pending for what follows.
        const bool sets_register = group.destination && group.destination->kind == Node::kRegister;
        if (sets_register) {
            // A value that nothing has read would take its checks with it.
            if (unread_[group.destination->index]) break;
            pending_[group.destination->index] = nullptr;
        }
        if (IsComplete(index)) best = group;
        if (group.effect == Group::kCheck) continue;
        if (!sets_register) break;
        pending_[group.destination->index] = group.value;
        unread_.set(group.destination->index);
    }
    return best;
}

const Node* GroupFinder::Add(Node node) {
    for (const Node* child : {node.left, node.right}) node.size += child ? child->size : 0;
    return &nodes_.emplace_back(node);
}

bool GroupFinder::IsComplete(int last) const {
    for (int number = 0; number < kRegisterCount; ++number) {
        if (pending_[number] && (unread_[number] || number < kFirstWorkRegister || live_after_[last][number]))
            return false;
    }
    return unpushed_ == 0;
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

const Node* GroupFinder::Read(int register_number) {
    const Node* pending = pending_[register_number];
    if (!pending) return Add({.kind = Node::kRegister, .index = register_number});
    // A second reader repeats the work, and of a number would get another handle than the first.
    if (!unread_[register_number] && (!pending->IsHandle() || pending->size > kMaxRepeatedNodes)) is_valid_ = false;
    unread_.reset(register_number);
    return pending;
}

const Node* GroupFinder::Read(const CodeOperand& operand) {
    if (operand.IsRegister()) return Read(operand.first);
    if (operand.kind != ZILOperandKind::Data) return Slot(operand);
    if (static_cast<size_t>(operand.first) >= program_.constants.size()) {
        is_valid_ = false;
        return Number(type_int, 0);
    }
    ZILHandle* handle = program_.constants[operand.first];
    Node node{.type = handle->type, .handle = handle};
    if (handle->type == type_int) node.constant.int_value = handle->int_value;
    if (handle->type == type_float) node.constant.float_value = handle->float_value;
    return Add(node);
}

const Node* GroupFinder::Slot(const CodeOperand& operand) {
    if (operand.IsRegister()) return Add({.kind = Node::kRegister, .index = operand.first});
    if (operand.kind == ZILOperandKind::Stack) {
        if (operand.first < unpushed_) is_valid_ = false;
        return Add({.kind = Node::kStack, .index = is_valid_ ? operand.first - unpushed_ : 0});
    }
    const Node* base = Read(operand.first);
    if (!base->IsHandle() || base->kind == Node::kConstant) is_valid_ = false;
    if (operand.kind == ZILOperandKind::Member)
        return Add({.kind = Node::kMember, .left = base, .index = operand.second});
    const Node* index = Read(operand.second);
    if (!MayBe(index, type_int)) is_valid_ = false;
    return Add({.kind = Node::kElement, .left = base, .right = index});
}

// Completes the node of an operation on operands of the type.
const Node* GroupFinder::Operate(Node node, int type) {
    node.operand_type = Settle(type, node.left, node.right);
    if (node.type == type_var) node.type = node.operand_type;
    if (!MayBe(node.left, node.operand_type) || !MayBe(node.right, node.operand_type)) is_valid_ = false;
    return Add(node);
}

const Node* GroupFinder::Compare(Relation relation, int type, const Node* left, const Node* right) {
    return Operate({.kind = Node::kComparison, .left = left, .right = right, .type = type_int, .relation = relation},
                   type);
}

Group GroupFinder::Assign(const Node* value, const CodeOperand& destination) {
    if (unpushed_ > 0 && destination == CodeOperand{ZILOperandKind::Stack, 0}) {
        unpushed_ = 0;
        return {.effect = Group::kAssign, .value = value};
    }
    return {.effect = Group::kAssign, .value = value, .destination = Slot(destination)};
}

Group GroupFinder::Describe(const Instruction& instruction) {
    const CodeOperand& source = instruction.operands[0];
    const CodeOperand& destination = instruction.operands[1];
    const auto convert = [&](Operation operation, int from, int to) {
        return Assign(Operate({.kind = Node::kUnary, .left = Read(source), .type = to, .operation = operation}, from),
                      destination);
    };

    switch (instruction.family) {
        case kOpMove:
        case kOpMoveh: return Assign(Read(source), destination);
        case kOpCopy:
        case kOpCopyh: {
            const Node* value = Read(source);
            if (!MayBe(value, type_int) && !MayBe(value, type_float)) return {};
            if (value->IsHandle()) value = Add({.kind = Node::kCopy, .left = value, .type = value->type});
            return Assign(value, destination);
        }
        case kOpPush: return {.effect = Group::kAssign, .value = Read(source)};
        case kOpCvf: return convert(Operation::ToFloat, type_int, type_float);
        case kOpCvl: return convert(Operation::ToInt, type_float, type_int);
        case kOpSize:
        case kOpSnul:
        case kOpSnnul: {
            const Node::Kind kind = instruction.family == kOpSize ? Node::kLength : Node::kIsNull;
            const Node* answer = Add({.kind = kind, .left = Read(source), .type = type_int});
            if (!answer->left->IsHandle()) return {};
            if (instruction.family == kOpSnnul)
                answer = Compare(Relation::Equal, type_int, answer, Number(type_int, 0));
            return Assign(answer, destination);
        }
        case kOpRtchk: {
            const Node* value = Read(destination);
            if (!value->IsHandle() || value->kind == Node::kConstant) return {};
            return {.effect = Group::kCheck, .checks = {{value, source.first}}};
        }
        case kOpTsteq:
        case kOpTstne: return Branch(instruction);
        default: break;
    }
    if (const auto* meaning = Find(kRelations, instruction.family)) {
        const Node* right = Read(source);
        return Assign(Compare(meaning->what, meaning->type, Read(destination), right), instruction.operands[2]);
    }
    return Arithmetic(instruction);
}

Group GroupFinder::Arithmetic(const Instruction& instruction) {
    const auto* meaning = Find(kOperations, instruction.family);
    if (!meaning && instruction.family != kOpUnot) return {};
    const CodeOperand& destination = Destination(instruction);
    const Node* right = &destination == &instruction.operands[0] ? nullptr : Read(instruction.operands[0]);
    const Node* left = Read(destination);

    const Node* result = nullptr;
    if (!meaning) {
        result = Compare(Relation::Equal, type_int, left, Number(type_int, 0));
    } else if (!right && (meaning->what == Operation::Add || meaning->what == Operation::Subtract)) {
        result = Count(meaning->what, Settle(meaning->type, left, nullptr), left);
    } else {
        const Node::Kind kind = right ? Node::kBinary : Node::kUnary;
        result = Operate({.kind = kind, .left = left, .right = right, .operation = meaning->what}, meaning->type);
    }

    // Changing a number that only a temporary holds, or a constant, is the same as assigning the result.
    if (!left->IsHandle() || left->kind == Node::kConstant) return Assign(result, destination);
    if (result->kind != Node::kBinary) return {};
    return {.effect = Group::kUpdate, .value = result};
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

Group GroupFinder::Branch(const Instruction& instruction) {
    const Node* value = Read(instruction.operands[0]);
    Group group{.effect = Group::kBranch, .value = value, .branch_when = instruction.family == kOpTstne};
    if (value->kind != Node::kComparison)
        group.value = Compare(Relation::NotEqual, type_int, value, Number(type_int, 0));
    return group;
}

}  // namespace zarvel::vm
