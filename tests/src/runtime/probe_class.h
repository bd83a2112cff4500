// A native class whose every call runs whatever the test has put in its place.
#pragma once

#include <functional>
#include <memory>

#include "ziltools.h"

namespace test {

struct Probe {
    // Gets the function index and, for a member, the object, which is an int.
    inline static std::function<ZILError(ZILState*, int index, int* object)> on_call;
    // Called, when set, as an object is made; an answer other than 0 refuses it.
    inline static std::function<ZILError(ZILState*)> on_new;
    // Called, when set, as an object is destroyed, before it is gone.
    inline static std::function<void(const int* object)> on_destroy;
    inline static int live_objects = 0;
    inline static const char* name = "Probe";
    inline static const char* interface_version = ZIL_TYPE_INTERFACE_VERSION;
    inline static const char* author_version = "1.0.0.0";

    static ZILError Proc(NTLInstance* instance, ZILLong message, ZILLong parameter, void* in, void** out) {
        switch (message) {
            case NTL_GetInterfaceVersion: return NTLRevisionToLong(interface_version);
            case NTL_GetAuthorVersion: return NTLRevisionToLong(author_version);
            case NTL_GetClassName: *out = const_cast<char*>(name); break;
            case NTL_NewObject:
                if (on_new) {
                    if (const ZILError refusal = on_new(instance->state)) return refusal;
                }
                *out = std::make_unique<int>(++live_objects).release();
                break;
            case NTL_DestroyObject:
                if (on_destroy) on_destroy(static_cast<int*>(in));
                --live_objects;
                std::default_delete<int>()(static_cast<int*>(in));
                break;
            case NTL_CallStatic:
            case NTL_CallMember: return on_call(instance->state, parameter, static_cast<int*>(in));
            default: break;
        }
        return ZIL_No_Exception;
    }
};

}  // namespace test
