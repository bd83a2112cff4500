/*
 * Runs the desktop on a display that exists only in memory, so that a program can be driven by
 * scripted input and its output inspected. HeadlessDesktop installs a HeadlessDisplay in the
 * shared Desktop and keeps a plain pointer to it. Its input methods append messages to the
 * display's list, which Receive hands over in one go; they take effect only when something
 * dispatches, such as Tick. Time never has to be slept through, because a wait without input moves
 * the display's clock forward instead.
 */
#include "platform/headless_desktop.h"

#include <stdexcept>
#include <utility>

#include "platform/clock.h"
#include "platform/desktop/desktop.h"

namespace platform {

class HeadlessDisplay : public Display {
public:
    explicit HeadlessDisplay(const HeadlessScreen& screen) : screen_(screen) {}

    std::unique_ptr<NativeWindow> MakeWindow(Window name, const WindowOptions& options) override;

    std::vector<Message> Receive(int milliseconds) override {
        // Nothing can add input while the caller is inside this call, so an endless wait would
        // never return. Throwing makes such a wait visible.
        if (input.empty() && milliseconds == queue::kForever) throw std::logic_error("waiting for nothing");
        // The wait is added to the clock: after Receive(500) without input, Now() is at least 500
        // higher although the call returned at once. Input that is waiting ends the wait early, so
        // no time is skipped then.
        if (input.empty()) skipped_time_ += milliseconds;
        return std::exchange(input, {});
    }
    int64_t Now() const override { return TickCount() + skipped_time_; }

    ScreenInfo Describe() override { return screen_.info; }
    Frame FrameOf(WindowStyle style) override { return style == WindowStyle::kBorderless ? Frame() : screen_.frame; }
    std::optional<Point> PointerPosition() override { return pointer; }
    void SetCursor(Cursor) override {}

    std::optional<Canvas> Grab(const Rect& area, NativeWindow*) override {
        std::optional<Canvas> copy = Canvas::Create(area.Extent());
        // The screen is placed relative to the grabbed area: for an area at (100, 50) it starts at
        // (-100, -50) in the copy. Only wallpaper is filled in; windows do not show up.
        if (copy) Painter(*copy).Fill(Rect::At(Point() - area.Corner(), screen_.info.size), screen_.wallpaper);
        return copy;
    }

    std::string ClipboardText() override { return clipboard_; }
    bool SetClipboardText(std::string_view text) override {
        clipboard_ = text;
        return true;
    }

    // The window that came to the front last is the active one.
    std::vector<const NativeWindow*> stacking_order;
    std::vector<Message> input;
    // Grows with every Present of every window until TakePresented empties it.
    std::vector<Rect> presented;
    std::optional<Point> pointer;

private:
    HeadlessScreen screen_;
    int64_t skipped_time_ = 0;
    std::string clipboard_;
};

namespace {

// A window that keeps only its geometry and its place in the display's stacking order. It refers
// to the display, which must outlive it.
class HeadlessWindow : public NativeWindow {
public:
    HeadlessWindow(HeadlessDisplay& display, const WindowOptions& options)
        : display_(display),
          frame_(display.FrameOf(options.style)),
          position_(options.position.value_or(Point())),
          size_(*options.client_size) {}
    // The stacking order holds plain pointers, so the window has to take itself out.
    ~HeadlessWindow() override { std::erase(display_.stacking_order, this); }

    State GetState() const override {
        const bool active = !display_.stacking_order.empty() && display_.stacking_order.back() == this;
        // The position is that of the frame's corner. With a frame 8 wide on the left and 31 high
        // on top, a window at (100, 100) has its client area at (108, 131).
        return {Rect::At(position_ + Point{frame_.left, frame_.top}, size_), active, minimized_};
    }
    std::optional<Frame> GetFrame() const override { return frame_; }
    bool TakeExposure() override { return false; }

