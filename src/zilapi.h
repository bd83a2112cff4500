// The Zarvel runtime as a host sees it: making a state, calling script code, collecting garbage, listing code.
//
// A state is used by one thread, and is re-entrant on it. Callbacks, exception vectors and the blocked flag are plain
// fields of ZILState (runtime/state.h). Native classes use ziltools.h as well.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>

#include "runtime/errors.h"
#include "runtime/state.h"
#include "runtime/types.h"
#include "runtime/values.h"

#define ZIL_LIBRARY_VERSION "1.1.3.57"
#define ZIL_RUNTIME_VERSION "1.1.3.17"
#define ZIL_COMPILER_VERSION "1.1.3.33"
#define ZIL_TYPE_INTERFACE_VERSION "1.1.3.10"

// Life cycle.

// A state with the built-in classes and a compiler, or null.
ZILState* ZILInitialize();
// Destroys the state, whatever happens, and answers the first error it met.
ZILError ZILTerminate(ZILState* state);

struct ZILStateDeleter {
    void operator()(ZILState* state) const { ZILTerminate(state); }
};
using ZILStatePtr = std::unique_ptr<ZILState, ZILStateDeleter>;

// Takes small blocks from pools from now on. Only before code is initialised.
ZILError ZILUseFixedMemory(ZILState* state);

// Refuses with the compiler's warnings for an unknown option and an invalid value.
ZILError ZILSetRuntimeOption(ZILState* state, const char* name, const char* value);

ZILError ZILRegisterNativeType(ZILState* state, NTLTypeProc proc);

// Running code. A blocked state runs nothing.

// Runs the initialisation code that has not run yet.
ZILError ZILRun(ZILState* state);

// A delegate for the global function, which the caller releases; null when there is none.
ZILHandle* ZILGetFunction(ZILState* state, const char* name);

enum ZILArgumentKind : int { kArgInt = 0, kArgFloat = 1, kArgString = 2, kArgHandle = 3 };

// Calls a delegate with pairs of a ZILArgumentKind and a value. Answers the result, the thrown object or a
// runtime_exception (see NTLHandleToError), which the caller releases; null when blocked or not yet initialised.
ZILHandle* ZILCallFunction(ZILState* state, ZILHandle* function, int arg_count, ...);

// One argument of ZILCall. A null pointer passes the null value.
struct ZILArgument {
    ZILArgument(ZILLong value) : kind(kArgInt), int_value(value) {}
    ZILArgument(ZILFloat value) : kind(kArgFloat), float_value(value) {}
    ZILArgument(const char* value) : kind(kArgString), text(value) {}
    ZILArgument(ZILHandle* value) : kind(kArgHandle), handle(value) {}
    ZILArgument(const ZILHandleRef& value) : ZILArgument(value.Get()) {}

    int kind;
    union {
        ZILLong int_value;
        ZILFloat float_value;
        const char* text;
        ZILHandle* handle;
    };
};

// ZILCallFunction with checked types: ZILCall(state, function, {42, "text", handle}).
ZILHandleRef ZILCall(ZILState* state, ZILHandle* function, std::initializer_list<ZILArgument> arguments = {});

// These three take their arguments from the current context's stack and leave the result in its r1.
ZILError ZILCallFunctionIndex(ZILState* state, int function_index);
ZILError ZILCallMember(ZILState* state, ZILHandle* object, int member_index);
ZILError ZILCallDelegate(ZILState* state, ZILHandle* delegate);

// What getError answers for an object that implements `exception`; 0 for any other value.
ZILError ZILGetExceptionError(ZILState* state, ZILHandle* object);

// Garbage collection.

// Frees what no root reaches and answers the number of handles; does nothing while a script runs.
int ZILCollectGarbage(ZILState* state);
ZILError ZILMarkHandle(ZILState* state, ZILHandle* handle);
// The user data identifies the listener.
ZILError ZILAddGCListener(ZILState* state, void* user_data, ZILGCProc callback);
ZILError ZILRemoveGCListener(ZILState* state, void* user_data);

// Reports. A null stream means the standard output.

// Lists the code below the address `limit`, or all of it for 0.
void ZILListCode(ZILState* state, int limit, std::FILE* stream);
void ZILListCallStack(ZILState* state, std::FILE* stream);
[[gnu::format(printf, 2, 3)]] void ZILMessageLog(ZILState* state, const char* format, ...);

// The callbacks a state starts with.

int ZILDefaultFileInputProc(ZILState* state, int message, char* text, int number, ZILFileHandle* file);
void* ZILDefaultAlloc(ZILState* state, int size);
void ZILDefaultFree(ZILState* state, void* block);

// Closes the file and frees the record, which came from the state's allocator. On failure the record stays.
ZILError ZILCloseFileHandle(ZILFileHandle* file);

// Small helpers.

// The processor time the process has used, in milliseconds.
double ZILProcessorClock();

// Writes a packed version as a.b.c.d into a buffer of kRevisionTextSize bytes.
inline constexpr int kRevisionTextSize = 16;
char* ZILLongToRevision(ZILLong version, char* buffer);

// Both always terminate the buffer. ZILSnprintf answers the length, negative when the text was cut.
[[gnu::format(printf, 3, 4)]] int ZILSnprintf(char* buffer, int size, const char* format, ...);
void ZILStrncpy(char* destination, int size, const char* source, int length);
