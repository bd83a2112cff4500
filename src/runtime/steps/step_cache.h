// Keeps the steps of the functions that run often, until the code changes.
#pragma once

#include <climits>
#include <span>
#include <utility>
#include <vector>

#include "runtime/errors.h"
#include "runtime/state.h"
#include "runtime/steps/step.h"

namespace zarvel::vm {

// The steps of a function, and in `entries` the first step of the group at each of its addresses. No steps when the
// code is not that of a well-formed function.
std::vector<Step> Translate(const Program& program, const ZILFuncInfo& function, std::span<Step*> entries);

class StepCache {
public:
    // Translating costs as much as executing this many instructions, give or take, so a line typed once never pays it.
    static constexpr int kDefaultPatience = 200;

    // Leaves every instruction to the interpreter.
    static constexpr int kNever = INT_MAX;

    // How many instructions the interpreter executes between two looks at whether its function has steps.
    void SetPatience(int instructions) { patience_ = until_next_look_ = instructions; }

    // Runs steps from the current context's program counter, if there are any, up to an instruction that is left to
    // the interpreter. Answers the fault of a native call, behind which the program counter then stands.
    ZILError Run(ZILState* state) {
        const auto address = static_cast<size_t>(state->context->program_counter);
        if (--until_next_look_ <= 0) [[unlikely]]
            TranslateFunctionAt(state, address);
        if (address >= state->step_entries.size() || !state->step_entries[address]) return ZIL_No_Exception;

        Step* step = state->step_entries[address];
        const uint64_t outer_deadline = std::exchange(state->step_deadline, state->instruction_counter + kBudget);
        state->instruction_counter -= step->position;
        const ZILError fault =
            step->handler(step, state->context->top, state->context->registers, state, nullptr, 0, 0);
        state->step_deadline = outer_deadline;
        return fault;
    }

    // The code has changed.
    void Forget(ZILState* state);

private:
    // The instructions after which the steps return. Unless they end in jumps, each of them stays on the machine's
    // stack.
#if defined(__OPTIMIZE__) && defined(NDEBUG)
    static constexpr int kBudget = 8192;
#else
    static constexpr int kBudget = 128;
#endif

    struct Range {
        int address;
        int size;
    };

    // Makes the tables cover every address that the code has had, and the one after its end. Return addresses on a
    // call stack lie there, or are native entries, so a return looks up its step without a test of the bounds.
    void CoverCode(ZILState* state);
    void MarkTranslated(const Range& range);
    void TranslateFunctionAt(ZILState* state, size_t address);

    std::vector<std::vector<Step>> functions_;
    std::vector<bool> is_translated_;  // by address
    std::vector<Range> translated_;
    int patience_ = kDefaultPatience;
    int until_next_look_ = kDefaultPatience;
};

}  // namespace zarvel::vm
