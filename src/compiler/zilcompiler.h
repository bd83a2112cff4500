// The Zarvel compiler as a host sees it. It lives inside a runtime state, from ZILInitialize to ZILTerminate.
//
// Texts accumulate into one program: a host compiles any number of them, links, runs the initialisation code (ZILRun),
// and may then go on compiling. Errors and warnings reach the runtime's log. Without a compiler, everything but
// ZILInitializeCompiler and ZCLFreeCompiler answers ZIL_ERR_No_Compiler.
#pragma once

#include <optional>
#include <string>

#include "runtime/types.h"

// The runtime's own calls.
ZILError ZILInitializeCompiler(ZILState* runtime);
ZILError ZCLFreeCompiler(ZILState* runtime);

// Compiles a text into the program and answers 0 or its error. Of a text that fails, the declarations before the faulty
// one stay, and the faulty one can be entered again. The name, which may be null, appears in messages.
ZILError ZCLCompile(ZILState* runtime, const char* name, const char* text);

// Makes everything compiled so far the runtime's code. After a failure the program of the last good link still runs.
ZILError ZCLLink(ZILState* runtime);

// Compiles and links "function <result_type> <a new name>(<arguments>){<body>}". Answers a delegate for it, which the
// caller releases, or null.
ZILHandle* ZCLCompileAnonymousFunction(ZILState* runtime, const char* result_type, const char* arguments,
                                       const char* body);

// Runs pending initialisation code and then a list of statements. Answers 0, the code of the exception that ended them,
// or ZIL_ERR_Unspecified when they do not compile or link.
ZILError ZCLCompileAndRun(ZILState* runtime, const char* text);

// Names the folder for which "Library" stands in an import. A second call answers ZIL_ERR_Illegal_Argument.
ZILError ZCLAddImportPath(ZILState* runtime, const char* path);

// Writes a C++ skeleton into the folder for every class declared "native".
ZILError ZCLGenerateBindings(ZILState* runtime, const char* folder);

// Applies the built-in option string to the global options.
ZILError ZCLApplyDefaultOptions(ZILState* runtime);

// The oldest error or warning that the host has not taken yet, with its line end; none when it has taken them all.
std::optional<std::string> ZCLTakeMessage(ZILState* runtime);

// Has the reports of internal failures passed to the callback as well as to the log. Does nothing without a compiler,
// or once there has been such a failure.
void ZCLSetFatalErrorCallback(ZILState* runtime, ZILLogProc callback);
