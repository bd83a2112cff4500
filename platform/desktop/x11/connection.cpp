#include "platform/desktop/x11/connection.h"

#include <X11/extensions/XRes.h>

#include <algorithm>
#include <mutex>
#include <set>

// Xlib's own interface for extensions, which lets one connection answer its errors without the handler that the whole
// process shares. Last, for it defines macros of common names.
#include <X11/Xlibint.h>

namespace platform::x11 {
namespace {

constexpr long kMaxPropertyWords = 1 << 26;
// The first version that tells the process of a client.
constexpr int kProcessesSinceMajor = 1;
constexpr int kProcessesSinceMinor = 2;

int IgnoreError(Display*, xError*, XExtCodes*, int* result) {
    *result = 0;
    return True;
}

// Losing the server ends the program in Xlib's handler, which the whole process shares; the connections that outlive
// the server are kept from it.
struct LastingConnections {
    std::recursive_mutex mutex;  // also held while a lasting connection closes, which can meet the loss
    std::set<Display*> displays;
    XIOErrorHandler shared_handler = nullptr;
};

// Never destroyed: the threads that keep such connections may still use it while the program ends.
LastingConnections& Lasting() {
    static LastingConnections& lasting = *new LastingConnections;
    return lasting;
}

int OnLostServer(Display* display) {
    LastingConnections& lasting = Lasting();
    XIOErrorHandler shared_handler = nullptr;
    {
        const std::lock_guard lock(lasting.mutex);
        if (lasting.displays.contains(display)) return 0;
        shared_handler = lasting.shared_handler;
    }
    return shared_handler ? shared_handler(display) : 0;
}

void NoteLost(Display*, void* lost) { *static_cast<bool*>(lost) = true; }

void KeepFromLoss(Display* display, bool* lost) {
    LastingConnections& lasting = Lasting();
    static std::once_flag installed;
    std::call_once(installed, [&] {
        const std::lock_guard lock(lasting.mutex);
        lasting.shared_handler = XSetIOErrorHandler(OnLostServer);
    });
    const std::lock_guard lock(lasting.mutex);
    lasting.displays.insert(display);
    XSetIOErrorExitHandler(display, NoteLost, lost);
}

bool KnowsProcesses(Display* display) {
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    return XResQueryExtension(display, &event_base, &error_base) && XResQueryVersion(display, &major, &minor) &&
           (major > kProcessesSinceMajor || (major == kProcessesSinceMajor && minor >= kProcessesSinceMinor));
}

}  // namespace

Connection::Connection(Span span) : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    if (XExtCodes* codes = XAddExtension(display_)) XESetError(display_, codes->extension, IgnoreError);
    lasting_ = span == Span::kLong;
    if (lasting_) KeepFromLoss(display_, &lost_);
}

Connection::~Connection() {
    if (!display_) return;
    if (!lasting_) {
        XCloseDisplay(display_);
        return;
    }
    LastingConnections& lasting = Lasting();
    const std::lock_guard lock(lasting.mutex);
    XCloseDisplay(display_);
    lasting.displays.erase(display_);
}

Connection::Property Connection::Read(::Window window, const char* name, bool remove) const {
    Property property;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, Name(name), 0, kMaxPropertyWords, remove, AnyPropertyType, &property.type,
                           &format, &count, &left, &data) != Success) {
        return {};
    }
    if (format == 8) property.bytes.assign(data, data + count);
    if (format == 32) property.numbers.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data) XFree(data);
    return property;
}

std::optional<Frame> Connection::FrameAround(::Window window) const {
    const std::vector<long> edges = Read(window, "_NET_FRAME_EXTENTS").numbers;
    if (edges.size() != 4) return std::nullopt;
    const auto edge = [&](size_t i) { return static_cast<int>(std::clamp<long>(edges[i], 0, kMaxWindowExtent)); };
    return Frame{.left = edge(0), .top = edge(2), .right = edge(1), .bottom = edge(3)};
}

void Connection::Request(::Window window, const char* name, std::initializer_list<long> arguments) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Name(name);
    event.xclient.format = 32;
    std::copy(arguments.begin(), arguments.end(), event.xclient.data.l);
    XSendEvent(display_, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

std::optional<int> Connection::ProcessOf(::Window window) const {
    // Asked on first need, so that connections that never ask pay no round trips for it.
    if (!knows_processes_) knows_processes_ = KnowsProcesses(display_);
    if (!*knows_processes_) return std::nullopt;
    XResClientIdSpec question{.client = window, .mask = XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* answers = nullptr;
    if (XResQueryClientIds(display_, 1, &question, &count, &answers) != Success) return std::nullopt;
    std::optional<int> process;
    for (long i = 0; i < count; ++i) {
        if (const pid_t id = XResGetClientPid(&answers[i]); id > 0) process = id;
    }
    XResClientIdsDestroy(count, answers);
    return process;
}

std::optional<int> Connection::ProcessOrClaimOf(::Window window) const {
    if (const std::optional<int> process = ProcessOf(window)) return process;
    const std::vector<long> claim = Read(window, "_NET_WM_PID").numbers;
    if (claim.empty() || claim.front() <= 0 || claim.front() > INT32_MAX) return std::nullopt;
    return static_cast<int>(claim.front());
}

}  // namespace platform::x11
