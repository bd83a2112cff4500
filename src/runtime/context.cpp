#include "runtime/context.h"

#include <algorithm>
#include <new>

#include "runtime/heap.h"

using namespace zarvel;

namespace {

void Link(ZILState* state, ZILContext* context) {
    context->next = std::exchange(state->first_context, context);
    if (context->next) context->next->previous = context;
}

void Unlink(ZILState* state, ZILContext* context) {
    (context->previous ? context->previous->next : state->first_context) = context->next;
    if (context->next) context->next->previous = context->previous;
}

}  // namespace

ZILContext* ZILNewContext(ZILState* state, int arg_count, int program_counter) {
    const ZILContext* root = state->root_context;
    ZILHandleRef global(state, root ? NewWeakHandle(state, root->registers[kGlobalRegister]) : NewNull(state));

    // The call stack has one entry more, past its end: see ZILContext::call_stack_end.
    const size_t size =
        // NOLINTNEXTLINE(bugprone-sizeof-expression): the data stack holds pointers
        sizeof(ZILContext) + state->data_stack_size * sizeof(ZILHandle*) +
        (state->call_stack_size + 1) * sizeof(int32_t);
    auto* context = new (Allocate(state, size)) ZILContext{};
    context->data_stack = reinterpret_cast<ZILHandle**>(context + 1);
    context->registers = context->data_stack + state->data_stack_size - kRegisterCount;
    context->call_stack = reinterpret_cast<int32_t*>(context->registers + kRegisterCount);
    context->call_top = context->call_stack_end = context->call_stack + state->call_stack_size;
    *context->call_stack_end = kNativeEntry;
    context->program_counter = program_counter;
    Link(state, context);

    for (int i = 0; i < kRegisterCount; ++i) {
        context->registers[i] = i == kGlobalRegister ? global.Detach() : NewNull(state);
    }
    context->top = context->registers - arg_count;
    for (int i = 0; i < arg_count; ++i) context->top[i] = AddRef(state->context->top[i]);
    return context;
}

void ZILFreeContext(ZILState* state, ZILContext* context) {
    Unlink(state, context);
    for (ZILHandle** slot = context->top; slot != context->registers + kRegisterCount; ++slot) Release(state, *slot);
    Free(state, context);
}
