#include <algorithm>
#include <optional>

#include "compiler/optimizer/passes.h"

namespace zarvel {
namespace {

// How far a pass looks from one instruction for another, which keeps every run linear.
constexpr size_t kSearchDistance = 48;

template <class... Families>
bool Is(const Instruction& instruction, Families... families) {
    return ((instruction.family == families) || ...);
}

bool Names(const CodeOperand& operand, const CodeOperand& work_register) {
    return (RegistersOf(operand) & RegistersOf(work_register)).any();
}

// One run over the code, with the facts that its rewrites rest on. A rewrite leaves its result in the last of the
// instructions that it joins, so the facts about everything behind it stay true.
class Peephole {
public:
    Peephole(InstructionList& code, RegisterSet temporaries)
        : code_(code), temporaries_(temporaries), is_target_(FindBranchTargets(code)), live_(FindLiveRegisters(code)) {}

    // Tries the rewrite at every instruction.
    bool Run(bool (Peephole::*rewrite)(size_t)) {
        bool changed = false;
        for (size_t index = 0; index < code_.size(); ++index) {
            if (!code_[index].is_removed && (this->*rewrite)(index)) changed = true;
        }
        if (changed) Compact(code_);
        return changed;
    }

    bool MergeStackAdjustment(size_t index);
    bool FoldIntoMove(size_t index);
    bool FoldSelfCopy(size_t index);
    bool FoldIntoArithmetic(size_t index);
    bool FoldIntoComparison(size_t index);
    bool ExchangeOperands(size_t index);

private:
    // The next instruction, when control reaches it from this one only.
    Instruction* Follower(size_t index) {
        return index + 1 < code_.size() && !is_target_[index + 1] ? &code_[index + 1] : nullptr;
    }

    bool IsTemporary(const CodeOperand& operand) const {
        return operand.IsRegister() && (RegistersOf(operand) & temporaries_).any();
    }

    // What the register holds before this instruction is not read after it.
    bool IsLastUse(size_t index, const CodeOperand& work_register) const {
        return (live_[index] & ~RegistersWritten(code_[index]) & RegistersOf(work_register)).none();
    }

    // The next instruction takes the value that this one puts into a temporary as its source, and nothing else reads
    // it.
    bool FeedsOnlyFollower(size_t index) const {
        const CodeOperand& temporary = code_[index].operands[1];
        const Instruction& follower = code_[index + 1];
        return IsTemporary(temporary) && follower.operands[0] == temporary && !Names(follower.operands[1], temporary) &&
               IsLastUse(index + 1, temporary);
    }

    // Removes one instruction and replaces a later one, unless the instruction set lacks that form.
    bool Join(size_t removed, size_t replaced, const Instruction& joined) {
        if (joined.Opcode() < 0) return false;
        code_[removed].is_removed = true;
        code_[replaced] = joined;
        return true;
    }

    std::optional<size_t> FindNextUse(size_t index, const CodeOperand& work_register);
    bool LeavesValuesAlone(size_t begin, size_t end, bool arrays_matter) const;
    bool HoldsUnsharedValue(size_t index, const CodeOperand& place) const;

