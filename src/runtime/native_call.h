// Calling out of the engine into type procs.
#pragma once

#include "runtime/heap.h"
#include "ziltools.h"

namespace zarvel {

// Native code holds bare pointers to objects that it may have reached through weak handles. While a scope is open,
// such an object outlives its owner.
class NativeScope {
public:
    explicit NativeScope(ZILState* state) : state_(state) { ++state->native_depth; }
    ~NativeScope() {
        if (--state_->native_depth == 0 && !state_->postponed.empty()) DestroyPostponed(state_);
    }
    NativeScope(const NativeScope&) = delete;
    NativeScope& operator=(const NativeScope&) = delete;

private:
    ZILState* state_;
};

inline ZILError SendMessage(ZILTypeInfo& type, NTLMessage message, int parameter = 0, void* data_in = nullptr,
                            void** data_out = nullptr) {
    if (!type.type_proc) return ZIL_ERR_Undefined_Type;
    return Catching([&] { return type.type_proc(&type.instance, message, parameter, data_in, data_out); });
}

inline ZILError CallNativeFunction(ZILState* state, ZILTypeInfo& type, int function_index) {
    const NativeScope scope(state);
    return SendMessage(type, NTL_CallStatic, function_index);
}

inline ZILError CallNativeMethod(ZILState* state, ZILHandle* object, int member_index) {
    const NativeScope scope(state);
    const ZILHandleRef keep_alive = ZILHandleRef::Share(state, object);
    return SendMessage(state->program.Type(object->type), NTL_CallMember, member_index, object->object);
}

}  // namespace zarvel
