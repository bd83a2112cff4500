// Calls from the host, and from native classes, into script code.

#include "runtime/calls.h"

#include <array>
#include <cstdarg>
#include <span>

#include "runtime/native_call.h"

namespace zarvel {

int FunctionEntry(const Program& program, int function_index) {
    const int entry = program.EntryOf(function_index);
    if (entry < 0)
        Raise(program.HasFunction(function_index) ? ZIL_VM_Invalid_Code_Address : ZIL_ERR_Invalid_Function_Index);
    return entry;
}

int MethodEntry(const Program& program, const ZILTypeInfo& type, int member_index) {
    const int function_index = program.MethodOf(type, member_index);
    if (function_index < 0) Raise(ZIL_ERR_Invalid_Member_Index);
    return FunctionEntry(program, function_index);
}

SavedContext::SavedContext(ZILState* state) : state_(state), context_(state->context) {
    if (!context_) Raise(ZIL_ERR_Code_Not_Initialized);
    RequireRoom(context_, 2);
    state->saved_addresses.push_back(context_->program_counter);
    Push(state, context_->registers[kThisRegister]);
    Push(state, context_->registers[kResultRegister]);
    top_ = context_->top;
    call_top_ = context_->call_top;
}

SavedContext::~SavedContext() {
    state_->context = context_;
    while (context_->top < top_) Release(state_, *context_->top++);
    // Code that went on after an exception may have popped more than it pushed.
    while (context_->top > top_) *--context_->top = NewNull(state_);
    Replace(state_, context_->registers[kResultRegister], *context_->top++);
    Replace(state_, context_->registers[kThisRegister], *context_->top++);
    context_->call_top = call_top_;
    context_->program_counter = state_->saved_addresses.back();
    state_->saved_addresses.pop_back();
}

}  // namespace zarvel

using namespace zarvel;

namespace {

constexpr int kGetErrorMethod = 0;

// The frame of every call that runs script code.
template <class Call>
ZILError HostCall(ZILState* state, Call&& call) {
    if (state->blocked) return ZIL_ERR_Runtime_Blocked;
    if (const ZILError error = ZILInitializeCode(state)) return error;
    return Catching([&] {
        const NestingGuard nesting(state);
        return call();
    });
}

ZILError RunFrom(ZILState* state, int address) {
    ZILContext* context = state->context;
    int32_t* const call_top = context->call_top;
    PushReturnAddress(context, kNativeEntry);
    context->program_counter = address;
    const ZILError error = ZILExecute(state, context);
    context->call_top = call_top;
    return error;
}

// One run of the initialisation code on the root context. However it ends, the next run goes on behind what this one
// has begun, and a script that the host interrupted to start it finds everything as it left it.
class InitRun {
public:
    explicit InitRun(ZILState* state) : state_(state), root_(state->root_context), interrupted_(state->context) {
        state->saved_addresses.reserve(state->saved_addresses.size() + 1);
        PushReturnAddress(root_, kNativeEntry);
        marker_ = root_->call_top;
        state->saved_addresses.push_back(std::exchange(root_->program_counter, state->init_code_address));
        state->context = root_;
        state->in_init_code = true;
        if (!state->running) return;
        for (int i = 0; i < kRegisterCount; ++i) {
            if (i != kGlobalRegister) registers_[i] = ZILHandleRef::Share(state, root_->registers[i]);
        }
    }

    ~InitRun() {
        // When it stopped inside a function, the outermost return address is its place in the initialisation code.
        state_->init_code_address = root_->call_top < marker_ ? marker_[-1] : root_->program_counter;
        root_->call_top = marker_ + 1;
        if (state_->running) root_->program_counter = state_->saved_addresses.back();
        state_->saved_addresses.pop_back();
        state_->context = interrupted_;
        state_->in_init_code = false;
        for (int i = 0; i < kRegisterCount; ++i) {
            if (registers_[i]) Replace(state_, root_->registers[i], registers_[i].Detach());
        }
    }