    InstructionList& code_;
    RegisterSet temporaries_;
    std::vector<bool> is_target_;
    std::vector<RegisterSet> live_;
};

int SlotCount(const Instruction& adjustment) {
    return Is(adjustment, kOpPopm, kOpPushm) ? adjustment.operands[0].first : 1;
}

bool Peephole::MergeStackAdjustment(size_t index) {
    const Instruction& first = code_[index];
    const Instruction* second = Follower(index);
    if (!second) return false;
    const bool pops = Is(first, kOpPopDiscard, kOpPopm) && Is(*second, kOpPopDiscard, kOpPopm);
    const bool pushes = Is(first, kOpPushNull, kOpPushm) && Is(*second, kOpPushNull, kOpPushm);
    if (!pops && !pushes) return false;
    return Join(index, index + 1,
                {pops ? kOpPopm : kOpPushm, {CodeOperand::Number(SlotCount(first) + SlotCount(*second))}});
}

// The one instruction that does what a load and the store after it do.
std::optional<ZILOpcode> JoinedTransfer(const Instruction& load, const Instruction& store) {
    if (Is(load, kOpMove) && Is(store, kOpMove, kOpCopy, kOpWref)) return store.family;
    if (Is(load, kOpMoveh, kOpCopy, kOpCopyh) && Is(store, kOpMove)) return load.family;
    if (Is(load, kOpMoveh) && Is(store, kOpCopy)) return kOpCopyh;
    return std::nullopt;
}

bool Peephole::FoldIntoMove(size_t index) {
    const Instruction& load = code_[index];
    Instruction* store = Follower(index);
    const std::optional<ZILOpcode> family = store ? JoinedTransfer(load, *store) : std::nullopt;
    if (!family || !FeedsOnlyFollower(index)) return false;
    if (!Join(index, index + 1, {*family, {load.operands[0], store->operands[1]}})) return false;
    store->is_removed =
        Is(*store, kOpMove) && store->operands[0].IsRegister() && store->operands[0] == store->operands[1];
    return true;
}

// The first later instruction that names the register, as long as control runs straight to it.
std::optional<size_t> Peephole::FindNextUse(size_t index, const CodeOperand& work_register) {
    for (const size_t limit = index + kSearchDistance; index < limit; ++index) {
        const Instruction* next = Follower(index);
        if (!next || next->Branch() || !next->FallsThrough()) break;
        if (!next->is_removed && (RegistersOf(*next) & RegistersOf(work_register)).any()) return index + 1;
    }
    return std::nullopt;
}

// These instructions change no value that existed before them. So they compute only in registers that they have filled
// with values of their own, and run no script: every copy that they make is of an operand for arithmetic, which has no
// copy constructor. Merely naming an element may lengthen its array.
bool Peephole::LeavesValuesAlone(size_t begin, size_t end, bool arrays_matter) const {
    RegisterSet own;
    RegisterSet unknown_copies;
    for (size_t index = begin; index < end; ++index) {
        const Instruction& instruction = code_[index];
        if (instruction.is_removed) continue;
        const Effect effect = EffectOf(instruction.family);
        if (effect == Effect::None || Is(instruction, kOpDcvt, kOpAllocn, kOpAlloci, kOpArrcp)) return false;
        if (arrays_matter && instruction.operands[0].kind == ZILOperandKind::Element) return false;

        const RegisterSet target = RegistersOf(Destination(instruction));
        if (!Destination(instruction).IsRegister() || target.none()) return false;
        if (effect == Effect::InPlace) {
            if ((own & target).none()) return false;
            unknown_copies &= ~target;
            continue;
        }
        if ((unknown_copies & target).any()) return false;
        own = effect == Effect::Create ? own | target : own & ~target;
        if (Is(instruction, kOpCopy)) unknown_copies |= target;
    }
    return unknown_copies.none();
}

bool Peephole::FoldSelfCopy(size_t index) {
    Instruction& load = code_[index];
    const CodeOperand& temporary = load.operands[1];
    if (!Is(load, kOpMove, kOpMoveh) || !IsTemporary(temporary)) return false;
    const std::optional<size_t> use = FindNextUse(index, temporary);
    if (!use) return false;
    Instruction& copy = code_[*use];
    if (!Is(copy, kOpCopy) || copy.operands[0] != temporary || copy.operands[1] != temporary) return false;

    // A constant is the same at any time. Anything else may be copied early only when the operation after the copy
    // shows that it is no object, and nothing changes it meanwhile.
    if (Is(load, kOpMove) && *use > index + 1) {
        const Instruction* operation = Follower(*use);
        if (!operation || EffectOf(operation->family) != Effect::InPlace || Destination(*operation) != temporary)
            return false;
        if (!LeavesValuesAlone(index + 1, *use, Is(*operation, kOpArrcp, kOpArrmv))) return false;
    }
    load.family = Is(load, kOpMove) ? kOpCopy : kOpCopyh;
    copy.is_removed = true;
    return true;
}

bool IsArithmetic(const Instruction& instruction) {
    return Is(instruction, kOpAdd, kOpSub, kOpMul, kOpDiv, kOpMod, kOpAddl, kOpSubl, kOpMull, kOpDivl, kOpModl, kOpAddf,
              kOpSubf, kOpMulf, kOpDivf, kOpModf, kOpStradd, kOpArrcp, kOpArrmv);
}

bool Peephole::FoldIntoArithmetic(size_t index) {
    const Instruction& load = code_[index];
    const Instruction* operation = Follower(index);
    if (!Is(load, kOpMove) || !operation || !IsArithmetic(*operation) || !FeedsOnlyFollower(index)) return false;
    return Join(index, index + 1, {operation->family, {load.operands[0], operation->operands[1]}});
}

bool Peephole::FoldIntoComparison(size_t index) {
    if (!Follower(index) || !Follower(index + 1)) return false;
    const Instruction& left = code_[index];
    const Instruction& right = code_[index + 1];
    Instruction comparison = code_[index + 2];
    if (!Is(left, kOpMove, kOpMoveh) || !Is(right, kOpMove, kOpMoveh) || !IsComparison(comparison.family)) return false;
    if (!IsTemporary(left.operands[1]) || !IsTemporary(right.operands[1]) || left.operands[1] == right.operands[1])
        return false;
    if (comparison.operands[0] != right.operands[1] || comparison.operands[1] != left.operands[1]) return false;

    // A comparison cannot take a constant directly.
    const bool folds_right = Is(right, kOpMove);
    const Instruction& folded = folds_right ? right : left;
    const Instruction& kept = folds_right ? left : right;
    if (!Is(folded, kOpMove) || Names(folded.operands[0], kept.operands[1])) return false;
    if (!IsLastUse(index + 2, folded.operands[1])) return false;
    comparison.operands[folds_right ? 0 : 1] = folded.operands[0];
    return Join(folds_right ? index + 1 : index, index + 2, comparison);
}

// Control runs straight to this instruction from one that gave the place a value of its own, and nothing on the way
// hands that value on. Members and elements can be reached by other names, so nothing is known of them.
bool Peephole::HoldsUnsharedValue(size_t index, const CodeOperand& place) const {
    if (!place.IsRegister() && place.kind != ZILOperandKind::Stack) return false;
    for (const size_t limit = index - std::min(index, kSearchDistance); index > limit && !is_target_[index];) {
        const Instruction& earlier = code_[--index];
        if (earlier.is_removed) continue;
        const Effect effect = EffectOf(earlier.family);
        if (effect == Effect::None || Is(earlier, kOpPop)) return false;
        if (effect == Effect::Share && earlier.operands[0] == place) return false;
        if (effect != Effect::InPlace && Destination(earlier) == place) return effect == Effect::Create;
    }
    return false;
}

// Afterwards the other operand is the one that is changed in place, which shows unless both are unshared.
bool Peephole::ExchangeOperands(size_t index) {
    const Instruction& operation = code_[index];
    const Instruction* store = Follower(index);
    if (!Is(operation, kOpAdd, kOpMul, kOpAnd, kOpOr, kOpXor, kOpAddl, kOpMull, kOpAddf, kOpMulf)) return false;
    const CodeOperand& place = operation.operands[0];
    const CodeOperand& temporary = operation.operands[1];
    if (!store || !Is(*store, kOpMove) || store->operands[1] != place || !FeedsOnlyFollower(index)) return false;
    if (!HoldsUnsharedValue(index, place) || !HoldsUnsharedValue(index, temporary)) return false;
    return Join(index, index + 1, {operation.family, {temporary, place}});
}

}  // namespace

bool MergeStackAdjustments(InstructionList& code, RegisterSet temporaries) {
    return Peephole(code, temporaries).Run(&Peephole::MergeStackAdjustment);
}

bool FoldLoadIntoMove(InstructionList& code, RegisterSet temporaries) {
    return Peephole(code, temporaries).Run(&Peephole::FoldIntoMove);
}

bool FoldSelfCopy(InstructionList& code, RegisterSet temporaries) {
    return Peephole(code, temporaries).Run(&Peephole::FoldSelfCopy);
}

bool FoldLoadIntoArithmetic(InstructionList& code, RegisterSet temporaries) {
    return Peephole(code, temporaries).Run(&Peephole::FoldIntoArithmetic);
}

bool FoldLoadIntoComparison(InstructionList& code, RegisterSet temporaries) {
    return Peephole(code, temporaries).Run(&Peephole::FoldIntoComparison);
}

bool ExchangeCommutativeOperands(InstructionList& code, RegisterSet temporaries) {
    return Peephole(code, temporaries).Run(&Peephole::ExchangeOperands);
}

}  // namespace zarvel
