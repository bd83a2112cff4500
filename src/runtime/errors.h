// The runtime's error codes and their texts: exceptions of the virtual machine from 1000, errors of the API from 1100.
#pragma once

#include <new>
#include <stdexcept>

#include "runtime/types.h"

#define ZIL_ERROR_LIST(X)                                                                                            \
    X(ZIL_No_Exception, 0, "No exception")                                                                           \
    X(ZIL_VM_Illegal_Instruction, 1000, "ILLEGAL INSTRUCTION EXCEPTION")                                             \
    X(ZIL_VM_Stack_Overflow, 1001, "STACK OVERFLOW EXCEPTION")                                                       \
    X(ZIL_VM_Null_Reference, 1002, "NULL REFERENCE EXCEPTION")                                                       \
    X(ZIL_VM_Unsupported_Type, 1003, "UNSUPPORTED TYPE EXCEPTION")                                                   \
    X(ZIL_VM_Type_Mismatch, 1004, "TYPE MISMATCH EXCEPTION")                                                         \
    X(ZIL_VM_Call_To_Non_Function, 1005, "CALL TO NON-FUNCTION EXCEPTION")                                           \
    X(ZIL_VM_Invalid_Operand, 1006, "INVALID OPERAND EXCEPTION")                                                     \
    X(ZIL_VM_Division_By_Zero, 1007, "DIVISION BY ZERO EXCEPTION")                                                   \
    X(ZIL_VM_Software_Exception, 1008, "SOFTWARE EXCEPTION")                                                         \
    X(ZIL_VM_Trace_Exception, 1009, "TRACE EXCEPTION")                                                               \
    X(ZIL_VM_Break_Exception, 1010, "BREAK EXCEPTION")                                                               \
    X(ZIL_VM_Unhandled_Exception, 1011, "UNHANDLED EXCEPTION")                                                       \
    X(ZIL_VM_Allocation_Failed, 1012, "ALLOCATION FAIL EXCEPTION")                                                   \
    X(ZIL_VM_Invalid_Code_Address, 1013, "INVALID CODE ADDRESS EXCEPTION")                                           \
    X(ZIL_VM_Return_To_Native, 1014, "RETURN TO NATIVE EXCEPTION")                                                   \
    X(ZIL_VM_Object_Copy_Failed, 1015, "OBJECT COPY FAIL EXCEPTION")                                                 \
    X(ZIL_VM_Abort, 1016, "ABORT EXCEPTION")                                                                         \
    X(ZIL_VM_Native_CPP_Exception, 1017, "NATIVE C++ EXCEPTION")                                                     \
    X(ZIL_ERR_Unspecified, 1100, "Unspecified error")                                                                \
    X(ZIL_ERR_Illegal_Argument, 1101, "Illegal function argument")                                                   \
    X(ZIL_ERR_Out_Of_Code, 1102, "Out of code")                                                                      \
    X(ZIL_ERR_Illegal_Type_Name, 1103, "Illegal native type name")                                                   \
    X(ZIL_ERR_Register_Type_Failed, 1104, "Register native type failed")                                             \
    X(ZIL_ERR_Undefined_Type, 1105, "Undefined native type")                                                         \
    X(ZIL_ERR_Unsupported_Native_Call, 1106, "Native type doesn't support this feature or function")                 \
    X(ZIL_ERR_Invalid_Vector, 1107, "Invalid exception vector")                                                      \
    X(ZIL_ERR_Invalid_Handle_Index, 1108, "Invalid handle index")                                                    \
    X(ZIL_ERR_Invalid_Handle_Type, 1109, "Invalid handle type")                                                      \
    X(ZIL_ERR_Invalid_Member_Index, 1110, "Invalid member index")                                                    \
    X(ZIL_ERR_Invalid_Function_Index, 1111, "Invalid function index")                                                \
    X(ZIL_ERR_Invalid_Register, 1112, "Invalid register number")                                                     \
    X(ZIL_ERR_Call_To_Non_Function, 1113, "Call to non-function")                                                    \
    X(ZIL_ERR_Already_Initialized, 1114, "Runtime already initialized, the requested operation cannot be performed") \
    X(ZIL_ERR_Save_Chunk_Failed, 1115, "Save chunk failed")                                                          \
    X(ZIL_ERR_Load_Chunk_Failed, 1116, "Load chunk failed")                                                          \
    X(ZIL_ERR_No_Symbol_Table, 1117, "No symbol table")                                                              \
    X(ZIL_ERR_Symbol_Exists, 1118, "Symbol table entry already exists")                                              \
    X(ZIL_ERR_Symbol_Not_Found, 1119, "Symbol table entry not found")                                                \
    X(ZIL_ERR_Incompatible_NTL, 1120, "Incompatible native type")                                                    \
    X(ZIL_ERR_Detected_Memory_Leaks, 1121, "Detected runtime memory leaks")                                          \
    X(ZIL_ERR_Trace_Not_Supported, 1122, "Trace exception not supported")                                            \
    X(ZIL_ERR_Runtime_Blocked, 1123, "Runtime blocked, cannot perform call to script function")                      \
    X(ZIL_ERR_Code_Not_Initialized, 1124, "Code not initialized, call ZILRun() first")                               \
    X(ZIL_ERR_Initialize_Failed, 1125, "Initialize failed")                                                          \
    X(ZIL_ERR_No_Compiler, 1126, "No compiler present, ZCLFreeCompiler() was called")                                \
    X(ZIL_ERR_File_Open, 1127, "File open failed")                                                                   \
    X(ZIL_ERR_File_End, 1128, "End of file reached")                                                                 \
    X(ZIL_ERR_File_Generic, 1129, "General file input error")

#define ZIL_DEFINE_ERROR(name, code, text) inline constexpr ZILError name = code;
ZIL_ERROR_LIST(ZIL_DEFINE_ERROR)
#undef ZIL_DEFINE_ERROR

const char* ZILGetExceptionString(ZILError code);

// Thrown from any depth of an instruction or a native call to raise the code in the script. The runtime catches it
// wherever it calls a type proc, and std::bad_alloc too, which becomes ZIL_VM_Allocation_Failed.
struct NativeError {
    ZILError code;
};

namespace zarvel {

// Throws NativeError. Out of line, so that the checks that call it stay small.
[[noreturn, gnu::cold]] void Raise(ZILError code);

inline void RaiseIfError(ZILError code) {
    if (code != ZIL_No_Exception) Raise(code);
}

// Runs an action that answers an error code. Exceptions of other kinds are the host's, and pass.
template <class Action>
[[gnu::always_inline]] inline ZILError Catching(Action&& action) {
    try {
        return action();
    } catch (const NativeError& error) {
        return error.code;
    } catch (const std::bad_alloc&) {
        return ZIL_VM_Allocation_Failed;
    } catch (const std::length_error&) {
        return ZIL_VM_Allocation_Failed;
    }
}

}  // namespace zarvel
