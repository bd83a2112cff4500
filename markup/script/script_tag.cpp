/*
 * Builds and runs a script runtime from an element's properties. SetProperty gathers the
 * initializer, the sources and the log switch; OnFinish then opens the log and calls Run, which
 * replaces an earlier runtime by way of StartRuntime: prepare, compile and link, run the
 * initialisation code. The runtime calls back into the static LogProc and ExceptionProc, which
 * find their tag through host_data. Engine errors reach the markup host as one general code, while
 * details go to the log and message boxes.
 */
#include "markup/script/script_tag.h"

#include <cstdio>
#include <utility>

#include "compiler/zilcompiler.h"
#include "markup/resource_text.h"
#include "markup/script/resource_input.h"
#include "markup/script/runtime_initializer.h"
#include "markup/value_parsers.h"
#include "platform/dialog.h"
#include "zilapi.h"

namespace ZTools {
namespace {

// The code address at which the listing in an exception report stops.
constexpr int kListingLimit = 999999;

// The engine's codes mean nothing to the markup host.
int AsToolkitError(ZILError error) { return error == ZIL_No_Exception ? kOk : kErrUnspecified; }

void WriteExceptionReport(ZILState* state, const ZString& headline, std::FILE* stream) {
    std::fprintf(stream, "%s\nTracing back last 10 calls on callstack:\n", headline.CStr());
    ZILListCallStack(state, stream);
    std::fputs("\nDisassembling code segment:\n\n", stream);
    ZILListCode(state, kListingLimit, stream);
    std::fputs("\n\n", stream);
    std::fflush(stream);
}

}  // namespace

// The members still exist while this body runs, so messages sent during termination can still
// reach log_.
ScriptTag::~ScriptTag() { FreeRuntime(); }

const char* ScriptTag::GetDeclaration() const {
    return "interface_scripttag::script initializer='defaultruntimeinitializer'? file? text? log? ()";
}

int ScriptTag::SetProperty(const char* name, const char* value, ZMLParser* host) {
    const std::string_view property = name;
    // The tag borrows this object and never deletes it.
    if (property == "initializer") return host->GetObjectAs(kListenerInterface, value, &initializer_);
    if (property == "log") return ParseBoolValue(MakeTrimmedString(value), wants_log_);
    if (property != "file" && property != "text") return kZMLUnknownProperty;
    (property == "file" ? file_ : text_) = value;
    return kOk;
}

int ScriptTag::OnFinish() {
    // Opened first, so that messages from compiling and from the initialisation code can be
    // recorded.
    OpenLog();
    return Run();
}

int ScriptTag::OnDestroy(ZMLEventDestroy&) {
    // In this order the runtime's last messages still reach the log.
    const int result = FreeRuntime();
    CloseLog();
    return result;
}

int ScriptTag::Run() {
    if (!initializer_) return kErrNullPointer;
    ZString file_text;
    if (!file_.IsEmpty()) ZML_TRY(ReadResourceText(file_.CStr(), file_text));

    FreeRuntime();
    const int error = ZMLGuarded([&] { return StartRuntime(file_text); });
    // StartRuntime can fail with runtime_ already set; the half-built runtime is freed here.
    if (error != kOk) FreeRuntime();
    return error;
}

// Clears runtime_ before ZILTerminate runs, so a repeated call finds null and answers kOk.
int ScriptTag::FreeRuntime() { return runtime_ ? AsToolkitError(ZILTerminate(std::exchange(runtime_, nullptr))) : kOk; }

int ScriptTag::StartRuntime(const ZString& file_text) {
    runtime_ = ZILInitialize();
    if (!runtime_) return kErrNullPointer;
    ZML_TRY(AsToolkitError(PrepareRuntime()));
    // The messages are taken from the runtime itself, so they must be shown before Run frees it.
    if (CompileAndLink(file_text) != ZIL_No_Exception) {
        ShowCompilerErrors();
        return kErrUnspecified;
    }
    return AsToolkitError(ZILRun(runtime_));
}

ZILError ScriptTag::PrepareRuntime() {
    // LogProc and ExceptionProc read the tag from here, so it is set before they are installed.
    runtime_->host_data = this;
    runtime_->log_proc = LogProc;
    runtime_->file_input_proc = FileInputProc;
    ZCLSetFatalErrorCallback(runtime_, LogProc);
    ZML_TRY(ZILUseFixedMemory(runtime_));
    runtime_->machine_vector = ExceptionProc;
    runtime_->software_vector = ExceptionProc;
    runtime_->trace_vector = ExceptionProc;
    runtime_->break_vector = ExceptionProc;
    // The first type that fails to register ends the preparation, before any source is compiled.
    for (const NTLTypeProc proc : initializer_->type_procs) ZML_TRY(ZILRegisterNativeType(runtime_, proc));
    return ZIL_No_Exception;
}

ZILError ScriptTag::CompileAndLink(const ZString& file_text) {
    // Names each unit after the object: for a tag named "main" the first init script is "main/init
    // script/0". Init scripts are compiled before the file and the text, and linking comes last.
    const auto compile = [this](const ZString& unit, const ZString& text) {
        return ZCLCompile(runtime_, Formatted("%s/%s", GetObjectName(), unit.CStr()).CStr(), text.CStr());
    };
    ZML_TRY(ZCLAddImportPath(runtime_, initializer_->library_folder.CStr()));
    int number = 0;
    for (const ZString& script : initializer_->init_scripts) {
        ZML_TRY(compile(Formatted("init script/%d", number++), script));
    }
    if (!file_text.IsEmpty()) ZML_TRY(compile(file_, file_text));
    if (!text_.IsEmpty()) ZML_TRY(compile("anonymous text string", text_));
    return ZCLLink(runtime_);
}

void ScriptTag::ShowCompilerErrors() {
    ZString errors;
    while (const auto message = ZCLTakeMessage(runtime_)) {
        if (message->empty()) break;
        // Keeps messages that begin with "error" in any letter case and drops the rest; if none is
        // kept, no box appears.
        if (LowerCased(*message).StartsWith("error")) errors += *message;
    }
    if (!errors.IsEmpty()) platform::ShowMessage("Zarvel Compiler Error", errors, platform::DialogIcon::kError);
}

void ScriptTag::OpenLog() {
    // A session that is already open goes on without a second opening line.
    if (!wants_log_ || log_) return;
    log_ = platform::OpenFile("scriptdebug.log", "ab");
    WriteLog("------------------ Logging session started ------------------\n");
}

// Flushes at once, so that the log survives a crash.
void ScriptTag::WriteLog(const char* text) const {
    if (!log_) return;
    std::fputs(text, log_.get());
    std::fflush(log_.get());
}

void ScriptTag::CloseLog() {
    WriteLog("-------------------- End logging session --------------------\n\n\n");
    log_.reset();
}

void ScriptTag::LogProc(ZILState* state, const char* text) {
    if (auto* tag = static_cast<ScriptTag*>(state->host_data)) tag->WriteLog(text);
}

// Leaves the exception pending, which ends the running script.
void ScriptTag::ExceptionProc(ZILState* state) {
    // Only the first exception is reported: it sets blocked, and later calls return here while
    // that stays set.
    if (std::exchange(state->blocked, true)) return;
    const ZString headline = Formatted("VIRTUAL MACHINE EXCEPTION AT %d: %d %s", state->fault_address,
                                       state->pending_exception, ZILGetExceptionString(state->pending_exception));
    const auto* tag = static_cast<const ScriptTag*>(state->host_data);
    // With no tag or no open log, the report goes to stderr.
    std::FILE* log = tag ? tag->log_.get() : nullptr;
    WriteExceptionReport(state, headline, log ? log : stderr);
    platform::ShowMessage("ZIL Runtime Error", headline, platform::DialogIcon::kError);
}

}  // namespace ZTools
