#include "runtime/steps/step_cache.h"

#include <algorithm>

namespace zarvel::vm {

void StepCache::Forget(ZILState* state) {
    state->step_entries.clear();
    is_translated_.clear();
    // A step may be waiting for the native object whose destruction has led here.
    if (!state->running) functions_.clear();
}

void StepCache::TranslateFunctionAt(ZILState* state, size_t address) {
    until_next_look_ = patience_;
    const Program& program = state->program;
    if (address >= program.code.size()) return;
    is_translated_.resize(program.code.size());
    if (is_translated_[address]) return;
    is_translated_[address] = true;

    ZILFuncInfo* function = nullptr;
    if (ZILGetFunctionByAddr(state, static_cast<int>(address), &function) < 0) return;
    if (function->code_address < 0 || function->code_size > program.CodeSize() - function->code_address) return;
    std::fill_n(is_translated_.begin() + function->code_address, function->code_size, true);
    state->step_entries.resize(program.code.size());
    std::vector<Step>& steps = functions_.emplace_back();
    steps = Translate(program, *function, state->step_entries);
}

}  // namespace zarvel::vm
