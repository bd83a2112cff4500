#include "runtime/steps/step_writer.h"

#include <algorithm>
#include <tuple>

#include "runtime/heap.h"

namespace zarvel::vm {
namespace {

bool IsConstant(const Node& node) { return node.Original().kind == Node::kConstant; }

// A copy of a handle that may turn out to be no number at all, which a step only finds out as it makes the copy.
bool IsCopyOfUnknown(const Node& node) { return !node.IsHandle() && node.type == type_var; }

bool IsNearOnStack(const Node& node) {
    return node.Original().kind == Node::kStack && node.Original().index < kRegisterCount;
}

// Whether a step can reach it without the help of another.
bool IsDirect(const Node& value) {
    const Node& node = value.Original();
    return node.kind == Node::kConstant || node.kind == Node::kRegister || IsNearOnStack(node) ||
           (node.kind == Node::kMember && node.left->kind == Node::kRegister);
}

bool NeedsAccumulator(const Node& value) {
    const Node& node = value.Original();
    if (!node.IsHandle()) return true;
    return (node.left && NeedsAccumulator(*node.left)) || (node.right && !IsDirect(*node.right));
}

// Whether a step must find or compute it, and so can hold it for another.
bool IsWorkedOut(const Node& node) {
    switch (node.kind) {
        case Node::kUnary:
        case Node::kBinary:
        case Node::kComparison:
        case Node::kIsNull:
        case Node::kLength:
        case Node::kCharacter:
        case Node::kElement:
        case Node::kLookUp:
        case Node::kEntry: return true;
        case Node::kMember: return node.left->kind != Node::kRegister;
        case Node::kStack: return !IsNearOnStack(node);
        default: return false;
    }
}

bool Contains(const Node* tree, const Node* node) {
    return tree && (tree == node || Contains(tree->left, node) || Contains(tree->right, node));
}

bool ReadsRegister(const Node* tree) {
    return tree && (tree->kind == Node::kRegister || ReadsRegister(tree->left) || ReadsRegister(tree->right));
}

// An element of an array on the stack, at an index on the stack, which a store of a number finds itself, so that it
// may append.
bool IsElementOnStack(const Node* node) {
    return node && node->kind == Node::kElement && IsNearOnStack(*node->left) && IsNearOnStack(*node->right);
}

StepWriter::Argument ElementOnStack(const Node& node) {
    return {Via::Element, {node.left->Original().index, node.right->Original().index}};
}

// Floats do not: of two NaNs, the sum or product is the first.
bool Commutes(const Node& node) {
    using enum Operation;
    const Operation operation = node.operation;
    return node.kind == Node::kBinary && node.operand_type == type_int &&
           (operation == Add || operation == Multiply || operation == And || operation == Or || operation == Xor);
}

}  // namespace

std::vector<Step> StepWriter::Finish() {
    for (const auto& [from, to] : links_) steps_[from].target = &steps_[to];
    return std::move(steps_);
}

void StepWriter::BeginGroup(int address, int position) {
    address_ = address;
    position_ = position;
}

Step& StepWriter::Write(StepHandler handler, const Argument& first, const Argument& second) {
    Step step{
        .handler = handler, .first = first.access, .second = second.access, .address = address_, .position = position_};
    uint32_t settles = 0;
    for (const Argument* argument : {&first, &second}) {
        if (argument->via == Via::Immediate || argument->via == Via::Constant) step.immediate = argument->immediate;
        if (argument->holder >= 0) Link(argument->holder, StepCount());
        if (argument->via == Via::Constant) settles |= 1U << argument->access.index;
    }
    settles_.push_back(settles);
    return steps_.emplace_back(step);
}

Step& StepWriter::WriteEffect(const Group& group) {
    owed_constants_.clear();
    if (group.stack_room > 0) Write(CheckRoomStep()).second.index = group.stack_room;
    for (const Group::Check& check : group.checks) {
        const Argument checked = Locate(*check.value);
        Write(CheckTypeStep(checked.via), checked).immediate.int_value = check.type;
    }
    if (!group.settles.empty()) return WriteSettledEffect(group);
    if (group.effect == Group::kCheck) return steps_.back();

    const Node& value = *group.value;
    if (group.effect == Group::kAssign && group.shares_with >= 0) {
        const Argument from = NumberBefore(group.destination, value, value.type);
        return WriteSharedNumber(group, from, group.destination ? Locate(*group.destination) : Argument{Via::Pushed});
    }
    if (group.effect == Group::kAssign) return Assign(value, group.destination, group.pops_into_destination);
    if (group.effect == Group::kUpdate) return Update(value);
    const auto [left, right] = Operands(value, true);
    return WriteBranch(group, left, right);
}

// Every step that may hand the group back comes first: those that find and compute what the temporaries get, then
// those of the effect. What is left cannot fail but for want of room, which the instructions would not run short of.
Step& StepWriter::WriteSettledEffect(const Group& group) {
    const size_t settle_count = group.settles.size();
    // A value that the effect finds or computes anyway is held for its temporary there, rather than found twice.
    std::vector<bool> is_taken_from_effect(settle_count);
    for (size_t i = 0; i < settle_count; ++i) {
        const Node* value = group.settles[i].value;
        is_taken_from_effect[i] = group.settles[i].shares_with < 0 && IsWorkedOut(*value) &&
                                  (Contains(group.value, value) || Contains(group.destination, value));
    }
    // A number that an update computes to change its slot by, and that a temporary is owed, is owed by the update.
    int owed_by_update = -1;
    for (size_t i = 0; i < settle_count && group.effect == Group::kUpdate; ++i) {
        const Group::Settle& settle = group.settles[i];
        const Node& value = *settle.value;
        if (settle.shares_with < 0 && group.owes[static_cast<size_t>(settle.register_number)] &&
            &value == group.value->right && is_taken_from_effect[i] && value.type == group.value->operand_type) {
            owed_by_update = static_cast<int>(i);
        }
    }
    // A number constant that a temporary known to hold no object is owed may be owed by the branch that reads it.
    for (size_t i = 0; i < settle_count; ++i) {
        const Group::Settle& settle = group.settles[i];
        const Node& value = *settle.value;
        const auto bit = static_cast<size_t>(settle.register_number);
        if (settle.shares_with < 0 && group.owes[bit] && group.plain[bit] && value.IsHandle() && IsConstant(value) &&
            static_cast<int>(i) != owed_by_update) {
            owed_constants_.push_back({&value.Original(), settle.register_number});
        }
    }
    // An update of a slot on the stack may check for itself that it can change it, after the temporaries are settled or
    // owed, where what they get depends on slots alone and the instructions check neither operand first: handing the
    // group back then changes nothing that the instructions would not do again before they fail.
    const bool updates_last = group.effect == Group::kUpdate && !group.checks_operand_first &&
                              IsNearOnStack(*group.value->left) &&
                              std::ranges::all_of(group.settles, [](const Group::Settle& settle) {
                                  return settle.shares_with < 0 && !ReadsRegister(settle.value);
                              });
    const size_t step_mark = steps_.size();
    const size_t link_mark = links_.size();
    std::vector<Argument> settled;
    Argument first;
    Argument second;
    for (;;) {
        settled.assign(settle_count, {});
        for (OwedConstant& owed : owed_constants_) owed.is_read = false;
        for (size_t i = 0; i < settle_count; ++i) {
            const Group::Settle& settle = group.settles[i];
            const Node& value = *settle.value;
            if (static_cast<int>(i) == owed_by_update) {
                continue;
            } else if (is_taken_from_effect[i]) {
                captures_.push_back({&value, &settled[i]});
            } else if (settle.shares_with >= 0) {
                settled[i] = {Via::Register, {settle.shares_with}};
            } else if (IsCopyOfUnknown(value)) {
                settled[i] = FoundSurely(value.Original());
            } else if (!value.IsHandle()) {
                settled[i] = IsConstant(value) ? Number(value) : NumberBefore(&value, value, value.type);
                if (settled[i].via == Via::Accumulator) settled[i] = Hold(HoldNumberStep(value.type));
            } else {
                settled[i] = FoundSurely(value);
            }
        }
        if (updates_last) {
            std::tie(first, second) = UpdateOperands(*group.value, owed_by_update >= 0);
        } else {
            WriteSurelyEffectiveOperands(group, first, second);
        }
        captures_.clear();
        // The effect may have reached a value in another way. Then it is found on its own, before the effect.
        bool is_complete = true;
        for (size_t i = 0; i < settle_count; ++i) {
            if (is_taken_from_effect[i] && settled[i].holder < 0) {
                is_taken_from_effect[i] = false;
                is_complete = false;
            }
        }
        if (owed_by_update >= 0 && first.via != Via::Accumulator) {
            owed_by_update = -1;
            is_complete = false;
        }
        if (is_complete) break;
        steps_.resize(step_mark);
        settles_.resize(step_mark);
        links_.resize(link_mark);
    }

    // Without room, the instructions would fault at the push.
    if (second.via == Via::Pushed && group.stack_room == 0) Write(CheckRoomStep()).second.index = 1;

    for (size_t i = 0; i < group.settles.size(); ++i) {
        const Group::Settle& settle = group.settles[i];
        const Node& value = *settle.value;
        const Argument to{Via::Temporary, {settle.register_number}};
        const Argument& from = settled[i];
        const auto bit = static_cast<size_t>(settle.register_number);
        if (static_cast<int>(i) == owed_by_update) continue;
        const auto owed_constant =
            std::ranges::find(owed_constants_, settle.register_number, &OwedConstant::register_number);
        if (owed_constant != owed_constants_.end() && owed_constant->is_read) continue;
        // Whoever pays a handle that a slot keeps all along reads it there.
        if (group.fixes[bit] && value.IsHandle() && from.via == Via::Stack && from.access.index == value.index)
            continue;
        StepHandler handler = nullptr;
        if (group.owes[bit]) {
            handler =
                value.IsHandle() ? OweStep(from.via, group.plain[bit]) : OweNumberStep(value.type, group.plain[bit]);
        } else if (settle.shares_with >= 0 || value.IsHandle()) {
            handler = ShareStep(from.via, Via::Temporary);
        } else {
            handler = IsCopyOfUnknown(value) ? CopyNumberStep(from.via, Via::Temporary)
                                             : StoreStep(value.type, from.via, Via::Temporary);
        }
        Write(handler, from, to);
        settles_.back() |= 1U << settle.register_number;
    }

    const Node* value = group.value;
    if (group.effect == Group::kCheck) return steps_.back();
    if (group.effect == Group::kAssign && group.shares_with >= 0) return WriteSharedNumber(group, first, second);
    if (group.effect == Group::kAssign && IsCopyOfUnknown(*value))
        return Write(CopyNumberStep(first.via, second.via), first, second);
    if (group.effect == Group::kAssign && !value->IsHandle())
        return Write(StoreStep(value->type, first.via, second.via), first, second);
    if (group.effect == Group::kAssign) return Write(ShareStep(first.via, second.via), first, second);
    if (group.effect == Group::kUpdate && owed_by_update >= 0) {
        const int number = group.settles[static_cast<size_t>(owed_by_update)].register_number;
        Step& update = Write(UpdateOwingStep(value->operand_type, value->operation, second.via,
                                             group.plain[static_cast<size_t>(number)]),
                             first, second);
        update.first.index = number;
        settles_.back() |= 1U << number;
        return update;
    }
    if (group.effect == Group::kUpdate) {
        return Write(UpdateStep(value->operand_type, value->operation, first.via, second.via), first, second);
    }
    return WriteBranch(group, first, second);
}

// The operands of an effect that, once they are known, can only fail for want of room.
void StepWriter::WriteSurelyEffectiveOperands(const Group& group, Argument& first, Argument& second) {
    const Node* value = group.value;
    if (group.effect == Group::kAssign && !value->IsHandle() && !IsCopyOfUnknown(*value)) {
        first = NumberBefore(group.destination, *value, value->type);
        second = !group.destination                                             ? Argument{Via::Pushed}
                 : IsElementOnStack(group.destination) && group.shares_with < 0 ? ElementOnStack(*group.destination)
                                                                                : LocateSurely(*group.destination);
    } else if (group.effect == Group::kAssign) {
        first = FoundSurely(value->Original());
        second = group.destination ? LocateSurely(*group.destination) : Argument{Via::Pushed};
    } else if (group.effect == Group::kUpdate) {
        const Node& source = *value->right;
        first = IsConstant(source) ? Number(source) : NumberBefore(value->left, source, value->operand_type);
        second = LocateSurely(*value->left);
        // Only a number of the type can be changed in place.
        Write(CheckTypeStep(second.via, false), second).immediate.int_value = value->operand_type;
    } else if (group.effect == Group::kBranch) {
        const int type = value->operand_type;
        // A branch that settles its answer may yet hand the group back, which must then still owe what it owed.
        const int answer = group.branch_settles;
        const bool may_owe = answer < 0 || (group.branch_defers && group.plain[static_cast<size_t>(answer)]);
        second = !IsConstant(*value->right) ? NumberBefore(value->left, *value->right, type)
                 : may_owe                  ? RightNumber(*value->right, type)
                                            : Number(*value->right);
        if (second.via == Via::Accumulator) second = Hold(HoldNumberStep(type));
        first = Accumulate(*value->left, type);
    }
}

// Holds a value that a settle waits for, as soon as a step has found or computed it.
void StepWriter::Capture(const Node& node, StepHandler hold) {
    for (const auto& [value, argument] : captures_) {
        if (value == &node && argument->holder < 0) {
            *argument = Hold(hold);
            return;
        }
    }
}

Step& StepWriter::WriteSharedNumber(const Group& group, const Argument& from, const Argument& to) {
    const auto bit = static_cast<size_t>(group.shares_with);
    const int type = group.value->type;
    Step& step = Write(group.owes[bit] ? StoreOwingStep(type, from.via, to.via, group.plain[bit])
                                       : StoreSharedStep(type, from.via, to.via),
                       from, to);
    step.first.index = group.shares_with;
    return step;
}

Step& StepWriter::WriteBranch(const Group& group, const Argument& left, const Argument& right) {
    const Node& value = *group.value;
    const bool answers = group.branch_settles >= 0;
    const bool is_plain = answers && group.plain[static_cast<size_t>(group.branch_settles)];
    Step& branch = Write(BranchStep(value.operand_type, value.relation, group.branch_when, left.via, right.via, answers,
                                    group.branch_defers, is_plain),
                         left, right);
    if (answers) branch.first.member = group.branch_settles;
    return branch;
}

// A slot that a step can reach without failing: a register, a slot near the top of the stack, or one found before.
StepWriter::Argument StepWriter::LocateSurely(const Node& node) {
    if (node.kind == Node::kMember && IsDirect(node)) {
        Write(LocateMemberStep(Via::Register), {Via::Register, {node.left->index}}).second.member = node.index;
        return {Via::Located};
    }
    return Locate(node);
}

// A handle that a step can take without failing, as its immediate where it must be found first.
StepWriter::Argument StepWriter::FoundSurely(const Node& node) {
    const Argument handle = LocateSurely(node);
    return handle.via == Via::Located ? Hold(HoldHandleStep()) : handle;
}

Step& StepWriter::Assign(const Node& value, const Node* destination, bool spares_destination) {
    const auto locate_destination = [&] {
        Argument slot = destination ? Locate(*destination) : Argument{Via::Pushed};
        if (spares_destination && slot.via == Via::Register) slot.via = Via::Temporary;
        return slot;
    };
    if (!value.IsHandle() && value.type != type_var) {
        const Argument from = NumberBefore(destination, value, value.type);
        const Argument to = IsElementOnStack(destination) ? ElementOnStack(*destination) : locate_destination();
        return Write(StoreStep(value.type, from.via, to.via), from, to);
    }

    const Argument from = LocateBefore(destination, value.Original());
    const Argument to = locate_destination();
    return Write((value.IsHandle() ? ShareStep : CopyNumberStep)(from.via, to.via), from, to);
}

Step& StepWriter::Update(const Node& operation) {
    const auto [from, to] = UpdateOperands(operation, false);
    return Write(UpdateStep(operation.operand_type, operation.operation, from.via, to.via), from, to);
}

std::pair<StepWriter::Argument, StepWriter::Argument> StepWriter::UpdateOperands(const Node& operation,
                                                                                 bool computes_source) {
    const Node& source = *operation.right;
    const Argument from = IsNearOnStack(source) && !computes_source
                              ? Number(source)
                              : NumberBefore(operation.left, source, operation.operand_type);
    return {from, Locate(*operation.left)};
}

StepWriter::Argument StepWriter::Locate(const Node& node) {
    const Argument slot = LocateNode(node);
    if (slot.via == Via::Located && !captures_.empty()) Capture(node, HoldHandleStep());
    return slot;
}

StepWriter::Argument StepWriter::LocateNode(const Node& node) {
    switch (node.kind) {
        case Node::kConstant: return {Via::Immediate, {}, {node.handle}};
        case Node::kRegister: return {Via::Register, {node.index}};
        case Node::kStack:
            if (IsDirect(node)) return {Via::Stack, {node.index}};
            Write(LocateOnStackStep(), {Via::Stack, {node.index}});
            return {Via::Located};
        case Node::kMember: {
            if (IsDirect(node)) return {Via::Member, {node.left->index, node.index}};
            const Argument object = Locate(*node.left);
            Write(LocateMemberStep(object.via), object).second.member = node.index;
            return {Via::Located};
        }
        case Node::kElement: WriteIndexed(LocateElementStep, node); return {Via::Located};
        default: {
            const Argument table = LocateBefore(node.right, *node.left);
            const Argument key = Locate(*node.right);
            Write(LocateEntryStep(table.via, key.via, node.kind == Node::kEntry), table, key);
            return {Via::Located};
        }
    }
}

// The handle, where the steps for a later node leave it alone.
StepWriter::Argument StepWriter::LocateBefore(const Node* later, const Node& node) {
    const Argument handle = Locate(node);
    return handle.via == Via::Located && later && !IsDirect(*later) ? Hold(HoldHandleStep()) : handle;
}

void StepWriter::WriteIndexed(StepHandler (*select)(Via, Via), const Node& node) {
    const Argument index = IsDirect(*node.right) ? Number(*node.right) : NumberBefore(node.left, *node.right, type_int);
    const Argument sequence = Locate(*node.left);
    Write(select(sequence.via, index.via), sequence, index);
}

// The number, by whichever way is the shortest.
StepWriter::Argument StepWriter::Number(const Node& value) {
    const Node& node = value.Original();
    if (node.kind == Node::kConstant) return {Via::Immediate, {}, node.constant};
    if (node.IsHandle()) return Locate(node);
    Compute(node);
    return {Via::Accumulator};
}

StepWriter::Argument StepWriter::Accumulate(const Node& node, int type) {
    const Argument number = Number(node);
    if (number.via != Via::Accumulator) Write(LoadStep(type, number.via), number);
    return {Via::Accumulator};
}

// The number, in the accumulator or as an immediate, where the steps for a later node leave it alone.
StepWriter::Argument StepWriter::NumberBefore(const Node* later, const Node& node, int type) {
    if (IsConstant(node)) return Number(node);
    const Argument number = Accumulate(node, type);
    return later && NeedsAccumulator(*later) ? Hold(HoldNumberStep(type)) : number;
}

StepWriter::Argument StepWriter::RightNumber(const Node& node, int type) {
    const Node& original = node.Original();
    for (OwedConstant& owed : owed_constants_) {
        if (owed.value != &original || owed.is_read || original.handle->type != type) continue;
        owed.is_read = true;
        Argument constant{Via::Constant, {owed.register_number}};
        constant.immediate.handle = original.handle;
        return constant;
    }
    return Number(node);
}

StepWriter::Argument StepWriter::Hold(StepHandler handler) {
    Write(handler);
    return {.via = Via::Immediate, .holder = StepCount() - 1};
}

// The left operand comes in the accumulator, unless it may stay on the stack.
std::pair<StepWriter::Argument, StepWriter::Argument> StepWriter::Operands(const Node& operation, bool left_may_stay) {
    const int type = operation.operand_type;
    const Node* left = operation.left;
    const Node* right = operation.right;
    if (Commutes(operation) && !IsNearOnStack(*left) && (IsConstant(*left) || NeedsAccumulator(*right)) &&
        !NeedsAccumulator(*left)) {
        std::swap(left, right);
    }

    const bool stays = left_may_stay && IsNearOnStack(*left);
    if (stays || !NeedsAccumulator(*right)) {
        const Argument first = stays ? Number(*left) : Accumulate(*left, type);
        return {first, Number(*right)};
    }
    Accumulate(*right, type);
    const Argument second = Hold(HoldNumberStep(type));
    return {Accumulate(*left, type), second};
}

void StepWriter::Compute(const Node& operation) {
    const int type = operation.operand_type;
    if (operation.kind == Node::kIsNull || operation.kind == Node::kLength) {
        const Argument value = Locate(*operation.left);
        Write((operation.kind == Node::kIsNull ? IsNullStep : LengthStep)(value.via), value);
    } else if (operation.kind == Node::kCharacter) {
        WriteIndexed(CharacterStep, operation);
    } else if (operation.kind == Node::kUnary) {
        Accumulate(*operation.left, type);
        Write(UnaryStep(type, operation.operation));
    } else if (operation.kind == Node::kBinary) {
        const auto [left, right] = Operands(operation, true);
        Write(BinaryStep(type, operation.operation, left.via, right.via), left, right);
    } else {
        const auto [left, right] = Operands(operation, false);
        Write(CompareStep(type, operation.relation, right.via), left, right);
    }
    if (!captures_.empty()) Capture(operation, HoldNumberStep(operation.type));
}

}  // namespace zarvel::vm
