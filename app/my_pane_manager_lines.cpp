// The road of a typed line, from the terminal to the compiler and back.

#include "app/my_pane_manager.h"
#include "compiler/zilcompiler.h"
#include "foundation/scoped_value.h"
#include "platform/files.h"

namespace tovix {

using namespace ZTools;

namespace {

constexpr const char* kTypedSourceName = "anonymous function";
constexpr std::string_view kTypedSourcePlace = " in anonymous function ";
constexpr const char* kDumpFile = "dump.txt";
constexpr int kDumpLimit = 99999;

}  // namespace

int MyPaneManager::OnTextMessage(const ZString& text, ZView* sender) {
    Line line{text, sender == terminals_[kGlobal].Get() ? kGlobal : kExpression};
    line.text.Trim();
    if (line.text == "exit") {
        PostEvent(MakeEvent<SysWindowQuit>());
    } else if (!line.text.IsEmpty()) {
        waiting_lines_.push_back(std::move(line));
        AnswerWaitingLines();
    }
    return kEventHandled;
}

// A script that takes messages lets lines in. They wait, so that none changes the program under its feet.
void MyPaneManager::AnswerWaitingLines() {
    while (!waiting_lines_.empty() && !IsScriptRunning()) {
        const Line line = std::move(waiting_lines_.front());
        waiting_lines_.pop_front();
        Answer(line);
    }
}

void MyPaneManager::Answer(const Line& line) {
    if (line.text == "dump") return Dump();
    if (line.scope == kGlobal) return Declare(line.text);
    Evaluate(line.text);
}

// What the line declares is initialised at once, so that a handler that runs before the next expression line finds its
// variables set, and an initialiser that fails is answered on its own line.
void MyPaneManager::Declare(const ZString& text) {
    const bool was_blocked = GetRuntime()->blocked;
    ZILError error = ZCLCompile(GetRuntime(), kTypedSourceName, text.CStr());
    if (!error) error = ZCLLink(GetRuntime());
    const bool compiler_said_why = TakeCompilerReport();
    if (!error) error = ZILRun(GetRuntime());
    if (!error) return PrintResult("OK");
    if (compiler_said_why) return;
    // The exception that has just blocked the runtime says more than the blocking does; an earlier one would mislead.
    const ZILError exception = was_blocked ? 0 : GetRuntime()->pending_exception;
    ReportError(exception ? exception : error);
}

void MyPaneManager::Evaluate(const ZString& text) {
    if (GetRuntime()->blocked) return ReportError(ZIL_ERR_Runtime_Blocked);
    const ScopedValue busy(busy_, true);
    const ZString code = text.StartsWith("{") ? text : "ResultOut(" + text + ");";
    const ZILError error = ZCLCompileAndRun(GetRuntime(), code.CStr());
    const bool compiler_said_why = TakeCompilerReport() && error == ZIL_ERR_Unspecified;
    if (!error || compiler_said_why) return;
    // Once the runtime is blocked, the call can no longer tell which exception ended it.
    ReportError(GetRuntime()->pending_exception ? GetRuntime()->pending_exception : error);
}

// Whether the compiler has had anything to say. It has said it in the log too, so its own copies are not needed.
bool MyPaneManager::TakeCompilerReport() {
    bool any = false;
    while (ZCLTakeMessage(GetRuntime())) any = true;
    return any;
}

void MyPaneManager::ReportError(ZILError error) { QueueLogLine(Formatted("%s\n", ZILGetExceptionString(error))); }

void MyPaneManager::Dump() {
    ZCLLink(GetRuntime());
    const platform::FilePtr file = platform::OpenFile(kDumpFile, "w");
    if (file) ZILListCode(GetRuntime(), kDumpLimit, file.get());
    if (file && std::fflush(file.get()) == 0 && !std::ferror(file.get())) return PrintResult("OK");
    QueueLogLine(Formatted("Cannot write %s\n", kDumpFile));
}

void MyPaneManager::OnRuntimeLog(ZILState* runtime, const char* text) {
    if (MyPaneManager* manager = Of(runtime)) manager->QueueLogLine(text);
}

// The position in a typed line is that in its wrapped form, and would only mislead.
void MyPaneManager::QueueLogLine(std::string_view text) {
    const size_t place = text.find(kTypedSourcePlace);
    log_queue_.push_back(place == text.npos ? ZString(text) : ZString(text.substr(0, place)) + "\n");
}

void MyPaneManager::FlushLog() {
    if (log_queue_.empty()) return;
    SetTextColor(kLogPen, scope_);
    for (const ZString& line : std::exchange(log_queue_, {})) PrintText(line);
    SetTextColor(kInputPen, scope_);
}

}  // namespace tovix
