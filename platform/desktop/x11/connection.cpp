#include "platform/desktop/x11/connection.h"

#include <algorithm>

namespace platform::x11 {
namespace {

constexpr long kMaxPropertyWords = 1 << 26;

int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

Connection::Connection() : display_(XOpenDisplay(nullptr)), previous_handler_(XSetErrorHandler(IgnoreError)) {}

Connection::~Connection() {
    if (display_) XCloseDisplay(display_);
    XSetErrorHandler(previous_handler_);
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

}  // namespace platform::x11