    InitRun(const InitRun&) = delete;
    InitRun& operator=(const InitRun&) = delete;

private:
    ZILState* state_;
    ZILContext* root_;
    ZILContext* interrupted_;
    int32_t* marker_;
    std::array<ZILHandleRef, kRegisterCount> registers_;  // the initialisation code saves none itself
};

ZILHandle* NewArgument(ZILState* state, const ZILArgument& argument) {
    switch (argument.kind) {
        case kArgInt: return NewInt(state, argument.int_value);
        case kArgFloat: return NewFloat(state, argument.float_value);
        case kArgString: return argument.text ? NewString(state, argument.text) : NewNull(state);
        case kArgHandle: return argument.handle ? AddRef(argument.handle) : NewNull(state);
        default: Raise(ZIL_ERR_Illegal_Argument);
    }
}

ZILHandle* CallForResult(ZILState* state, ZILHandle* function, std::span<const ZILArgument> arguments) {
    const SavedContext saved(state);
    ZILContext* context = state->context;
    RequireRoom(context, static_cast<int>(arguments.size()));
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument) {
        ZILHandle* value = NewArgument(state, *argument);
        *--context->top = value;
    }
    const ZILError error = ZILCallDelegate(state, function);
    const bool threw = state->thrown_object && !state->thrown_object->IsNull();
    if (threw && (error == ZIL_No_Exception || error == ZIL_VM_Software_Exception)) return AddRef(state->thrown_object);
    RaiseIfError(error);
    return AddRef(context->registers[kResultRegister]);
}

ZILHandle* CallWith(ZILState* state, ZILHandle* function, std::span<const ZILArgument> arguments) {
    if (!state->code_initialized || state->blocked) return nullptr;
    const ZILHandleRef earlier_throw(state, std::exchange(state->thrown_object, nullptr));

    ZILHandle* result = nullptr;
    const ZILError error = Catching([&] {
        result = CallForResult(state, function, arguments);
        return ZIL_No_Exception;
    });
    if (error) {
        Catching([&] {
            result = ZILNewException(state, error);
            return ZIL_No_Exception;
        });
    }
    return result;
}

std::vector<ZILArgument> ReadArguments(int count, std::va_list list) {
    std::vector<ZILArgument> arguments;
    for (int i = 0; i < count; ++i) {
        switch (const int kind = va_arg(list, int)) {
            case kArgInt: arguments.emplace_back(va_arg(list, ZILLong)); break;
            case kArgFloat: arguments.emplace_back(va_arg(list, ZILFloat)); break;
            case kArgString: arguments.emplace_back(va_arg(list, const char*)); break;
            case kArgHandle: arguments.emplace_back(va_arg(list, ZILHandle*)); break;
            default:
                // Its size is unknown, so nothing behind it can be read.
                arguments.emplace_back(0).kind = kind;
                return arguments;
        }
    }
    return arguments;
}

ZILExceptionProc VectorFor(const ZILState* state, ZILError code) {
    switch (code) {
        case ZIL_VM_Software_Exception: return state->software_vector;
        case ZIL_VM_Trace_Exception: return state->trace_vector;
        case ZIL_VM_Break_Exception: return state->break_vector;
        case ZIL_VM_Abort: return nullptr;
        default: return state->machine_vector;
    }
}

}  // namespace

ZILError ZILRun(ZILState* state) {
    return HostCall(state, [&] {
        // The run in progress will reach whatever has been added.
        if (state->in_init_code) return ZIL_No_Exception;
        if (!state->program.HasAddress(state->init_code_address)) return ZIL_VM_Invalid_Code_Address;
        const InitRun run(state);
        return ZILExecute(state, state->root_context);
    });
}

ZILHandle* ZILGetFunction(ZILState* state, const char* name) {
    const ZILTypeInfo* global = ZILGetTypeInfo(state, type_global);
    if (!global || global->family != kFamilyClass) return nullptr;
    ZILFuncInfo* function = nullptr;
    const int index = ZILGetFunctionByName(state, type_global, name, &function);
    if (!function || (function->flags & kFunctionMethod)) return nullptr;
    return NewDelegate(state, type_delegate, index, nullptr);
}

