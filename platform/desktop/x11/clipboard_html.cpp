#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/window.h"

// Last, for Xlib's macros take names that other headers use.
#include "platform/desktop/x11/connection.h"

namespace platform {
namespace {

using x11::Connection;

constexpr int kPatienceMs = 2000;  // with an owner that does not answer
constexpr size_t kMaxLength = 1 << 28;
constexpr const char* kInbox = "TOVIX_SELECTION";

bool AwaitEvent(const Connection& x, ::Window window, int type, XEvent& event) {
    for (const int64_t deadline = TickCount() + kPatienceMs; TickCount() < deadline; SleepMilliseconds(1)) {
        if (XCheckTypedWindowEvent(x, window, type, &event)) return true;
        queue::Peek();  // lets this process answer, should it be the owner
    }
    return false;
}

// A large selection comes in pieces, each sent when the one before has been taken, and an empty one at the end.
std::string ReceivePieces(const Connection& x, ::Window window) {
    std::string bytes;
    for (XEvent event; bytes.size() < kMaxLength && AwaitEvent(x, window, PropertyNotify, event);) {
        const Connection::Property piece = x.Read(window, kInbox, true);
        if (piece.type != None && piece.bytes.empty()) return bytes;
        bytes += piece.bytes;
    }
    return {};
}

std::string ReceiveSelection(const Connection& x, const char* format) {
    const ::Window window = XCreateSimpleWindow(x, x.Root(), 0, 0, 1, 1, 0, 0, 0);  // goes with the connection
    XSelectInput(x, window, PropertyChangeMask);
    XConvertSelection(x, x.Name("CLIPBOARD"), x.Name(format), x.Name(kInbox), window, CurrentTime);
    XEvent event;
    if (!AwaitEvent(x, window, SelectionNotify, event) || event.xselection.property == None) return {};
    const Connection::Property property = x.Read(window, kInbox, true);
    return property.type == x.Name("INCR") ? ReceivePieces(x, window) : property.bytes;
}

// Some browsers hand out UTF-16, and mark it so.
std::string AsUtf8(std::string bytes) {
    if (!bytes.starts_with("\xFF\xFE")) return bytes;
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>((bytes[i] & 0xFF) | (bytes[i + 1] & 0xFF) << 8);
    }
    return EncodeText(text, kCodePageUtf8).value_or("");
}

}  // namespace

std::string ClipboardHtml() {
    const Connection x;
    return x ? AsUtf8(ReceiveSelection(x, "text/html")) : std::string();
}

}  // namespace platform