    void Show(ShowCommand command) override {
        minimized_ = command == ShowCommand::kMinimize;
        // Taken out first, so that showing a window again brings it to the front without listing
        // it twice. A hidden or minimized window is in no position and cannot be active.
        std::erase(display_.stacking_order, this);
        if (!minimized_ && command != ShowCommand::kHide) display_.stacking_order.push_back(this);
    }
    void SetTitle(const std::string&) override {}
    void MoveTo(Point position) override { position_ = position; }
    void Resize(Size size) override {
        // Only a resize applies the limits; setting new ones leaves the present size alone. The
        // smallest size must not exceed the largest, as std::clamp requires.
        size_ = {std::clamp(size.width, limits_.smallest.width, limits_.largest.width),
                 std::clamp(size.height, limits_.smallest.height, limits_.largest.height)};
    }
    void SetSizeLimits(const SizeLimits& limits) override { limits_ = limits; }
    void SetOwner(NativeWindow&) override {}
    // Only the areas are recorded. The pixels are read from the desktop's own record, through
    // Pixels.
    void Present(const Canvas&, std::span<const Rect> areas) override {
        display_.presented.insert(display_.presented.end(), areas.begin(), areas.end());
    }

private:
    HeadlessDisplay& display_;
    Frame frame_;
    Point position_;
    Size size_;
    SizeLimits limits_;
    bool minimized_ = false;
};

}  // namespace

std::unique_ptr<NativeWindow> HeadlessDisplay::MakeWindow(Window, const WindowOptions& options) {
    return std::make_unique<HeadlessWindow>(*this, options);
}

HeadlessDesktop::HeadlessDesktop(const HeadlessScreen& screen) {
    // Closes the desktop left from before, so that this one starts without its windows and
    // messages.
    CloseDesktop();
    auto display = std::make_unique<HeadlessDisplay>(screen);
    // The pointer is taken before ownership moves to the Desktop. It is good only as long as the
    // Desktop keeps this display.
    display_ = display.get();
    Desktop::Get().SetDisplay(std::move(display));
}

HeadlessDesktop::~HeadlessDesktop() { CloseDesktop(); }

void HeadlessDesktop::Input(const Message& message) { display_->input.push_back(message); }

// Sends character messages alone, with no key going down or up.
void HeadlessDesktop::Type(Window window, std::u32string_view text) {
    for (const char32_t character : text) {
        Input({.kind = MessageKind::kCharacter, .window = window, .character = character});
    }
}

// Sends what a keyboard would, in order. Ctrl+A gives Control down, A down, character 1, A up,
// Control up, each with the same modifiers in its state. A plain letter gives no character; Type
// is there for that.
void HeadlessDesktop::PressKey(Window window, Key key, InputState modifiers) {
    const auto send = [&](MessageKind kind, Key which) {
        Input({.kind = kind, .window = window, .key = which, .state = modifiers});
    };
    const auto send_modifiers = [&](MessageKind kind) {
        if (modifiers & kShiftKey) send(kind, Key::kShift);
        if (modifiers & kControlKey) send(kind, Key::kControl);
        if (modifiers & kAltKey) send(kind, Key::kAlt);
    };
    send_modifiers(MessageKind::kKeyDown);
    send(MessageKind::kKeyDown, key);
    if (const char32_t character = ControlCharacterOf(key, modifiers)) {
        Input({.kind = MessageKind::kCharacter, .window = window, .character = character, .state = modifiers});
    }
    send(MessageKind::kKeyUp, key);
    send_modifiers(MessageKind::kKeyUp);
}

void HeadlessDesktop::MovePointer(Window window, Point point) { Pointer(MessageKind::kMouseMove, window, point, 0); }

void HeadlessDesktop::PressButton(Window window, Point point, InputState button) {
    // The held buttons are updated before the message is built, so a press carries its own button
    // in the state and a release no longer does.
    buttons_ |= button;
    Pointer(MessageKind::kButtonDown, window, point, button);
}

void HeadlessDesktop::ReleaseButton(Window window, Point point, InputState button) {
    buttons_ &= ~button;
    Pointer(MessageKind::kButtonUp, window, point, button);
}

void HeadlessDesktop::Click(Window window, Point point, InputState button) {
    PressButton(window, point, button);
    ReleaseButton(window, point, button);
}

// The point counts from the client corner of the window, which has to be a top-level one, since
// Desktop::Route reads the point that way. The display's pointer is kept in screen coordinates.
void HeadlessDesktop::Pointer(MessageKind kind, Window window, Point point, InputState button) {
    display_->pointer = window.ClientToScreen(point);
    // Every press is a single click, however quickly it follows another.
    const int clicks = kind == MessageKind::kButtonDown ? 1 : 0;
    Input({.kind = kind, .window = window, .point = point, .button = button, .clicks = clicks, .state = buttons_});
}

void HeadlessDesktop::Resize(Window window, Size client_size) {
    const WindowRef top = Desktop::Get().FindTopLevel(window);
    if (top && top->native) top->native->Resize(client_size);
}

// Handles what is waiting, then waits for the earliest timer and handles that as well. Without
// input the wait is a jump of the clock. Without a timer there is no wait at all, which would
// otherwise throw. A Quit message stops the dispatching but stays in the queue.
void HeadlessDesktop::Tick() {
    queue::DispatchPending();
    if (const std::optional<int64_t> time = Desktop::Get().TimeToNextTimer()) queue::Wait(Saturate(*time));
    queue::DispatchPending();
}

std::vector<Window> HeadlessDesktop::Windows() const {
    std::vector<Window> windows;
    for (const WindowRef& record : Desktop::Get().ChildrenOf({})) {
        if (record->shown) windows.push_back(record->name);
    }
    return windows;
}

// Gives a reference into the window's record, not a copy. An unknown window gives the empty
// canvas.
const Canvas& HeadlessDesktop::Pixels(Window window) const {
    static const Canvas kNothing;
    const WindowRef top = Desktop::Get().FindTopLevel(window);
    return top ? top->pixels : kNothing;
}

std::vector<Rect> HeadlessDesktop::TakePresented() { return std::exchange(display_->presented, {}); }

}  // namespace platform
