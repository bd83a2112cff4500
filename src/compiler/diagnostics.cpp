#include "compiler/diagnostics.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "zilapi.h"

namespace {

constexpr size_t kLongestVerboseLine = 4090;

struct Diagnostic {
    int level;
    const char* text;
};

Diagnostic FindDiagnostic(int code) {
    switch (code) {
#define ZCL_DIAGNOSTIC_CASE(name, number, level, text) \
    case name: return {level, text};
        ZCL_DIAGNOSTICS(ZCL_DIAGNOSTIC_CASE)
#undef ZCL_DIAGNOSTIC_CASE
        default: return {0, "UNKNOWN COMPILER ERROR CODE"};
    }
}

void Record(ZCLStateBase& state, const std::string& heading, std::string_view token, const char* text,
            bool shows_empty_token = false) {
    std::string message = heading + ": ";
    // Messages travel on as zero-terminated texts, and a literal may hold a zero.
    if (!token.empty() || shows_empty_token) {
        message.append("'").append(token.substr(0, token.find('\0'))).append("' - ");
    }
    message += text;

    if (const ZCLFile* file = state.file) {
        const std::string& name = file->path().empty() ? file->name() : file->path();
        const ZCLPosition position = file->GetLineColumn();
        const std::string line = std::to_string(position.line);
        if (state.CurrentOptions().error_format == ZCLErrorFormat::Ms) {
            message = name + "(" + line + "): " + message;
        } else {
            message += " in " + name + " (" + line + "," + std::to_string(position.column) + ")";
        }
    }
    state.messages.list.push_back(message + "\n");
}

}  // namespace

void ZCLMessages::Restore(const Mark& mark) {
    list.resize(std::min(list.size(), mark.size));
    error_count = mark.error_count;
    warning_count = mark.warning_count;
    flushed_count = std::min(flushed_count, list.size());
    read_position = std::min(read_position, list.size());
}

const char* ZCLGetErrorText(int code) { return FindDiagnostic(code).text; }

int EmitError(ZCLStateBase& state, std::string_view token, int code) {
    Record(state, "Error " + std::to_string(code), token, ZCLGetErrorText(code));
    ++state.messages.error_count;
    return code;
}

int EmitErrorWithEmptyToken(ZCLStateBase& state, int code) {
    Record(state, "Error " + std::to_string(code), {}, ZCLGetErrorText(code), true);
    ++state.messages.error_count;
    return code;
}

int EmitWarning(ZCLStateBase& state, std::string_view token, int code) {
    const Diagnostic warning = FindDiagnostic(code);
    if (warning.level > state.CurrentOptions().warning_level) return code;
    Record(state, "Warning " + std::to_string(code) + "(" + std::to_string(warning.level) + ")", token, warning.text);
    ++state.messages.warning_count;
    return code;
}

void FlushMessages(ZCLStateBase& state) {
    ZCLMessages& messages = state.messages;
    while (messages.flushed_count < messages.list.size()) {
        ZILMessageLog(state.runtime, "%s", messages.list[messages.flushed_count++].c_str());
    }
}

int FatalError(ZCLStateBase& state, const char* unit, int line, const char* message, const char* function) {
    std::string report = std::string("\n\nFatal error in function ") + function + "():\n" + message + " in file " +
                         unit + "(" + std::to_string(line) + ")\n";
    if (state.file) {
        const ZCLPosition position = state.file->GetLineColumn();
        report += "While compiling script " + state.file->name() + ", line " + std::to_string(position.line) +
                  ", column " + std::to_string(position.column) + "\n\n";
    }
    state.fatal_error = true;
    ZILMessageLog(state.runtime, "%s", report.c_str());
    if (state.fatal_error_callback) state.fatal_error_callback(state.runtime, report.c_str());
    return ZCL_ERR_Fatal_Error;
}

void VerbosePrint(ZCLStateBase& state, const char* format, ...) {
    if (!state.CurrentOptions().verbose) return;
    char line[kLongestVerboseLine + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    ZILMessageLog(state.runtime, "%s", line);
}

int OpenSource(ZCLStateBase& state, ZCLFile& file, std::string_view name, std::string_view text, std::string_view path,
               const ZCLOptions& options) {
    const int error = file.Open(name, text, path, options);
    if (!error) return 0;
    ZCLFile* const outer = std::exchange(state.file, &file);
    EmitError(state, file.Previous().text, error);
    state.file = outer;
    return error;
}
