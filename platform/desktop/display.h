// What the desktop layer needs from a display: frames to show pixels in, input, and a few facts. It knows nothing of
// children, focus, timers or handlers.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/screen.h"

namespace platform {

struct SizeLimits {
    Size smallest{1, 1};
    Size largest{kMaxWindowExtent, kMaxWindowExtent};

    bool operator==(const SizeLimits&) const = default;
};

// A top-level window as the display has it.
class NativeWindow {
public:
    struct State {
        Rect client{};  // on the screen
        bool active = false;
        bool minimized = false;
    };

    virtual ~NativeWindow() = default;

    virtual State GetState() const = 0;
    // Nothing while the window manager has not said.
    virtual std::optional<Frame> GetFrame() const = 0;
    // Whether the display has lost the window's pixels since the last call.
    virtual bool TakeExposure() = 0;

    virtual void Show(ShowCommand command) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // Places the top-left corner of the frame.
    virtual void MoveTo(Point position) = 0;
    virtual void Resize(Size client_size) = 0;
    virtual void SetSizeLimits(const SizeLimits& limits) = 0;
    // Keeps this window above the other.
    virtual void SetOwner(NativeWindow& owner) = 0;
    virtual void Present(const Canvas& pixels, std::span<const Rect> areas) = 0;
    // The window's id on an X server; 0 on any other display.
    virtual unsigned long ServerId() const { return 0; }
};

class Display {
public:
    virtual ~Display() = default;

    // A hidden window, or null. The options hold a client size.
    virtual std::unique_ptr<NativeWindow> MakeWindow(Window name, const WindowOptions& options) = 0;

    // The key, mouse and close messages that have arrived, addressed to top-level windows. Sleeps up to the given time
    // (or queue::kForever) until anything at all happens.
    virtual std::vector<Message> Receive(int milliseconds) = 0;
    // The milliseconds that timers and waits go by.
    virtual int64_t Now() const = 0;

    virtual ScreenInfo Describe() = 0;
    virtual Frame FrameOf(WindowStyle style) = 0;
    virtual std::optional<Point> PointerPosition() = 0;
    virtual void SetCursor(Cursor cursor) = 0;
    // `hidden`, when given, is off the screen during the grab.
    virtual std::optional<Canvas> Grab(const Rect& area, NativeWindow* hidden) = 0;

    virtual std::string ClipboardText() = 0;
    virtual bool SetClipboardText(std::string_view text) = 0;
};

// The user's display; null, with the reason in `error`, when there is none.
std::unique_ptr<Display> OpenSdlDisplay(std::string& error);

// What a key types that is no printable text, or 0.
inline char32_t ControlCharacterOf(Key key, InputState state) {
    if (state & kLeftAltKey) return 0;
    const auto code = static_cast<char32_t>(key);
    if (key == Key::kEnter || key == Key::kTab || key == Key::kBackspace || key == Key::kEscape) return code;
    return (state & kControlKey) && code >= U'A' && code <= U'Z' ? code - U'A' + 1 : 0;
}

}  // namespace platform
