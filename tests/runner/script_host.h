// A runtime for scripts under test. It has fixed memory pools and the native class Host, whose Print writes a value's
// text and a line end.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "zilapi.h"

namespace test {

// Registers native classes with a fresh runtime.
using RegisterTypes = ZILError (*)(ZILState* state);

class ScriptHost {
public:
    // The options are applied as an option statement would. Throws std::runtime_error when a step fails.
    explicit ScriptHost(std::string_view options = {}, RegisterTypes register_types = nullptr);
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    ZILState* state() const { return state_.get(); }

    // Makes Print available without an import of the script's own.
    void ImportHost();
    // Sends the output and the log to streams instead of collecting them.
    void Redirect(std::FILE* output, std::FILE* log);

    // Each step answers 0, the code of a compile or link error, or that of an exception.
    // Compiles and links a text.
    ZILError Build(const std::string& text, const std::string& name = "script");
    // Builds a text and runs its global initialisers.
    ZILError Load(const std::string& text, const std::string& name = "script");
    // Calls a global function without arguments.
    ZILError Call(const char* function = "main");
    bool HasFunction(const char* function) const;
    // Compiles and runs statements, as a typed line is. A compile error shows in the log only, as ZIL_ERR_Unspecified.
    ZILError Run(const std::string& statements);

    // What was printed or logged since the last time.
    std::string TakeOutput();
    std::string TakeLog();

    // Destroys the runtime, whose last words go to the log.
    void Terminate() { state_.reset(); }

    // For the class Host.
    void PrintLine(std::string_view text);

private:
    struct Channel {
        void Write(std::string_view more);

        std::string text;
        std::FILE* stream = nullptr;
    };

    void Require(ZILError error, const char* step);

    Channel output_;
    Channel log_;
    ZILStatePtr state_;
};

struct ScriptResult {
    ZILError error = 0;
    std::string output;
    std::string log;
};

// Loads one text, in which Print is available, and calls its main() if it has one.
ScriptResult RunScript(const std::string& text, std::string_view options = {}, RegisterTypes register_types = nullptr);

}  // namespace test
