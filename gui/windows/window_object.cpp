#include "gui/windows/window_object.h"

#include <cstdio>
#include <map>
#include <utility>

#include "foundation/error.h"
#include "platform/screen.h"

namespace ZTools {
namespace {

using platform::Message;
using platform::MessageKind;
using platform::WindowStyle;

constexpr char kClassName[] = "ZWindowObjectClass";
constexpr char kDefaultTitle[] = "ZWindowObjectTitle";

bool class_registered = false;

// By window id.
std::map<int, ZWindowObject*>& AttachedObjects() {
    static std::map<int, ZWindowObject*> objects;
    return objects;
}

ZWindowObject* ObjectOf(platform::Window window) {
    const auto entry = AttachedObjects().find(window.Id());
    return entry == AttachedObjects().end() ? nullptr : entry->second;
}

int RecordedType(int type, bool is_child) {
    if (is_child || type == kWindowInvisible || type == kWindowTranslucent) return kWindowInvisible;
    return type == kWindowNoMaximize || type == kWindowNoResize ? type : kWindowResizable;
}

WindowStyle StyleOf(int type) {
    switch (type) {
        case kWindowResizable: return WindowStyle::kResizable;
        case kWindowNoMaximize: return WindowStyle::kNoMaximize;
        case kWindowNoResize: return WindowStyle::kFixedSize;
        default: return WindowStyle::kBorderless;
    }
}

platform::Point CenteredPosition(int type, ZPoint size) {
    ZWindowObject::AdjustClientToFrame(type, size);
    const platform::Size screen = platform::DescribeScreen().size;
    const platform::Point room = platform::Point{screen.width, screen.height} - platform::Point{size.x, size.y};
    return {room.x / 2, room.y / 2};
}

}  // namespace

int ZWindowObject::RegisterWindowClass() {
    if (class_registered) return kErrUnspecified;
    if (std::string error; !platform::OpenDesktop(&error)) {
        std::fprintf(stderr, "Cannot open a window: %s.\n", error.c_str());
        return kErrUnspecified;
    }
    class_registered = true;
    return kOk;
}

int ZWindowObject::UnregisterWindowClass() {
    if (!class_registered || !AttachedObjects().empty()) return kErrUnspecified;
    class_registered = false;
    return kOk;
}

void ZWindowObject::WindowProc(const Message& message) {
    // A handler may delete its object, so the object is looked up anew after every call.
    int answer = kDefaultHandling;
    try {
        if (message.kind == MessageKind::kTimer) return TimerProc(message.window);
        if (ZWindowObject* object = ObjectOf(message.window)) answer = object->HandleMessage(message);
    } catch (const ZError&) {
        if (ZWindowObject* object = ObjectOf(message.window)) object->Destroy();
        answer = kMessageHandled;
    }
    if (message.kind == MessageKind::kDestroy) {
        if (ZWindowObject* object = ObjectOf(message.window)) object->Detach();
    }
    if (message.kind == MessageKind::kClose && answer == kDefaultHandling) message.window.Destroy();
}

void ZWindowObject::TimerProc(platform::Window window) {
    if (ZWindowObject* object = ObjectOf(window)) object->OnTimer();
}

void ZWindowObject::AdjustClientToFrame(int type, ZPoint& size) {
    const platform::Size outer = platform::FrameOf(StyleOf(type)).Around({size.x, size.y});
    size = {outer.width, outer.height};
}

void ZWindowObject::AdjustFrameToClient(int type, ZPoint& point) {
    const platform::Frame frame = platform::FrameOf(StyleOf(type));
    point -= {frame.left, frame.top};
}

ZWindowObject::~ZWindowObject() {
    const platform::Window window = window_;
    ZWindowObject::Detach();
    window.Destroy();
}

int ZWindowObject::Create(int type, const char* title, const ZPoint* client_size, const ZPoint* position,
                          platform::Window parent) {
    if (!class_registered || window_) return kErrUnspecified;
    const bool is_child = parent != platform::Window();
    type_ = RecordedType(type, is_child);
    parent_ = parent;

    platform::WindowOptions options{
        .style = StyleOf(type_), .title = title ? title : kDefaultTitle, .role = kClassName, .parent = parent};
    if (client_size) options.client_size = {client_size->x, client_size->y};
    if (position && (client_size || !is_child)) {
        options.position = {position->x, position->y};
    } else if (client_size && !is_child) {
        options.position = CenteredPosition(type_, *client_size);
    }
    const platform::Window window = platform::Window::Create(options, [this](const Message& message) {
        if (message.kind == MessageKind::kCreate) Attach(message.window);
        WindowProc(message);
    });
    return window ? kOk : kErrUnspecified;
}

int ZWindowObject::Destroy() {
    if (!window_) return kErrUnspecified;
    window_.Destroy();
    return kOk;
}

int ZWindowObject::Show(platform::ShowCommand command) {
    if (!window_.Show(command)) return kErrUnspecified;
    window_.PaintNow();
    return kOk;
}

void ZWindowObject::SetFocus() { window_.TakeFocus(); }

void ZWindowObject::SetTimer(int milliseconds) { window_.SetTimer(milliseconds); }

void ZWindowObject::ResizeCentered(int client_width, int client_height, bool move) {
    const platform::Window window = window_;
    if (move) window.MoveTo(CenteredPosition(type_, {client_width, client_height}));
    window.SetClientSize({client_width, client_height});
}

int ZWindowObject::HandleMessage(const Message& message) {
    switch (message.kind) {
        case MessageKind::kClose: Destroy(); return kMessageHandled;
        case MessageKind::kChooseCursor: window_.SetCursor(cursor_); return kCursorChosen;
        default: return kDefaultHandling;
    }
}

void ZWindowObject::Attach(platform::Window window) {
    if (window_ || !window) return;
    ZWindowObject::Detach();
    window_ = window;
    AttachedObjects()[window.Id()] = this;
}

void ZWindowObject::Detach() {
    const platform::Window window = std::exchange(window_, {});
    if (ObjectOf(window) == this) AttachedObjects().erase(window.Id());
}

}  // namespace ZTools
