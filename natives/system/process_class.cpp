#include "natives/system/system_classes.h"
#include "platform/foreign_window.h"
#include "platform/process.h"

namespace natives {
namespace {

constexpr int kStillActive = 259;
constexpr int kSignaled = 0;
constexpr int kTimedOut = 258;

struct Process {
    platform::Process child;
    std::string command_line;
};

std::optional<Process> Create(const std::string& command_line, int window_state) {
    std::optional<platform::Process> child = platform::StartShowing(command_line, ShowCommandOf(window_state));
    if (!child) return std::nullopt;
    return Process{std::move(*child), command_line};
}

// The application can only end once the script has.
void DoEvents() {
    if (!platform::queue::DispatchPending()) Raise(ZIL_VM_Abort);
}

int WaitForExit(Process& self) {
    while (!self.child.Wait(kProcessWaitStepMs)) DoEvents();
    return kSignaled;
}

platform::ForeignWindow MainWindow(Process& self) {
    return self.child.ExitCode() ? platform::ForeignWindow() : platform::ForeignWindow::OfProcess(self.child.Id());
}

const NativeMember kMembers[] = {
    {"function Process Create (const string cmd, const int windowState);", Create},
    {"function DoEvents ();", DoEvents},
    {"accessor string CommandLine ();", Field<&Process::command_line>::Get},
    {"accessor int ExitCode ();", [](Process& self) { return self.child.ExitCode().value_or(kStillActive); }},
    {"method int Wait (const int millisec);",
     [](Process& self, int milliseconds) { return self.child.Wait(milliseconds) ? kSignaled : kTimedOut; }},
    {"method int WaitForExit ();", WaitForExit},
    {"accessor WindowPtr MainWindow ();", MainWindow},
    {"const int ExitCode_NoError", 0},
    {"const int ExitCode_StillActive", kStillActive},
    {"const int Wait_Abandoned", 128},
    {"const int Wait_Signaled", kSignaled},
    {"const int Wait_TimeOut", kTimedOut},
    {"const int Wait_Failed", -1},
};

}  // namespace

const NativeClass kProcessClass({
    .name = "Process",
    .package = "WindowPtr",
    .time_stamp = "03/31/11 12:15:15",
    .description = "A class encapsulating a native Windows process.",
    .objects = MadeByBodies<Process>(),
    .refuses = kRefusesNew,
    .members = kMembers,
});

}  // namespace natives