ZILHandle* ZILCallFunction(ZILState* state, ZILHandle* function, int arg_count, ...) {
    std::va_list list;
    va_start(list, arg_count);
    const std::vector<ZILArgument> arguments = ReadArguments(arg_count, list);
    va_end(list);
    return CallWith(state, function, arguments);
}

ZILHandleRef ZILCall(ZILState* state, ZILHandle* function, std::initializer_list<ZILArgument> arguments) {
    return {state, CallWith(state, function, {arguments.begin(), arguments.size()})};
}

ZILError ZILCallFunctionIndex(ZILState* state, int function_index) {
    return HostCall(state, [&] {
        const Program& program = state->program;
        if (!program.HasFunction(function_index)) return ZIL_ERR_Invalid_Function_Index;
        const ZILFuncInfo& function = program.functions[function_index];
        ZILTypeInfo* type = ZILGetTypeInfo(state, function.type_id);
        if (type && type->is_native) return CallNativeFunction(state, *type, function.member_index);
        return RunFrom(state, FunctionEntry(program, function_index));
    });
}

ZILError ZILCallMember(ZILState* state, ZILHandle* object, int member_index) {
    return HostCall(state, [&] {
        const Program& program = state->program;
        const ZILTypeInfo* type = object ? ZILGetTypeInfo(state, object->type) : nullptr;
        if (!type || type->family != kFamilyClass) return ZIL_ERR_Invalid_Handle_Type;
        if (type->is_native) return CallNativeMethod(state, object, member_index);
        const int entry = MethodEntry(program, *type, member_index);
        Replace(state, state->context->registers[kThisRegister], AddRef(object));
        return RunFrom(state, entry);
    });
}

ZILError ZILCallDelegate(ZILState* state, ZILHandle* delegate) {
    if (state->blocked) return ZIL_ERR_Runtime_Blocked;
    if (const ZILError error = ZILInitializeCode(state)) return error;
    if (!delegate) return ZIL_ERR_Invalid_Handle_Type;
    if (delegate->IsNull()) {
        NTLReturnHandle(state, nullptr);
        return ZIL_No_Exception;
    }
    if (state->program.Type(delegate->type).family != kFamilyDelegate) return ZIL_ERR_Invalid_Handle_Type;
    const ZILDelegate target = *delegate->delegate;
    return target.object ? ZILCallMember(state, target.object, target.index)
                         : ZILCallFunctionIndex(state, target.index);
}

ZILError ZILGetExceptionError(ZILState* state, ZILHandle* object) {
    const ZILTypeInfo* type = object ? ZILGetTypeInfo(state, object->type) : nullptr;
    if (!type || type->family != kFamilyClass || type->base_type_id != type_exception) return ZIL_No_Exception;
    return Catching([&] {
        const SavedContext saved(state);
        if (const ZILError error = ZILCallMember(state, object, kGetErrorMethod)) return error;
        const ZILHandle* result = NTLResultSlot(state);
        return result->type == type_int ? result->int_value : ZIL_No_Exception;
    });
}

ZILError ZILHandleException(ZILState* state, ZILError code) {
    if (state->pending_exception) return state->pending_exception;
    if (state->in_exception_handler) return code;

    state->pending_exception = code;
    if (const ZILContext* context = state->context) {
        state->exception_data_stack_pointer = context->DataStackPointer();
        state->exception_call_stack_pointer = context->CallStackPointer();
    }
    if (const ZILExceptionProc vector = VectorFor(state, code)) {
        const auto leave = [](ZILState* handled) { handled->in_exception_handler = false; };
        const std::unique_ptr<ZILState, decltype(leave)> in_handler(state, leave);
        state->in_exception_handler = true;
        vector(state);
    }
    return state->pending_exception;
}
