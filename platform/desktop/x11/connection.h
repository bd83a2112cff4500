// A short connection of our own to the X display, for what concerns other programs.
//
// Their windows can vanish at any moment, so an X error only makes the request on this connection fail. Each thread
// that talks to the display has a connection of its own.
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

    // A connection kept for long, as by a thread of its own, outlives the server: once the server has gone, every
    // request fails and Lost() is true. A short one ends the program with the server, as the desktop's own does.
    enum class Span { kShort, kLong };

    explicit Connection(Span span = Span::kShort);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // False without a display; nothing else may be called then.
    explicit operator bool() const { return display_ != nullptr; }
    bool Lost() const { return lost_; }
    operator ::Display*() const { return display_; }

    ::Window Root() const { return DefaultRootWindow(display_); }
    Atom Name(const char* name) const { return XInternAtom(display_, name, False); }
    // Empty when the window does not have it.
    Property Read(::Window window, const char* name, bool remove = false) const;
    // Nothing while the window manager has not said.
    std::optional<Frame> FrameAround(::Window window) const;
    // Sends the window manager a request about a window.
    void Request(::Window window, const char* name, std::initializer_list<long> arguments) const;

    // The process of the client that made the window, as the server knows it. Nothing when the server cannot tell,
    // as for a client on another machine or a server without the resource extension.
    std::optional<int> ProcessOf(::Window window) const;
    // The same, or else what the window says of itself.
    std::optional<int> ProcessOrClaimOf(::Window window) const;

private:
    ::Display* display_;
    bool lasting_ = false;
    bool lost_ = false;
    mutable std::optional<bool> knows_processes_;
};

}  // namespace platform::x11
