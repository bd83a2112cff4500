#include "platform/desktop/x11/window_hints.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include "platform/clock.h"
#include "platform/desktop/x11/connection.h"
#include "platform/desktop/x11/sdl_window.h"

namespace platform::x11 {
namespace {

// A window manager answers within a millisecond or two; one that does not must not hold up the start.
constexpr int kFrameAnswerMilliseconds = 200;

Atom Intern(const WindowOnServer& window, const char* name) { return XInternAtom(window.server, name, False); }

void Write(const WindowOnServer& window, const char* property, Atom type, std::span<const long> numbers) {
    XChangeProperty(window.server, window.id, Intern(window, property), type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(numbers.data()), static_cast<int>(numbers.size()));
}

// Takes from the window the controls that its style does not have.
void WithholdFunctions(const WindowOnServer& window, WindowStyle style) {
    constexpr long kFunctionsAreGiven = 1;
    constexpr long kResize = 2, kMove = 4, kMinimize = 8, kClose = 32;
    if (style != WindowStyle::kNoMaximize && style != WindowStyle::kFixedSize) return;
    const long functions = kMove | kMinimize | kClose | (style == WindowStyle::kNoMaximize ? kResize : 0);
    const long hints[] = {kFunctionsAreGiven, functions, 0, 0, 0};
    Write(window, "_MOTIF_WM_HINTS", Intern(window, "_MOTIF_WM_HINTS"), hints);
}

// Sleeps until a property of a window that is listened to changes; false when the deadline comes first.
bool AwaitChange(const Connection& x, int64_t deadline) {
    pollfd socket{XConnectionNumber(x), POLLIN, 0};
    while (XPending(x) == 0) {
        const int64_t left = deadline - TickCount();
        if (left <= 0) return false;
        poll(&socket, 1, static_cast<int>(left));
    }
    XEvent event;
    XNextEvent(x, &event);
    return true;
}

}  // namespace

void DescribeWindow(SDL_Window* window, const WindowOptions& options) {
    const std::optional<WindowOnServer> found = Locate(window);
    if (!found) return;
    WithholdFunctions(*found, options.style);
    XChangeProperty(found->server, found->id, Intern(*found, "WM_WINDOW_ROLE"), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(options.role.data()), static_cast<int>(options.role.size()));
    if (!options.modal) return;
    const long type[] = {static_cast<long>(Intern(*found, "_NET_WM_WINDOW_TYPE_DIALOG"))};
    Write(*found, "_NET_WM_WINDOW_TYPE", XA_ATOM, type);
}

bool SetSizeLimits(SDL_Window* window, const SizeLimits& limits) {
    const std::optional<WindowOnServer> found = Locate(window);
    if (!found) return false;
    XSizeHints hints{};
    long supplied = 0;
    XGetWMNormalHints(found->server, found->id, &hints, &supplied);
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = limits.smallest.width;
    hints.min_height = limits.smallest.height;
    hints.max_width = limits.largest.width;
    hints.max_height = limits.largest.height;
    XSetWMNormalHints(found->server, found->id, &hints);
    XFlush(found->server);
    return true;
}

Frame AskForFrame(WindowStyle style) {
    constexpr const char* kQuestion = "_NET_REQUEST_FRAME_EXTENTS";
    const Connection x;
    if (!x) return {};
    const std::vector<long> supported = x.Read(x.Root(), "_NET_SUPPORTED").numbers;
    if (std::count(supported.begin(), supported.end(), static_cast<long>(x.Name(kQuestion))) == 0) return {};

    // The question is asked about a window that is never shown, and that goes with the connection.
    const ::Window probe = XCreateSimpleWindow(x, x.Root(), 0, 0, 100, 100, 0, 0, 0);
    WithholdFunctions({x, probe}, style);
    XSelectInput(x, probe, PropertyChangeMask);
    x.Request(probe, kQuestion, {});
    for (const int64_t deadline = TickCount() + kFrameAnswerMilliseconds; AwaitChange(x, deadline);) {
        if (const std::optional<Frame> frame = x.FrameAround(probe)) return *frame;
    }
    return {};
}

}  // namespace platform::x11
