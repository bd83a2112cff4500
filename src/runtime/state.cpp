// The life of a state: creation, options, destruction.

#include "runtime/state.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "builtins/builtins.h"
#include "compiler/diagnostic_codes.h"
#include "compiler/zilcompiler.h"
#include "runtime/calls.h"
#include "runtime/memory.h"
#include "runtime/native_call.h"
#include "runtime/steps/step_cache.h"

using namespace zarvel;

ZILState::ZILState()
    : file_input_proc(ZILDefaultFileInputProc),
      alloc_proc(ZILDefaultAlloc),
      free_proc(ZILDefaultFree),
      library_version(NTLRevisionToLong(ZIL_LIBRARY_VERSION)),
      runtime_version(NTLRevisionToLong(ZIL_RUNTIME_VERSION)),
      compiler_version(NTLRevisionToLong(ZIL_COMPILER_VERSION)),
      type_interface_version(NTLRevisionToLong(ZIL_TYPE_INTERFACE_VERSION)),
      steps(std::make_unique<vm::StepCache>()),
      heap(std::make_unique<Heap>()) {}

// Defined here because the header only declares the types behind some unique_ptr members, and
// deleting them needs the full types.
ZILState::~ZILState() = default;

namespace {

constexpr int kMinCallStackSize = 32;
constexpr int kMinDataStackSize = 128;
// With this ratio the smallest data stack, 128 slots, gives 128 / 4 = 32 calls, just the minimum
// for the call stack. One check therefore covers both sizes.
constexpr int kDataSlotsPerCall = 4;

ZILError ZILInitializeRuntime(ZILState* state) {
    if (!state) return ZIL_ERR_Initialize_Failed;
    RaiseIfError(ZILInitHandles(state));
    // Entry 0 of the data and entry 0 of the constants are added as a pair, so that an index means
    // the same constant in both. The handles must be ready before NewNull takes one.
    state->program.data.emplace_back();
    state->program.constants.push_back(NewNull(state));
    return ZILInitializeCompiler(state);
}

// The handles end last, since freeing the code still releases some. A failure in the code does not
// keep them from being ended; its error is the one reported when both fail.
ZILError ZILTerminateRuntime(ZILState* state) {
    ZCLFreeCompiler(state);
    const ZILError code_error = ZILTerminateCode(state);
    const ZILError handle_error = ZILTerminateHandles(state);
    return code_error ? code_error : handle_error;
}

ZILError SetStackSizes(ZILState* state, std::string_view name, const char* value) {
    if (state->code_initialized) return ZIL_ERR_Already_Initialized;
    const bool calls_only = name == "call-stack-size";
    // Text without digits reads as 0, which is below either minimum, so it is refused like any
    // number out of range.
    const long number = std::strtol(value, nullptr, 10);
    if (number < (calls_only ? kMinCallStackSize : kMinDataStackSize) || number > kMaxStackSize) {
        return ZCL_WARN_Invalid_Option_Value;
    }
    const int size = static_cast<int>(number);
    (calls_only ? state->call_stack_size : state->data_stack_size) = size;
    // A value of 4096 gives 4096 data slots and 1024 calls.
    if (name == "stack-size") state->call_stack_size = size / kDataSlotsPerCall;
    return ZIL_No_Exception;
}

template <class Level>
ZILError SetLevel(Level& level, std::string_view word,
                  std::initializer_list<std::pair<std::string_view, Level>> choices) {
    // Words must match exactly; an unknown one leaves the level as it was.
    for (const auto& choice : choices) {
        if (choice.first != word) continue;
        level = choice.second;
        return ZIL_No_Exception;
    }
    return ZCL_WARN_Invalid_Option_Value;
}

}  // namespace

ZILState* ZILInitialize() {
    ZILStatePtr state;
    // Whatever is raised inside becomes an error code. The smart pointer keeps the state until
    // success, so a failure halfway disposes of it and the host gets null.
    const ZILError error = Catching([&] {
        state.reset(std::make_unique<ZILState>().release());
        RaiseIfError(RegisterBuiltInTypes(state.get()));
        return ZILInitializeRuntime(state.get());
    });
    return error ? nullptr : state.release();
}

// Does nothing unless code has been initialised, so a second call is harmless.
ZILError ZILTerminateCode(ZILState* state) {
    if (!state->code_initialized) return ZIL_No_Exception;
    // Set before anything is released, so that the destructions below cannot start script code.
    state->blocked = true;
    state->context = nullptr;
    // Each field is cleared before its value is let go, so that whatever the destruction sets off
    // does not find a dying object there.
    if (ZILContext* root = std::exchange(state->root_context, nullptr)) ZILFreeContext(state, root);
    NTLFreeHandle(state, std::exchange(state->thrown_object, nullptr));
    for (ZILHandle* constant : std::exchange(state->program.constants, {})) Release(state, constant);

    state->code_initialized = false;
    state->running = false;
    state->run_depth = 0;
    for (int type_id = 0; type_id < state->first_uninitialized_type; ++type_id) {
        ZILTypeInfo& type = state->program.Type(type_id);
        if (!type.is_native) continue;
        // The first type that answers with an error ends the loop, and the types after it get no
        // message.
        if (const ZILError error = SendMessage(type, NTL_Terminate)) return error;
    }
    return ZIL_No_Exception;
}

ZILError ZILTerminate(ZILState* state) {
    if (!state) return ZIL_ERR_Illegal_Argument;
    // Frees the state on every way out, even after an error, so the host's pointer is dead once
    // this returns.
    const std::unique_ptr<ZILState> owner(state);
    const ZILError error = ZILTerminateRuntime(state);
    // The native types are told last, when no value of theirs is left to the runtime, and whether
    // or not the steps before succeeded. The first argument is null because the message concerns
    // no type entry.
    for (const ZILNativeTypeEntry& entry : state->native_types) entry.proc(nullptr, NTL_Unregister, 0, state, nullptr);
    return error;
}

ZILError ZILSetRuntimeOption(ZILState* state, const char* name, const char* value) {
    if (!name || !value) return ZIL_ERR_Illegal_Argument;
    const std::string_view option = name;
    if (option == "call-stack-size" || option == "data-stack-size" || option == "stack-size") {
        return SetStackSizes(state, option, value);
    }
    if (option == "log-garbage") {
        using enum ZILGarbageLog;
        return SetLevel(state->log_garbage, value, {{"none", None}, {"brief", Brief}, {"all", All}});
    }
    if (option == "document") {
        return SetLevel(state->document_level, value, {{"user", 0}, {"default", 0}, {"builtin", 1}, {"all", 2}});
    }
    return ZCL_WARN_Unknown_Option;
}
