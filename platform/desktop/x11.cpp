#include "platform/desktop/x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <bit>
#include <vector>

#include "platform/clock.h"

namespace platform::x11 {
namespace {

// A window manager answers within a millisecond or two; one that does not must not hold up the start.
constexpr int kFrameAnswerMilliseconds = 200;
constexpr long kMaxPropertyItems = 1024;

struct WindowOnServer {
    ::Display* server;
    ::Window id;
};

using Connection = std::unique_ptr<::Display, decltype(&XCloseDisplay)>;

Connection Connect() { return {XOpenDisplay(nullptr), XCloseDisplay}; }

Atom Intern(::Display* server, const char* name) { return XInternAtom(server, name, False); }

std::optional<WindowOnServer> Locate(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return WindowOnServer{info.info.x11.display, info.info.x11.window};
}

std::vector<long> ReadProperty(const WindowOnServer& window, Atom property, Atom type) {
    Atom actual_type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left_over = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(window.server, window.id, property, 0, kMaxPropertyItems, False, type, &actual_type, &format,
                       &count, &left_over, &data);
    const std::unique_ptr<unsigned char, decltype(&XFree)> owner(data, XFree);
    if (!data || format != 32) return {};
    const auto* items = reinterpret_cast<const long*>(data);
    return {items, items + count};
}

// Takes from the window the controls that its style does not have.
void WithholdFunctions(const WindowOnServer& window, WindowStyle style) {
    constexpr long kFunctionsAreGiven = 1;
    constexpr long kResize = 2, kMove = 4, kMinimize = 8, kClose = 32;
    if (style != WindowStyle::kNoMaximize && style != WindowStyle::kFixedSize) return;
    const long functions = kMove | kMinimize | kClose | (style == WindowStyle::kNoMaximize ? kResize : 0);
    const long hints[] = {kFunctionsAreGiven, functions, 0, 0, 0};
    const Atom property = Intern(window.server, "_MOTIF_WM_HINTS");
    XChangeProperty(window.server, window.id, property, property, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), std::size(hints));
}

// Sleeps until the server sends something; false when the deadline is past.
bool AwaitEvent(::Display* server, int64_t deadline) {
    pollfd connection{ConnectionNumber(server), POLLIN, 0};
    const int64_t left = deadline - TickCount();
    if (left <= 0) return false;
    if (XPending(server) == 0) poll(&connection, 1, static_cast<int>(left));
    for (XEvent event; XPending(server) > 0;) XNextEvent(server, &event);
    return true;
}

int ChannelOf(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    return static_cast<int>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

}  // namespace

bool DescribeWindow(SDL_Window* window, WindowStyle style, const std::string& role) {
    const std::optional<WindowOnServer> found = Locate(window);
    if (!found) return false;
    WithholdFunctions(*found, style);
    XChangeProperty(found->server, found->id, Intern(found->server, "WM_WINDOW_ROLE"), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(role.data()), static_cast<int>(role.size()));
    return true;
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
    const Connection connection = Connect();
    if (!connection) return {};
    ::Display* server = connection.get();
    const WindowOnServer root{server, DefaultRootWindow(server)};
    const Atom request = Intern(server, "_NET_REQUEST_FRAME_EXTENTS");
    const std::vector<long> supported = ReadProperty(root, Intern(server, "_NET_SUPPORTED"), XA_ATOM);
    if (std::find(supported.begin(), supported.end(), static_cast<long>(request)) == supported.end()) return {};

    // The question is asked about a window that is never shown, and that goes with the connection.
    const WindowOnServer probe{server, XCreateSimpleWindow(server, root.id, 0, 0, 100, 100, 0, 0, 0)};
    WithholdFunctions(probe, style);
    XSelectInput(server, probe.id, PropertyChangeMask);
    XEvent question{};
    question.xclient.type = ClientMessage;
    question.xclient.window = probe.id;
    question.xclient.message_type = request;
    question.xclient.format = 32;
    XSendEvent(server, root.id, False, SubstructureRedirectMask | SubstructureNotifyMask, &question);

    const Atom answer = Intern(server, "_NET_FRAME_EXTENTS");
    for (const int64_t deadline = TickCount() + kFrameAnswerMilliseconds; AwaitEvent(server, deadline);) {
        const std::vector<long> sides = ReadProperty(probe, answer, XA_CARDINAL);
        const auto side = [&](size_t i) { return static_cast<int>(std::clamp<long>(sides[i], 0, kMaxWindowExtent)); };
        if (sides.size() == 4) return {.left = side(0), .top = side(2), .right = side(1), .bottom = side(3)};
    }
    return {};
}

std::optional<Canvas> ReadScreen(const Rect& area) {
    const Connection connection = Connect();
    std::optional<Canvas> copy = Canvas::Create(area.Extent());
    if (!connection || !copy) return std::nullopt;
    ::Display* server = connection.get();
    const int screen = DefaultScreen(server);
    const Rect inside = area.Intersection({0, 0, DisplayWidth(server, screen), DisplayHeight(server, screen)});
    if (inside.IsEmpty()) return copy;

    // A server that refuses reports an error, on which Xlib would end the process.
    const auto previous_handler = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    const std::unique_ptr<XImage, void (*)(XImage*)> image(
        XGetImage(server, RootWindow(server, screen), inside.left, inside.top, inside.Width(), inside.Height(),
                  AllPlanes, ZPixmap),
        [](XImage* owned) { XDestroyImage(owned); });
    XSetErrorHandler(previous_handler);
    if (!image) return std::nullopt;

    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) {
            const unsigned long pixel = XGetPixel(image.get(), x - inside.left, y - inside.top);
            copy->At(x - area.left, y - area.top) =
                Rgb(ChannelOf(pixel, image->red_mask), ChannelOf(pixel, image->green_mask),
                    ChannelOf(pixel, image->blue_mask));
        }
    }
    return copy;
}

}  // namespace platform::x11
