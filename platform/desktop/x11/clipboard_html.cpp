#include <algorithm>
#include <cctype>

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

size_t FindWithoutCase(std::string_view text, std::string_view word, size_t from = 0) {
    const auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
    const auto found = std::search(text.begin() + static_cast<ptrdiff_t>(std::min(from, text.size())), text.end(),
                                   word.begin(), word.end(), same);
    return found == text.end() ? std::string_view::npos : static_cast<size_t>(found - text.begin());
}

// A whole document keeps its form, and marks where its body's content begins and ends unless it marks that itself;
// anything else is the content of a body.
struct Document {
    std::string html;
    size_t fragment_start = 0;
    size_t fragment_end = 0;
};

Document Framed(std::string markup) {
    constexpr std::string_view kStart = "<!--StartFragment-->";
    constexpr std::string_view kEnd = "<!--EndFragment-->";
    const size_t marked_start = markup.find(kStart);
    const size_t marked_end = markup.find(kEnd, marked_start);
    if (marked_start != std::string::npos && marked_end != std::string::npos) {
        return {std::move(markup), marked_start + kStart.size(), marked_end};
    }
    const size_t body = FindWithoutCase(markup, "<body");
    const size_t content = body == std::string::npos ? body : markup.find('>', body);
    const size_t body_end = content == std::string::npos ? content : FindWithoutCase(markup, "</body", content);
    if (body_end == std::string::npos) {
        const std::string before = "<html><body>\r\n" + std::string(kStart);
        return {before + markup + std::string(kEnd) + "\r\n</body>\r\n</html>", before.size(),
                before.size() + markup.size()};
    }
    markup.insert(body_end, kEnd);
    markup.insert(content + 1, kStart);
    return {std::move(markup), content + 1 + kStart.size(), body_end + kStart.size()};
}

// The header gives byte offsets into the whole text, in digits enough for the longest selection that is taken.
std::string WithHeader(const Document& document) {
    constexpr std::string_view kVersion = "Version:0.9\r\n";
    constexpr std::string_view kLabels[] = {"StartHTML:", "EndHTML:", "StartFragment:", "EndFragment:"};
    constexpr size_t kDigits = 10;
    constexpr std::string_view kLineEnd = "\r\n";
    size_t header = kVersion.size();
    for (const std::string_view label : kLabels) header += label.size() + kDigits + kLineEnd.size();
    const size_t offsets[] = {0, document.html.size(), document.fragment_start, document.fragment_end};
    std::string text(kVersion);
    for (size_t i = 0; i < std::size(kLabels); ++i) {
        const std::string digits = std::to_string(header + offsets[i]);
        text.append(kLabels[i]).append(kDigits - std::min(digits.size(), kDigits), '0').append(digits).append(kLineEnd);
    }
    return text + document.html;
}

}  // namespace

std::string ClipboardHtml() {
    const Connection x;
    if (!x) return {};
    std::string markup = AsUtf8(ReceiveSelection(x, "text/html"));
    return markup.empty() ? markup : WithHeader(Framed(std::move(markup)));
}

}  // namespace platform
