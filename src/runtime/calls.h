// What the interpreter and the calls from native code share: the stacks, saving a context, finding a callee.
//
// Whatever here can fail throws NativeError.
#pragma once

#include "runtime/values.h"

namespace zarvel {

inline void RequireRoom(const ZILContext* context, int slots) {
    if (!context->HasRoomFor(slots)) Raise(ZIL_VM_Stack_Overflow);
}

// Adds a reference.
inline void Push(ZILState* state, ZILHandle* value) {
    RequireRoom(state->context, 1);
    *--state->context->top = AddRef(value);
}

inline void PushReturnAddress(ZILContext* context, int32_t address) {
    if (context->call_top == context->call_stack) Raise(ZIL_VM_Stack_Overflow);
    *--context->call_top = address;
}

// Runs an action of the instruction at the address, behind which the program counter stands, with the call on record
// for traces and exception vectors. Answers the action's error code. The call stack must have room.
template <class Action>
ZILError CallOnRecord(ZILState* state, int32_t address, Action&& action) {
    ZILContext* context = state->context;
    int32_t* const return_entry = --context->call_top;
    *return_entry = context->program_counter;
    state->fault_address = context->program_counter = address;
    const ZILError error = action();
    context->program_counter = *return_entry;
    context->call_top = return_entry + 1;
    return error;
}

// Where the code of a script function, or of a script class's method, starts.
int FunctionEntry(const Program& program, int function_index);
int MethodEntry(const Program& program, const ZILTypeInfo& type, int member_index);

// Surrounds every call into script code that the script itself did not make: when it ends, the current context has its
// r0, r1, stack pointers and program counter back, however the call ended.
class SavedContext {
public:
    explicit SavedContext(ZILState* state);
    ~SavedContext();
    SavedContext(const SavedContext&) = delete;
    SavedContext& operator=(const SavedContext&) = delete;

private:
    ZILState* state_;
    ZILContext* context_;
    ZILHandle** top_;
    int32_t* call_top_;
};

}  // namespace zarvel

// Runs the context from its program counter until it returns to a native entry, or an exception is not resumed.
ZILError ZILExecute(ZILState* state, ZILContext* context);

// Offers an exception to its vector, and answers the code that remains: 0 when the script is to go on.
ZILError ZILHandleException(ZILState* state, ZILError code);

// Blocks the state for good and releases what running code has built.
ZILError ZILTerminateCode(ZILState* state);
