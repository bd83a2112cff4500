// A run of the interpreter, and what becomes of a fault.

#include "runtime/interpreter/dispatch.h"
#include "runtime/interpreter/object_instructions.h"
#include "runtime/native_call.h"

using namespace zarvel::vm;

namespace {

// Counts a run. However it ends, also by an exception of the host's, no thread that it resumed is left running.
class RunScope {
public:
    RunScope(ZILState* state, ZILContext* context)
        : state_(state),
          context_(context),
          outer_context_(std::exchange(state->context, context)),
          outer_run_context_(std::exchange(state->run_context, context)) {
        ++state->run_depth;
        state->running = true;
    }

    ~RunScope() {
        while (state_->context != context_) instructions::LeaveThread(state_);
        state_->context = outer_context_;
        state_->run_context = outer_run_context_;
        state_->running = --state_->run_depth > 0;
    }

    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    ZILState* state_;
    ZILContext* context_;
    ZILContext* outer_context_;
    ZILContext* outer_run_context_;
};

ZILError RunToFault(Machine& machine) {
    return zarvel::Catching([&] {
        Interpret(machine);
        return ZIL_No_Exception;
    });
}

}  // namespace

ZILError ZILExecute(ZILState* state, ZILContext* context) {
    const RunScope run(state, context);
    Machine machine{state, context};
    while (const ZILError fault = RunToFault(machine)) {
        state->fault_address = machine.InstructionAddress();
        if (const ZILError remaining = ZILHandleException(state, fault)) return remaining;
        // Outside the code there is no next instruction to resume with.
        if (machine.instruction_size == 0) return fault;
    }
    return ZIL_No_Exception;
}
