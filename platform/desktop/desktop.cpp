#include "platform/desktop/desktop.h"

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/desktop/message_box.h"

namespace platform {

bool OpenDesktop(std::string* error) {
    Desktop& desktop = Desktop::Get();
    if (desktop.GetDisplay()) return true;
    std::string reason;
    std::unique_ptr<Display> display = OpenSdlDisplay(reason);
    if (!display) {
        if (error) *error = reason;
        return false;
    }
    desktop.SetDisplay(std::move(display));
    // Whoever has taken the message boxes over already keeps them.
    if (DialogPresenter previous = SetDialogPresenter(RunMessageBox)) SetDialogPresenter(std::move(previous));
    return true;
}

void CloseDesktop() {
    Desktop::Get().Reset();
    DialogPresenter previous = SetDialogPresenter(nullptr);
    const auto* function = previous.target<decltype(&RunMessageBox)>();
    if (!function || *function != RunMessageBox) SetDialogPresenter(std::move(previous));
}

std::string ClipboardText() {
    Display* display = Desktop::Get().OpenDisplay();
    return display ? display->ClipboardText() : std::string();
}

bool SetClipboardText(std::string_view text) {
    Display* display = Desktop::Get().OpenDisplay();
    return display && display->SetClipboardText(text);
}

ScreenInfo DescribeScreen() {
    Display* display = Desktop::Get().OpenDisplay();
    return display ? display->Describe() : ScreenInfo();
}

Frame FrameOf(WindowStyle style) {
    Display* display = Desktop::Get().OpenDisplay();
    return display && style != WindowStyle::kBorderless ? display->FrameOf(style) : Frame();
}

std::optional<Point> PointerPosition() {
    Display* display = Desktop::Get().OpenDisplay();
    return display ? display->PointerPosition() : std::nullopt;
}

std::optional<Canvas> GrabScreen(const Rect& area, Window hidden) {
    Display* display = Desktop::Get().OpenDisplay();
    if (!display) return std::nullopt;
    const WindowRef top = Desktop::Get().FindTopLevel(hidden);
    return display->Grab(area, top && top->shown && !top->minimized ? top->native.get() : nullptr);
}

void WindowRecord::HintLimits(Size size) {
    const SizeLimits base = options.style == WindowStyle::kFixedSize ? SizeLimits{size, size} : limits;
    const SizeLimits stretched{{std::min(base.smallest.width, size.width), std::min(base.smallest.height, size.height)},
                               {std::max(base.largest.width, size.width), std::max(base.largest.height, size.height)}};
    if (!native || stretched == hinted_limits) return;
    hinted_limits = stretched;
    native->SetSizeLimits(stretched);
}

Desktop& Desktop::Get() {
    // Never destroyed: the end of the process closes the connection, and no destructor has to outlive another.
    static Desktop& desktop = *std::make_unique<Desktop>().release();
    return desktop;
}

void Desktop::Reset() {
    while (!windows_.empty()) Remove(windows_.begin()->second->name);
    posted_.clear();
    input_.clear();
    quit_.reset();
    display_.reset();
}

int64_t Desktop::Now() const { return display_ ? display_->Now() : TickCount(); }

WindowRef Desktop::Add(const WindowOptions& options, MessageHandler handler) {
    auto record = std::make_shared<WindowRecord>();
    record->name = Window(++last_id_);
    record->options = options;
    record->handler = std::move(handler);
    if (options.modal) {
        // The button that is down will come up unseen.
        for (const WindowRef& other : ChildrenOf({})) other->capture = {};
    }
    return windows_[last_id_] = record;
}

void Desktop::Remove(Window window) {
    const WindowRef record = Find(window);
    if (!record) return;
    for (const WindowRef& child : ChildrenOf(window)) Remove(child->name);
    // A handler that is still running keeps the record, but the window leaves the screen now.
    record->native.reset();
    windows_.erase(window.Id());
}

WindowRef Desktop::Find(Window window) const {
    const auto entry = windows_.find(window.Id());
    return entry == windows_.end() ? nullptr : entry->second;
}

WindowRef Desktop::FindTopLevel(Window window) const {
    WindowRef record = Find(window);
    while (record && !record->IsTopLevel()) record = Find(record->options.parent);
    return record;
}

std::vector<WindowRef> Desktop::ChildrenOf(Window parent) const {
    std::vector<WindowRef> children;
    for (const auto& [id, record] : windows_) {
        if (record->options.parent == parent) children.push_back(record);
    }
    return children;
}

Point Desktop::OffsetInTopLevel(Window window) const {
    const WindowRef record = Find(window);
    if (!record || record->IsTopLevel()) return {};
    return record->client.Corner() + OffsetInTopLevel(record->options.parent);
}

bool Desktop::NeedsPaint(const WindowRecord& record) const {
    return record.wants_paint && record.name.IsVisible() && !record.name.IsMinimized();
}

void Desktop::Pump(int milliseconds) {
    if (!display_) {
        if (milliseconds > 0) SleepMilliseconds(milliseconds);
        return;
    }
    for (const Message& message : display_->Receive(milliseconds)) QueueInput(message);
    for (const auto& [id, record] : windows_) {
        if (!record->native) continue;
        for (const Message& message : FollowNativeWindow(*record)) Post(message);
        FollowActivation(*record);
        RestorePixels(*record);
    }
}

std::vector<Message> Desktop::FollowNativeWindow(WindowRecord& record) {
    const NativeWindow::State state = record.native->GetState();
    if (state.minimized) return {};
    const Size size{std::min(state.client.Width(), kMaxWindowExtent),
                    std::min(state.client.Height(), kMaxWindowExtent)};
    record.HintLimits(size);
    return Place(record, Rect::At(state.client.Corner(), size));
}

std::vector<Message> Desktop::Place(WindowRecord& record, const Rect& client) {
    std::vector<Message> messages;
    const bool moved = client.Corner() != record.client.Corner();
    const bool resized = client.Extent() != record.client.Extent();
    record.client = client;
    if (moved) messages.push_back({.kind = MessageKind::kMove, .window = record.name, .point = client.Corner()});
    if (resized) messages.push_back({.kind = MessageKind::kResize, .window = record.name, .size = client.Extent()});
    if (!record.IsTopLevel() && !messages.empty()) {
        record.options.parent.Invalidate();
    } else if (resized) {
        record.name.Invalidate();
    }
    return messages;
}

void Desktop::FollowActivation(WindowRecord& record) {
    const NativeWindow::State state = record.native->GetState();
    if (state.active == record.active && state.minimized == record.minimized) return;
    record.active = state.active;
    record.minimized = state.minimized;
    Post({.kind = MessageKind::kActivate, .window = record.name, .active = state.active, .minimized = state.minimized});
}

void Desktop::RestorePixels(WindowRecord& record) {
    if (record.native->TakeExposure()) record.display_lacks_pixels = true;
    // Pixels of another size are about to be painted over, and would only flicker.
    if (!record.display_lacks_pixels || record.pixels.Bounds().Extent() != record.client.Extent()) return;
    record.display_lacks_pixels = false;
    const Rect all = record.pixels.Bounds();
    record.native->Present(record.pixels, {&all, 1});
}

}  // namespace platform
