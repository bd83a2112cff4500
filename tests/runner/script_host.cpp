#include "tests/runner/script_host.h"

#include <stdexcept>
#include <utility>

#include "compiler/zilcompiler.h"
#include "native_class.h"

namespace test {
namespace {

using namespace zarvel;

ScriptHost& HostOf(ZILState* state) { return *static_cast<ScriptHost*>(state->host_data); }

void Print(ZILState* state, ZILHandle* value) {
    ZILHandle* converted = nullptr;
    RaiseIfError(ZILConvertToString(value, &converted, state));
    const ZILHandleRef text(state, converted);
    HostOf(state).PrintLine(text->IsNull() ? "null" : NTLHandleToString(text.Get()));
}

const NativeMember kHostMembers[] = {{"function Print(const var);", Print}};

const NativeClass kHostClass({
    .name = "Host",
    .time_stamp = "",
    .description = "The output of scripts under test.",
    .members = kHostMembers,
});

}  // namespace

void ScriptHost::Channel::Write(std::string_view more) {
    if (stream) {
        std::fwrite(more.data(), 1, more.size(), stream);
    } else {
        text += more;
    }
}

ScriptHost::ScriptHost(std::string_view options, RegisterTypes register_types) : state_(ZILInitialize()) {
    if (!state_) throw std::runtime_error("cannot create a runtime");
    state_->host_data = this;
    state_->log_proc = [](ZILState* state, const char* text) { HostOf(state).log_.Write(text); };
    Require(ZILUseFixedMemory(state()), "use fixed memory");
    Require(ZILRegisterNativeType(state(), NativeProc<kHostClass>), "register the class Host");
    if (register_types) Require(register_types(state()), "register the native classes");
    if (options.empty()) return;
    const std::string statement = "option \"" + std::string(options) + "\";";
    Require(ZCLCompile(state(), "options", statement.c_str()), "apply the options");
}

void ScriptHost::Require(ZILError error, const char* step) {
    if (error) throw std::runtime_error(log_.text + "cannot " + step + ": error " + std::to_string(error));
}

void ScriptHost::ImportHost() { Require(ZCLCompile(state(), "host", "import Host; using Host;"), "import Host"); }

void ScriptHost::Redirect(std::FILE* output, std::FILE* log) {
    output_.stream = output;
    log_.stream = log;
    output_.Write(TakeOutput());
    log_.Write(TakeLog());
}

ZILError ScriptHost::Build(const std::string& text, const std::string& name) {
    const ZILError error = ZCLCompile(state(), name.c_str(), text.c_str());
    return error ? error : ZCLLink(state());
}

ZILError ScriptHost::Load(const std::string& text, const std::string& name) {
    const ZILError error = Build(text, name);
    return error ? error : ZILRun(state());
}

bool ScriptHost::HasFunction(const char* function) const {
    return static_cast<bool>(ZILHandleRef(state(), ZILGetFunction(state(), function)));
}

ZILError ScriptHost::Call(const char* function) {
    const ZILHandleRef delegate(state(), ZILGetFunction(state(), function));
    if (!delegate) return ZIL_ERR_Invalid_Function_Index;
    const ZILHandleRef result = ZILCall(state(), delegate.Get());
    if (!result) return state_->blocked ? ZIL_ERR_Runtime_Blocked : ZIL_ERR_Code_Not_Initialized;
    return state_->pending_exception ? state_->pending_exception : NTLHandleToError(state(), result.Get());
}

ZILError ScriptHost::Run(const std::string& statements) { return ZCLCompileAndRun(state(), statements.c_str()); }

void ScriptHost::PrintLine(std::string_view text) {
    output_.Write(text);
    output_.Write("\n");
}

std::string ScriptHost::TakeOutput() { return std::exchange(output_.text, {}); }

std::string ScriptHost::TakeLog() { return std::exchange(log_.text, {}); }

ScriptResult RunScript(const std::string& text, std::string_view options, RegisterTypes register_types) {
    ScriptHost host(options, register_types);
    host.ImportHost();
    ZILError error = host.Load(text);
    if (!error && host.HasFunction("main")) error = host.Call();
    return {error, host.TakeOutput(), host.TakeLog()};
}

}  // namespace test
