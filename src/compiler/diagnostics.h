// How the compiler speaks: errors and warnings, which are collected and then flushed to the runtime's log; progress
// lines; and the report of an internal failure, which goes out at once.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/diagnostic_codes.h"
#include "compiler/lexer/source_file.h"
#include "compiler/options.h"

struct ZILState;

// Every error and warning since the compiler was created, formatted, in order.
struct ZCLMessages {
    // What a speculative compilation saves, to take its messages back afterwards.
    struct Mark {
        size_t size = 0;
        int error_count = 0;
        int warning_count = 0;
    };

    Mark GetMark() const { return {list.size(), error_count, warning_count}; }
    void Restore(const Mark& mark);

    std::vector<std::string> list;
    int error_count = 0;
    int warning_count = 0;
    // How many entries have been passed to the runtime's log.
    size_t flushed_count = 0;
    // The first entry that the host has not yet taken for display. Only the host advances it.
    size_t read_position = 0;
};

// The part of the compiler's state that a report depends on. ZCLState derives from it.
struct ZCLStateBase {
    using FatalErrorCallback = void (*)(ZILState* runtime, const char* text);

    ZCLOptions& GlobalOptions() { return options_stack.front(); }
    ZCLOptions& CurrentOptions() { return options_stack.back(); }
    const ZCLOptions& CurrentOptions() const { return options_stack.back(); }

    ZILState* runtime = nullptr;
    // The text being compiled, or null. Not owned.
    ZCLFile* file = nullptr;
    // The global options, then one entry for each import under way. Never empty.
    std::deque<ZCLOptions> options_stack{1};
    ZCLMessages messages;
    // Set by the first internal failure and never cleared.
    bool fatal_error = false;
    FatalErrorCallback fatal_error_callback = nullptr;
};

// The units that the report of an internal failure names: the compiler proper, and its API.
inline constexpr const char* kCompilerUnit = "zclstate";
inline constexpr const char* kCompilerApiUnit = "zilcompiler";

// The text of an error or warning code.
const char* ZCLGetErrorText(int code);

// Record a message at the end of the last token read and answer its code. An empty token is not shown. A warning above
// the current warning level is dropped.
int EmitError(ZCLStateBase& state, std::string_view token, int code);
int EmitWarning(ZCLStateBase& state, std::string_view token, int code);
inline int EmitError(ZCLStateBase& state, int code) { return EmitError(state, {}, code); }
// The same with a token text that is given but empty, shown as ''.
int EmitErrorWithEmptyToken(ZCLStateBase& state, int code);
inline int EmitWarning(ZCLStateBase& state, int code) { return EmitWarning(state, {}, code); }

// Passes the messages recorded since the last flush to the runtime's log.
void FlushMessages(ZCLStateBase& state);

// Reports an internal consistency failure and answers ZCL_ERR_Fatal_Error.
int FatalError(ZCLStateBase& state, const char* unit, int line, const char* message, const char* function);
#define ZCL_FATAL(state, message) FatalError(state, kCompilerUnit, __LINE__, message, __func__)

// Logs a progress line when the verbose option is set.
[[gnu::format(printf, 2, 3)]] void VerbosePrint(ZCLStateBase& state, const char* format, ...);

// Opens a file with the given options and records a lexical error, at its position in that file, as a message.
int OpenSource(ZCLStateBase& state, ZCLFile& file, std::string_view name, std::string_view text, std::string_view path,
               const ZCLOptions& options);
