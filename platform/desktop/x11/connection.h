// A short connection of our own to the X display, for what concerns other programs.
//
// Their windows can vanish at any moment, so while it lives an X error only makes the request fail.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform::x11 {

class Connection {
public:
    struct Property {
        Atom type = 0;
        std::string bytes;          // of a property in 8-bit format
        std::vector<long> numbers;  // of one in 32-bit format
    };

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // False without a display; nothing else may be called then.
    explicit operator bool() const { return display_ != nullptr; }
    operator ::Display*() const { return display_; }

    ::Window Root() const { return DefaultRootWindow(display_); }
    Atom Name(const char* name) const { return XInternAtom(display_, name, False); }
    // Empty when the window does not have it.
    Property Read(::Window window, const char* name, bool remove = false) const;
    // Nothing while the window manager has not said.
    std::optional<Frame> FrameAround(::Window window) const;
    // Sends the window manager a request about a window.
    void Request(::Window window, const char* name, std::initializer_list<long> arguments) const;

private:
    ::Display* display_;
    XErrorHandler previous_handler_;
};

}  // namespace platform::x11
