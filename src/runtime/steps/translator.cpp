// Turns a function into steps, group by group, and ties its branches together.

#include <algorithm>
#include <optional>

#include "runtime/steps/debts.h"
#include "runtime/steps/step_cache.h"
#include "runtime/steps/step_writer.h"

namespace zarvel::vm {
namespace {

// Only jumps watch the deadline, so a longer line of instructions is broken by one.
constexpr int kMaxStraightLength = 96;

bool IsRegister(int number) { return number >= 0 && number < kRegisterCount; }

bool NamesOnlyRegisters(const CodeOperand& operand) {
    switch (operand.kind) {
        case ZILOperandKind::Register:
        case ZILOperandKind::Member: return IsRegister(operand.first);
        case ZILOperandKind::Element: return IsRegister(operand.first) && IsRegister(operand.second);
        case ZILOperandKind::Range:
            return IsRegister(operand.first) && operand.second > 0 && operand.second <= kRegisterCount - operand.first;
        default: return true;
    }
}

bool IsWellFormed(const InstructionList& code) {
    return std::all_of(code.begin(), code.end(), [&](const Instruction& instruction) {
        const CodeOperand* branch = instruction.Branch();
        return (!branch || branch->first < std::ssize(code)) &&
               std::all_of(instruction.operands.begin(), instruction.operands.end(), NamesOnlyRegisters);
    });
}

// `a && b` and `a || b` branch to another test of the same register, whose outcome is known by then. Makes the test go
// straight to where that leads, which frees the register, and answers the number of tests it now skips.
int ThreadTest(const InstructionList& code, Instruction& test, const std::vector<int>& skipped) {
    const auto is_test = [](const Instruction& i) { return i.family == kOpTsteq || i.family == kOpTstne; };
    if (!is_test(test)) return 0;
    int32_t& target = test.Branch()->first;
    const int next = target;
    if (&code[next] <= &test || !is_test(code[next]) || code[next].operands[0] != test.operands[0]) return 0;
    const bool also_branches = code[next].family == test.family;
    if (!also_branches && next + 1 == std::ssize(code)) return 0;
    target = also_branches ? code[next].Branch()->first : next + 1;
    return 1 + (also_branches ? skipped[next] : 0);
}

class Translator {
public:
    Translator(const Program& program, const InstructionList& code, int first_address)
        : program_(program),
          code_(code),
          addresses_(Addresses(code)),
          skipped_(code.size()),
          first_steps_(code.size() + 1, -1) {
        for (int32_t& address : addresses_) address += first_address;
        // Backwards, so that a chain of tests is followed to its end.
        for (size_t i = code.size(); i-- > 0;) skipped_[i] = ThreadTest(code_, code_[i], skipped_);
        is_target_ = FindBranchTargets(code_);
    }

