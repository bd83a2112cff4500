// The native type interface: how a class written in C++ talks to the Zarvel runtime.
//
// A class is one NTLTypeProc. During a call it reads its arguments and leaves its result through the functions below,
// and raises an exception in the script by answering its code or throwing NativeError. The object and the arguments of
// a call stay alive until it returns, also when they are weak references and a script callback drops their owner.
#pragma once

#include <cstdlib>
#include <new>

#include "zilapi.h"

// For generated bindings.
#define ZILEXTERN extern
#define TAG(text) "[\"" text "\"]"

// The messages of a type proc. It answers any other with ZIL_ERR_Unsupported_Native_Call.
enum NTLMessage : ZILLong {
    NTL_Register = 0,              // no instance; parameter: the interface version; in: the state
    NTL_Initialize = 1,            //
    NTL_NewObject = 2,             // out: the object
    NTL_MarkHandles = 3,           // in: the object
    NTL_CallStatic = 4,            // parameter: the function index
    NTL_CallMember = 5,            // parameter: the function index; in: the object
    NTL_DestroyObject = 6,         // in: the object. Among garbage, what it refers to may have been destroyed first
    NTL_Terminate = 7,             //
    NTL_Unregister = 8,            // no instance from here on; in: the state
    NTL_GetClassName = 9,          // out: a text
    NTL_GetBaseName = 10,          // out: a text
    NTL_GetInterfaceVersion = 11,  // answers a packed version
    NTL_GetAuthorVersion = 12,     // answers a packed version
    NTL_GetBuildTimeStamp = 13,    // out: a text
    NTL_GetAuthorName = 14,        // out: a text
    NTL_GetAuthorString = 15,      // out: a text
    NTL_GetDeclString = 16,        // in: an NTLDeclBuffer to append to; or out: a text
    NTL_GetPackageString = 17,     // out: the classes to import first, separated by commas
};

inline ZILLong NTLInstanceTypeID(const NTLInstance* instance) { return instance->type_id; }
inline ZILState* NTLInstanceGetVM(const NTLInstance* instance) { return instance->state; }

// Packs a.b.c.d into a byte each. Missing numbers count as 0.
ZILLong NTLRevisionToLong(const char* text);

// The library of registered procs. An entry is good until the next registration.
const ZILNativeTypeEntry* ZILFindNativeType(ZILState* state, const char* name);
ZILError ZILCheckIdentifier(const char* name);
ZILError ZILInitializeNativeType(ZILState* state, ZILTypeInfo* type);

// Types.

// 0 when no type has the name.
ZILLong NTLTypeNameToTypeID(ZILState* state, const char* name);
inline int NTLIsValidTypeID(ZILState* state, int type_id) { return state->program.HasType(type_id) ? 1 : 0; }

// Handles. NTLFreeHandle and ZILHandleRef are in runtime/values.h.

inline ZILError NTLMarkHandle(ZILState* state, ZILHandle* handle) { return ZILMarkHandle(state, handle); }

// A handle that owns the object; for int and float, a copy of the number it points to. Null gives the null value.
ZILHandle* NTLNewHandleForObject(ZILState* state, int type_id, void* object);
// The same, but the handle never destroys the object.
ZILHandle* NTLNewWeakHandleForObject(ZILState* state, int type_id, void* object);
// Says that the object of such a handle is gone: wherever a script has kept the handle, it now reads as null.
void NTLExpireWeakHandle(ZILState* state, ZILHandle* handle);

// The object (for a number, its address) when the handle is of that type or implements it; else null.
void* NTLHandleToObject(ZILState* state, int type_id, ZILHandle* handle);
// The text of a string; an empty text for anything else.
const char* NTLHandleToString(ZILHandle* handle);
// A handle with the value's text, or null.
ZILHandle* NTLConvertToString(ZILState* state, ZILHandle* handle);
// The code of an exception object; 0 for anything else.
ZILError NTLHandleToError(ZILState* state, ZILHandle* handle);

// Arguments. One of another type reads as 0, 0.0, an empty text or null.

// Adds no reference.
inline ZILHandle* NTLPeekArg(ZILState* state, int index) { return state->context->top[index]; }

inline ZILLong NTLGetArgInt(ZILState* state, int index) {
    const ZILHandle* handle = NTLPeekArg(state, index);
    return handle->type == type_int ? handle->int_value : 0;
}

inline ZILFloat NTLGetArgFloat(ZILState* state, int index) {
    const ZILHandle* handle = NTLPeekArg(state, index);
    return handle->type == type_float ? handle->float_value : 0.0;
}

inline const char* NTLGetArgString(ZILState* state, int index) { return NTLHandleToString(NTLPeekArg(state, index)); }

// The caller releases it.
inline ZILHandle* NTLGetArgHandle(ZILState* state, int index) { return zarvel::AddRef(NTLPeekArg(state, index)); }

inline void* NTLGetArgObject(ZILState* state, int index, int type_id) {
    return NTLHandleToObject(state, type_id, NTLPeekArg(state, index));
}

// Results. A null pointer returns the null value.

inline ZILHandle*& NTLResultSlot(ZILState* state) { return state->context->registers[kResultRegister]; }

inline void NTLReturnInt(ZILState* state, ZILLong value) { zarvel::StoreInt(state, NTLResultSlot(state), value); }
inline void NTLReturnFloat(ZILState* state, ZILFloat value) { zarvel::StoreFloat(state, NTLResultSlot(state), value); }
void NTLReturnString(ZILState* state, const char* text);

// The caller keeps its own reference.
inline void NTLReturnHandle(ZILState* state, ZILHandle* handle) {
    zarvel::Replace(state, NTLResultSlot(state), zarvel::AddRef(handle ? handle : state->null_handle));
}

// Declarations. `buffer` is what NTL_GetDeclString passes in.

struct NTLDeclBuffer {
    ZCLString* text;
    ZILState* state;
};

ZILError NTLDeclareVerbatim(ZILUnknown* buffer, const char* text);
ZILError NTLDeclareConstantInt(ZILUnknown* buffer, int type_id, const char* name, ZILLong value);
