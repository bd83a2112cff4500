#include "runtime/steps/step_cache.h"

#include <algorithm>

namespace zarvel::vm {

void StepCache::Forget(ZILState* state) {
    // The tables are as long as the code, and filling them anew would slow down every link of a long-lived program.
    for (const Range& range : translated_) {
        std::fill_n(state->step_entries.Span().begin() + range.address, range.size, nullptr);
        std::fill_n(is_translated_.begin() + range.address, range.size, false);
    }
    translated_.clear();
    // Only ever longer: addresses of the code before a shorter one may stay on a call stack.
    CoverCode(state);
    // A step may be waiting for the native object whose destruction has led here.
    if (!state->running) functions_.clear();
}

void StepCache::CoverCode(ZILState* state) {
    const size_t size = std::max(is_translated_.size(), state->program.code.size() + 1);
    is_translated_.resize(size);
    state->step_entries.resize(size);
}

void StepCache::MarkTranslated(const Range& range) {
    std::fill_n(is_translated_.begin() + range.address, range.size, true);
    translated_.push_back(range);
}

void StepCache::TranslateFunctionAt(ZILState* state, size_t address) {
    until_next_look_ = patience_;
    if (patience_ == kNever) return;
    const Program& program = state->program;
    if (address >= program.code.size()) return;
    CoverCode(state);
    if (is_translated_[address]) return;
    MarkTranslated({static_cast<int>(address), 1});

    ZILFuncInfo* function = nullptr;
    if (ZILGetFunctionByAddr(state, static_cast<int>(address), &function) < 0) return;
    if (function->code_address < 0 || function->code_size > program.CodeSize() - function->code_address) return;
    MarkTranslated({function->code_address, function->code_size});
    std::vector<Step>& steps = functions_.emplace_back();
    steps = Translate(program, *function, state->step_entries.Span());
}

}  // namespace zarvel::vm
