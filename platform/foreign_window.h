// Any program's top-level windows, reached through the window manager.
//
// Changes are requests, which it carries out a moment later. Without an X display, and for a window that has gone,
// every question answers zero or false and every request does nothing.
#pragma once

#include <optional>
#include <string_view>

#include "platform/process.h"
#include "platform/window.h"

namespace platform {

// Starts a program as Process::Start does, and gives the first top-level window that it shows the state asked for:
// minimised, maximised or hidden, as the window appears. Without a state, or with showing or restoring, the program
// decides. The watch for that window costs the caller nothing and ends when the window has appeared, when the program
// ends, or after half a minute; without an X display there is none.
std::optional<Process> StartShowing(std::string_view command_line, std::optional<ShowCommand> first_show);

class ForeignWindow {
public:
    // No window.
    ForeignWindow() = default;

    // The topmost visible window of a process: one that its client made, as the X server knows it, or, where the
    // server cannot tell, one that says it is the process's.
    static ForeignWindow OfProcess(int process_id);
    // This process's window with the title (UTF-8).
    static ForeignWindow OwnWithTitle(std::string_view title);

    bool Exists() const;
    // A minimised window still counts as visible.
    bool IsVisible() const;
    bool IsMinimized() const;
    bool IsMaximized() const;
    // With the frame, in screen coordinates.
    Rect OuterRect() const;

    void Show(ShowCommand command) const;
    void SetOuterRect(Point corner, Size size) const;
    void BringToTop() const;
    void SetAlwaysOnTop(bool on) const;
    // Asks the window to close, as its close box does.
    void Close() const;
    // Ends the window's program without asking it. A window of this process is only closed.
    void Quit() const;

private:
    explicit ForeignWindow(unsigned long id) : id_(id) {}

    unsigned long id_ = 0;
};

}  // namespace platform
