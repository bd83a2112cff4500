/*
 * Stamps the built-in classes with the library's version and registers them with a state in the
 * order of kProcs.
 */
#include "builtins/builtins.h"

#include "builtins/builtin_class.h"

namespace zarvel {

// Takes the table by value, so it can be changed and moved into the class.
NativeClass BuiltInClass(NativeClass::Table table) {
    table.version = ZIL_LIBRARY_VERSION;
    return NativeClass(std::move(table));
}

ZILError RegisterBuiltInTypes(ZILState* state) {
    static constexpr NTLTypeProc kProcs[] = {
        NativeProc<kStringClass>, NativeProc<kArrayClass>,   NativeProc<kListClass>,      NativeProc<kIteratorClass>,
        NativeProc<kTableClass>,  NativeProc<kRuntimeClass>, NativeProc<kExceptionClass>,
    };
    return RegisterNativeTypes(state, kProcs);
}

}  // namespace zarvel