    std::vector<Step> Translate(std::span<Step*> entries) {
        GroupFinder groups(program_, code_);
        debts_ = FindDebts(code_, groups);
        int index = 0;
        while (index < std::ssize(code_)) {
            if (index - line_start_ >= kMaxStraightLength) BreakLine(index);
            Group group = groups.At(index);
            group.branch_defers = debts_[index].defers;
            group.owes = debts_[index].owes;
            group.plain = debts_[index].plain;
            group.fixes = debts_[index].fixes;
            if (index == 0) FindEntrySave(group);
            BeginGroup(index);
            if (const RegisterSet pays = debts_[index].pays; pays.any())
                writer_.Write(PayStep()).immediate.int_value = static_cast<ZILLong>(pays.to_ulong());
            if (IsRestoreBeforeReturn(group, index)) {
                const int end = WriteRestoreAndReturn(index);
                OweDebt(index);
                index = end;
                continue;
            }
            WriteGroup(group, index);
            OweDebt(index);
            index = group.end;
        }
        BeginGroup(index);
        writer_.Write(LeaveStep());
        OweDebt(index);
        // The interpreter enters a group that is owed handles by a step that makes what the registers hold the debt.
        std::vector<int> entry_steps(code_.size(), -1);
        for (size_t i = 0; i < code_.size(); ++i) {
            const uint32_t shares = debts_[i].owed.shares;
            if (first_steps_[i] < 0 || shares == 0) continue;
            const Step& first = writer_.At(first_steps_[i]);
            const uint64_t fixed_slots = first.fixed_slots;
            writer_.BeginGroup(first.address, first.position);
            entry_steps[i] = writer_.StepCount();
            Step& entry = writer_.Write(AdoptThenEnterStep());
            entry.immediate.int_value = static_cast<ZILLong>(shares);
            entry.fixed_slots = fixed_slots;
            const auto plain = static_cast<uint32_t>(debts_[i].plain.to_ulong());
            const auto kept = static_cast<uint32_t>(debts_[i].kept.to_ulong());
            const uint32_t fixed = FixedIn(entry, shares);
            entry.first.index = static_cast<int32_t>(shares & plain & ~kept & ~fixed);
            entry.second.index = static_cast<int32_t>(shares & plain & kept & ~fixed);
            entry.first.member = static_cast<int32_t>(fixed);
            writer_.Link(entry_steps[i], first_steps_[i]);
        }

        for (const PendingJump& jump : jumps_) {
            writer_.Link(jump.step, first_steps_[jump.target]);
            writer_.At(jump.step).cost -= writer_.At(first_steps_[jump.target]).position - jump.executed;
        }
        std::vector<Step> steps = writer_.Finish();
        for (size_t i = 0; i < code_.size(); ++i) {
            if (first_steps_[i] >= 0 && steps[first_steps_[i]].handler != LeaveStep()) {
                entries[addresses_[i]] = &steps[entry_steps[i] >= 0 ? entry_steps[i] : first_steps_[i]];
            }
        }
        MarkLeafCalls(steps);
        // A step goes on at the one after it, so two that often follow each other may run as one. Each step may start
        // a pair, for every way that leads to it: the pair of the step before it runs only its body.
        for (size_t i = 0; i + 1 < steps.size(); ++i) {
            if (const StepHandler both = PairedHandler(steps[i].handler, steps[i + 1].handler)) steps[i].handler = both;
        }
        // A step that jumps may run the body of the step it jumps to as well, if that step's handler is the one it
        // expects; that may be one that runs a third, so twice round. Any handler of a step runs the same body.
        for (int round = 0; round < 2; ++round) {
            for (size_t i = 0; i < steps.size(); ++i) {
                for (const JumpingHandlers& each : JumpingPairs()) {
                    if (each.from != steps[i].handler || i + each.jumper >= steps.size()) continue;
                    const Step* target = steps[i + each.jumper].target;
                    if (target && target->handler == each.to) steps[i].handler = each.both;
                }
            }
        }
        return steps;
    }

private:
    // Marks the steps of the group that were just written with what they owe. A pop is one step, which pays only the
    // debts of the registers that it has not yet written (DestroyPaying); a step that pays some first, or settles a
    // temporary, owes it no more to the steps after it, which would otherwise give it a handle it has let go.
    void OweDebt(int index) {
        const Owed& owed = debts_[index].owed;
        auto done = static_cast<uint32_t>(0);
        for (int i = first_steps_[index]; i < writer_.StepCount(); ++i) {
            Step& step = writer_.At(i);
            step.answers = owed.answers & ~done;
            step.answer_values = owed.answer_values & ~done;
            step.shares = owed.shares & ~done;
            FixSlots(step, step.shares, debts_[index]);
            if (i == first_steps_[index]) done |= static_cast<uint32_t>(debts_[index].pays.to_ulong());
            done |= writer_.Settles(i);
        }
    }

    // The registers in the bits that the group's debts pay from a slot are paid so by the step.
    static void FixSlots(Step& step, uint32_t bits, const GroupDebts& debts) {
        for (; bits != 0; bits &= bits - 1) {
            const int number = __builtin_ctz(bits);
            if (const int8_t slot = debts.fixed_slots[static_cast<size_t>(number)]; slot >= 0) step.Fix(number, slot);
        }
    }

    // Of the registers in the bits, those that the step pays from a slot.
    static uint32_t FixedIn(const Step& step, uint32_t bits) {
        uint32_t fixed = 0;
        for (; bits != 0; bits &= bits - 1) {
            const int number = __builtin_ctz(bits);
            if (step.FixedSlotOf(number) != Step::kNoFixedSlot) fixed |= 1U << number;
        }
        return fixed;
    }

    struct PendingJump {
        int step;
        int target;        // an instruction
        int executed = 0;  // of those before the target in its line, by the step itself
    };

    void BeginGroup(int index) {
        first_steps_[index] = writer_.StepCount();
        writer_.BeginGroup(addresses_[index], index - line_start_);
    }

    void BreakLine(int index) {
        writer_.Write(JumpStep()).cost = index - line_start_;
        jumps_.push_back({writer_.StepCount() - 1, index});
        line_start_ = index;
    }

