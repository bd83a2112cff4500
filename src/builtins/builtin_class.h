// What the tables of the built-in classes share.
#pragma once

#include "builtins/elements.h"
#include "native_class.h"

namespace zarvel {

extern const NativeClass kStringClass;
extern const NativeClass kArrayClass;
extern const NativeClass kListClass;
extern const NativeClass kIteratorClass;
extern const NativeClass kTableClass;
extern const NativeClass kRuntimeClass;
extern const NativeClass kExceptionClass;

// A built-in class has the library's version.
NativeClass BuiltInClass(NativeClass::Table table);

// Objects that come from the state's allocator, by way of their own primitives.
template <class T, T* (*kNew)(ZILState*), void (*kDelete)(T*), auto kMark = nullptr>
constexpr NativeObjects InStateMemory() {
    NativeObjects objects = {
        .kind = &object_kind<T>,
        .create = [](ZILState* state) -> void* { return kNew(state); },
        .destroy = [](ZILState*, void* object) { kDelete(static_cast<T*>(object)); },
    };
    if constexpr (!std::is_null_pointer_v<decltype(kMark)>) {
        objects.mark = [](ZILState* state, void* object) { return kMark(state, static_cast<T*>(object)); };
    }
    return objects;
}

}  // namespace zarvel
