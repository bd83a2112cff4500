// The calculator's window: its two terminals, its keys and its idle step.

#include "app/my_pane_manager.h"

#include <algorithm>

#include "foundation/scoped_value.h"
#include "gui/input_codes.h"
#include "gui/windows/app_object.h"
#include "platform/clock.h"

namespace tovix {

using namespace ZTools;

namespace {

constexpr int kCollectionIntervalMs = 60'000;
constexpr int kLogFlushIntervalMs = 250;
constexpr int kErrQuitting = -25;

// Indexed by Scope, like kScopeNames and terminals_, so the order here must follow the enum:
// kGlobal is 0, kExpression 1.
constexpr const char* kTerminalPaths[] = {"0.0.0", "0.1.0"};
constexpr const char* kScopeNames[] = {"global", "expression"};

constexpr std::string_view kClearAndHome = "\033C\033H";
constexpr std::string_view kSetTextColor = "\033F";

}  // namespace

MyPaneManager::MyPaneManager(ZPath home) : home_(std::move(home)) {
    SetGarbageCollectionInterval(kCollectionIntervalMs);
    log_flush_.Start(kLogFlushIntervalMs, true);
}

int MyPaneManager::Open() {
    if (OpenSurface() != kOk || OpenWindow() != kOk) return kOk;
    for (const Scope scope : {kGlobal, kExpression}) terminals_[scope] = GetView(kTerminalPaths[scope]);
    ShowScope(scope_);

    SetTextColor(kInputPen, scope_);
    PrintText(Formatted("Found and successfully loaded %d modules\n", module_count_));
    PrintText("Press TAB to toggle input scope\n");
    PrintText("Enter expression to evaluate here\n");
    SetTextColor(kInputPen, kGlobal);
    PrintText("Enter functions or variables here\n", kGlobal);
    return kOk;
}

int MyPaneManager::Close() {
    // Dropping the references first makes each later PrintText find no terminal and do nothing.
    terminals_ = {};
    waiting_lines_.clear();
    if (const int error = CloseWindow()) return error;
    // A running script's call may have come through a view, which must stay until the call has returned.
    surface_outlives_window_ = IsScriptRunning();
    return surface_outlives_window_ ? kOk : CloseSurface();
}

int MyPaneManager::Uninitialize() {
    // Does the surface closing that Close put off; the exchange clears the flag, so a second call
    // does not close it again.
    if (std::exchange(surface_outlives_window_, false)) CloseSurface();
    return ZSSPaneManagerBase::Uninitialize();
}

void MyPaneManager::Idle() {
    CatchError([this] {
        ZSSPaneManagerBase::Idle();
        AnswerWaitingLines();
    });
    // Outside CatchError, so that an error caught above does not hold back the queued log lines.
    if (log_flush_.Elapsed()) FlushLog();
}

bool MyPaneManager::KeyDown(int key) {
    if (key == '\t') {
        ShowScope(scope_ == kGlobal ? kExpression : kGlobal);
        return true;
    }
    if ((key & kKeyCodeMask) == kKeyHome && (key & kKeyShift)) {
        PrintText(kClearAndHome);
        return true;
    }
    // Stays true when OnKey throws, as the assignment is then never reached; with no focus view it
    // becomes false.
    bool handled = true;
    CatchError([&] { handled = GetFocusView() && GetFocusView()->OnKey(key); });
    return handled;
}

// A press on the scroll bar or beside the terminal must not leave the keys with nowhere to go.
void MyPaneManager::SetFocus(ZView* view) {
    ZSSPaneManagerBase::SetFocus(terminals_[scope_] ? terminals_[scope_].Get() : view);
}

void MyPaneManager::ShowScope(Scope scope) {
    scope_ = scope;
    if (terminals_[scope_]) MoveViewToFront(terminals_[scope_].Get());
    UpdateTitle();
}

void MyPaneManager::UpdateTitle() const {
    ZAppObject::GetMainWindow().SetTitle(Formatted("TOVIX 0.9 [%s]", kScopeNames[scope_]));
}

void MyPaneManager::PrintText(std::string_view text, Scope scope) {
    if (ZView* terminal = terminals_[scope].Get()) Deliver<PaneSetText>(*terminal, text);
}

void MyPaneManager::PrintResult(std::string_view text) {
    SetTextColor(kResultPen, scope_);
    PrintText(text);
    PrintText("\n");
    SetTextColor(kInputPen, scope_);
}

void MyPaneManager::SetTextColor(Pen pen, Scope scope) {
    // For the green kResultPen {0, 96, 0} the bytes after the prefix are 1, 97, 1. The clamp stops
    // at 254 so that the added one still fits a byte.
    std::string command(kSetTextColor);
    // One is added so that no byte of the command is zero.
    for (const int channel : {pen.red, pen.green, pen.blue})
        command += static_cast<char>(std::clamp(channel, 0, 254) + 1);
    PrintText(command, scope);
}

void MyPaneManager::EnableTerminals(bool enable) {
    for (const ViewRef& terminal : terminals_) {
        if (terminal) Deliver<PaneEnable>(*terminal.Get(), enable);
    }
}

// Handles messages until the time is up, so that the window still responds while a script waits.
// The depth counts nested calls, as a dispatched message may run a script that sleeps too.
void MyPaneManager::Sleep(int milliseconds) {
    const ScopedValue depth(sleep_depth_, sleep_depth_ + 1);
    EnableTerminals(false);
    const int64_t end = platform::TickCount() + milliseconds;
    // Recomputed from a fixed end after each message: with 100 ms asked and 30 spent, 70 are left.
    // Zero or less skips the loop.
    for (int64_t left = milliseconds; left > 0; left = end - platform::TickCount()) {
        if (!platform::queue::Wait(static_cast<int>(left))) break;
        // Only peeked at, so the quit message stays in the queue for RunMessageLoop, which ends on
        // it.
        if (platform::queue::Peek()->kind == platform::MessageKind::kQuit) {
            GetRuntime()->blocked = true;
            throw ZError(kErrQuitting);
        }
        platform::queue::Dispatch(*platform::queue::Take());
    }
    // An inner sleep leaves the terminals disabled for the outer one, which is still waiting.
    if (sleep_depth_ == 1) EnableTerminals(true);
}

}  // namespace tovix