    void WriteGroup(const Group& group, int index) {
        const Instruction& last = code_[group.end - 1];
        if (const RegisterSet adopts = debts_[index].adopts; adopts.any()) {
            Step& adopt = writer_.Write(AdoptStep());
            adopt.immediate.int_value = static_cast<ZILLong>(adopts.to_ulong());
            adopt.first.index = static_cast<int32_t>(debts_[index].checks.to_ulong());
            const auto checks_slot = static_cast<uint32_t>((adopts & debts_[index].fixes).to_ulong());
            FixSlots(adopt, checks_slot, debts_[index]);
            adopt.second.index = static_cast<int32_t>(checks_slot);
        }
        Step& step =
            group.effect == Group::kNone ? WriteSingle(last, addresses_[group.end]) : writer_.WriteEffect(group);
        step.cost = group.end - line_start_ + skipped_[group.end - 1];

        if (last.Branch() && step.handler != LeaveStep())
            jumps_.push_back({writer_.StepCount() - 1, last.Branch()->first});
    }

    Step& WriteSingle(const Instruction& instruction, int next_address) {
        const CodeOperand& operand = instruction.operands[0];
        switch (instruction.family) {
            case kOpPushm:
                return WriteWith(operand.first > 0 ? PushNullsStep(operand.first) : LeaveStep(), 0, operand.first);
            case kOpPushr: return WriteWith(PushRegistersStep(operand.second), operand.first, operand.second);
            case kOpPopDiscard: return WritePops(false, 0, 1);
            case kOpPopm: return WritePops(false, 0, operand.first);
            case kOpPopr: return WritePops(true, operand.first, operand.second);
            case kOpPop:
                return operand.IsRegister() ? WriteWith(PopIntoRegisterStep(), operand.first, 1)
                                            : writer_.Write(LeaveStep());
            case kOpAlloc:
            case kOpAllocn: return WriteNewObject(instruction, next_address);
            case kOpCopyh: return WriteCopyText(operand, instruction.operands[1]);
            case kOpStradd: return WriteAppendText(operand, instruction.operands[1]);
            case kOpStreq:
            case kOpStrne: return WriteCompareText(instruction);
            case kOpBra: return writer_.Write(JumpStep());
            case kOpRet: return writer_.Write(ReturnStep());
            case kOpJsr: return WriteCall(operand.first, next_address);
            case kOpCalls: return WriteCall(program_.EntryOf(operand.first), next_address);
            case kOpCallm: return WriteWith(CallMethodStep(), 0, next_address, instruction.operands[1].first);
            case kOpResume:
                if (const auto thread = PlaceOf(operand))
                    return WriteWith(ResumeStep(thread->first), thread->second, next_address);
                return writer_.Write(LeaveStep());
            case kOpYield: return WriteWith(YieldStep(), 0, next_address);
            case kOpCalln:
                if (!program_.HasType(operand.first)) return writer_.Write(LeaveStep());
                return WriteWith(CallNativeStep(), operand.first, next_address, instruction.operands[1].first);
            default: return writer_.Write(LeaveStep());
        }
    }

    // Whether the function starts with a group that only saves registers, `push rK` or `pushr`.
    void FindEntrySave(const Group& group) {
        const Instruction& first = code_[0];
        const CodeOperand& operand = first.operands[0];
        if (group.end != 1 || code_.size() < 2) return;
        if (first.family == kOpPush && operand.IsRegister()) {
            entry_save_first_ = operand.first;
            entry_save_count_ = 1;
        } else if (first.family == kOpPushr && operand.second > 0) {
            entry_save_first_ = operand.first;
            entry_save_count_ = operand.second;
        }
    }

    // A `pop` or `popr` into registers that a `ret` follows, which nothing jumps to.
    bool IsRestoreBeforeReturn(const Group& group, int index) const {
        const Instruction& restore = code_[index];
        if (group.effect != Group::kNone || group.end != index + 1 || group.end >= std::ssize(code_)) return false;
        if (code_[group.end].family != kOpRet || is_target_[group.end] || debts_[group.end].pays.any()) return false;
        const CodeOperand& operand = restore.operands[0];
        return (restore.family == kOpPop && operand.IsRegister()) || (restore.family == kOpPopr && operand.second > 0);
    }

    // Answers the index of the instruction behind the ret.
    int WriteRestoreAndReturn(int index) {
        const CodeOperand& operand = code_[index].operands[0];
        const int count = code_[index].family == kOpPop ? 1 : operand.second;
        const int ret = index + 1;
        WriteWith(RestoreAndReturnStep(count), operand.first, count, addresses_[ret]).cost = ret + 1 - line_start_;
        return ret + 1;
    }

