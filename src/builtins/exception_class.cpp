// The script class runtime_exception: what the runtime makes of an error that it hands to a caller as a value.
#include "builtins/builtin_class.h"
#include "builtins/builtins.h"

namespace zarvel {
namespace {

struct RuntimeException {
    ZILError error = ZIL_No_Exception;
    std::string message;
};

const NativeMember kExceptionMembers[] = {
    {"method int getError ();", Field<&RuntimeException::error>::Get},
    {"method string getMessage ();", Field<&RuntimeException::message>::Get},
};

}  // namespace

const NativeClass kExceptionClass = BuiltInClass({
    .name = "runtime_exception",
    .base = "exception",
    .base_methods = {"getError", "getMessage"},
    .time_stamp = "04/16/14 14:23:26",
    .description = "Built-in exception class for Zarvel.",
    .objects = Owned<RuntimeException>(),
    .members = kExceptionMembers,
});

ZILHandle* NewRuntimeException(ZILState* state, ZILError code, const char* message) {
    auto exception = std::make_unique<RuntimeException>(RuntimeException{code, message});
    ZILHandle* handle = state->handles.Take(type_runtime_exception);
    handle->object = exception.release();
    return handle;
}

}  // namespace zarvel
