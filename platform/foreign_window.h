// Any program's top-level windows, reached through the window manager.
//
// Changes are requests, which it carries out a moment later. Without an X display, and for a window that has gone,
// every question answers zero or false and every request does nothing.
#pragma once

#include <string_view>

#include "platform/window.h"

namespace platform {

class ForeignWindow {
public:
    // No window.
    ForeignWindow() = default;

    // The topmost visible window of a process.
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