    // `alloc` of a script class or `allocn` of a native one.
    Step& WriteNewObject(const Instruction& instruction, int next_address) {
        const CodeOperand& type = instruction.operands[0];
        const CodeOperand& destination = instruction.operands[1];
        const bool is_native = instruction.family == kOpAllocn;
        if (!program_.HasType(type.first) || !destination.IsRegister()) return writer_.Write(LeaveStep());
        const ZILTypeInfo& info = program_.Type(type.first);
        if (is_native ? !info.is_native : !info.IsScriptClass()) return writer_.Write(LeaveStep());
        return WriteWith(is_native ? NewNativeObjectStep() : NewObjectStep(), destination.first, next_address,
                         type.first);
    }

    // A register, or a slot on the stack near enough to its top, as a step reaches it.
    static std::optional<std::pair<Via, int>> PlaceOf(const CodeOperand& operand) {
        if (operand.IsRegister() && IsRegister(operand.first)) return std::pair(Via::Register, operand.first);
        if (operand.kind == ZILOperandKind::Stack && IsRegister(operand.first))
            return std::pair(Via::Stack, operand.first);
        return std::nullopt;
    }

    // A copy of a string constant; one of a number is part of a group.
    Step& WriteCopyText(const CodeOperand& constant, const CodeOperand& destination) {
        const auto to = PlaceOf(destination);
        const auto index = static_cast<size_t>(constant.first);
        if (!to || index >= program_.constants.size() || program_.constants[index]->type != type_string)
            return writer_.Write(LeaveStep());
        Step& step = WriteWith(CopyTextStep(to->first), 0, to->second);
        step.immediate.handle = program_.constants[index];
        return step;
    }

    Step& WriteAppendText(const CodeOperand& source, const CodeOperand& destination) {
        const auto from = PlaceOf(source);
        const auto to = PlaceOf(destination);
        if (!from || !to) return writer_.Write(LeaveStep());
        return WriteWith(AppendTextStep(from->first, to->first), from->second, to->second);
    }

    Step& WriteCompareText(const Instruction& instruction) {
        const auto first = PlaceOf(instruction.operands[0]);
        const auto second = PlaceOf(instruction.operands[1]);
        const CodeOperand& result = instruction.operands[2];
        if (!first || !second || !result.IsRegister() || !IsRegister(result.first)) return writer_.Write(LeaveStep());
        Step& step = WriteWith(CompareTextStep(first->first, second->first, instruction.family == kOpStreq),
                               first->second, result.first);
        step.first.member = second->second;
        return step;
    }

    Step& WriteWith(StepHandler handler, int first, int second, int immediate = 0) {
        Step& step = writer_.Write(handler);
        step.first.index = first;
        step.second.index = second;
        step.immediate.int_value = immediate;
        return step;
    }

    Step& WritePops(bool into_registers, int first_register, int count) {
        if (count < 1) return writer_.Write(LeaveStep());
        return WriteWith(into_registers ? PopRegistersStep(count) : DropStep(count), first_register, count);
    }

    Step& WriteCall(int address, int return_address) {
        if (!program_.HasAddress(address)) return writer_.Write(LeaveStep());
        // A function that calls itself reaches its own first step like a jump.
        if (address == addresses_[0]) {
            if (entry_save_count_ > 0) {
                jumps_.push_back({writer_.StepCount(), 1, 1});
                Step& step =
                    WriteWith(CallLinkedSavingStep(entry_save_count_), entry_save_first_, return_address, address);
                step.first.member = entry_save_count_;
                return step;
            }
            jumps_.push_back({writer_.StepCount(), 0});
            return WriteWith(CallLinkedStep(), 0, return_address, address);
        }
        return WriteWith(CallStep(), 0, return_address, address);
    }

    const Program& program_;
    InstructionList code_;
    std::vector<int32_t> addresses_;
    std::vector<int> skipped_;      // by each branch, but counted as executed
    std::vector<int> first_steps_;  // of the group that starts at each instruction
    std::vector<bool> is_target_;   // of a branch, by instruction
    std::vector<PendingJump> jumps_;
    Debts debts_;
    StepWriter writer_;
    int line_start_ = 0;  // the instruction from which positions count
    // The registers that the function's first group saves, if that is all it does.
    int entry_save_first_ = 0;
    int entry_save_count_ = 0;
};

}  // namespace

std::vector<Step> Translate(const Program& program, const ZILFuncInfo& function, std::span<Step*> entries) {
    const std::optional<InstructionList> code =
        Decode(std::span(program.code).subspan(function.code_address, function.code_size));
    if (!code || !IsWellFormed(*code)) return {};
    return Translator(program, *code, function.code_address).Translate(entries);
}

}  // namespace zarvel::vm
