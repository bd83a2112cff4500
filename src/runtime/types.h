// The vocabulary of the script engine: its scalar types, the fixed type ids and the callbacks a host provides.
#pragma once

#include <cstdint>

using ZILLong = int32_t;
using ZILFloat = double;
using ZILChar = char;
using ZILUnknown = void;
using ZILError = int32_t;  // 0, or one of the codes of runtime/errors.h or of the compiler

struct ZILState;
struct ZILHandle;
struct ZILContext;
struct ZILString;
struct ZILArray;
struct ZILList;
struct ZILIterator;
struct ZILTable;
struct ZCLState;
struct ZCLString;

// The types that have the same id in every program.
inline constexpr int type_null = 0;
inline constexpr int type_int = 1;
inline constexpr int type_float = 2;
inline constexpr int type_global = 3;
inline constexpr int type_exception = 4;
inline constexpr int type_runtime_exception = 5;
inline constexpr int type_string = 6;
inline constexpr int type_array = 9;
inline constexpr int type_list = 13;
inline constexpr int type_iterator = 15;
inline constexpr int type_table = 16;
inline constexpr int type_delegate = 18;
inline constexpr int type_var = 19;

// Scripts see these numbers.
enum ZILTypeFamily : int {
    kFamilyNone = 0,
    kFamilyIntegral = 1,
    kFamilyClass = 2,
    kFamilyInterface = 3,
    kFamilyThread = 4,
    kFamilyDelegate = 5,
};

// What a type proc learns of its type. It lives as long as the state.
struct NTLInstance {
    ZILLong type_id = 0;
    void* user_data = nullptr;  // the proc's own
    ZILState* state = nullptr;
    const char* type_name = nullptr;
};

// A native class: answers the NTL_ messages of ziltools.h.
using NTLTypeProc = ZILError (*)(NTLInstance* instance, ZILLong message, ZILLong parameter, ZILUnknown* data_in,
                                 ZILUnknown** data_out);

// Receives complete messages, which carry their own line ends.
using ZILLogProc = void (*)(ZILState* state, const char* text);

// An exception vector. It resumes the script by setting the state's pending_exception to 0.
using ZILExceptionProc = void (*)(ZILState* state);

using ZILAllocProc = void* (*)(ZILState* state, int size);
using ZILFreeProc = void (*)(ZILState* state, void* block);

enum ZILGCEvent : int {
    ZIL_GC_Mark = 0,      // mark the handles you hold; an answer other than 0 aborts the collection
    ZIL_GC_Shutdown = 1,  // release them: the state is being destroyed
};
using ZILGCProc = ZILError (*)(ZILState* state, int event, void* user_data);

struct ZILFileHandle {
    void* stream = nullptr;  // the file-input proc's own
    ZILState* state = nullptr;
};

enum ZILFileMessage : int {
    ZIL_File_Open = 0,        // text: the name; sets the handle's stream; answers 0 or an error
    ZIL_File_Read = 1,        // text: a buffer; number: its size; answers the bytes read
    ZIL_File_Seek = 2,        // number: the position from the start; answers 0 on success
    ZIL_File_Length = 3,      // answers the length in bytes, and may leave the position at the end
    ZIL_File_Close = 4,       // answers 0 on success
    ZIL_File_CurrentDir = 5,  // text: a buffer; number: its size; answers 0
};

// The only way in which the engine reads files.
using ZILFileInputProc = int (*)(ZILState* state, int message, char* text, int number, ZILFileHandle* file);
