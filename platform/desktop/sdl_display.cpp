// The user's display, through SDL.

#include <SDL.h>

#include <bit>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/clock.h"
#include "platform/desktop/display.h"
#include "platform/desktop/sdl_input.h"
#include "platform/desktop/x11/event_watch.h"
#include "platform/desktop/x11/read_screen.h"
#include "platform/desktop/x11/sdl_window.h"
#include "platform/desktop/x11/window_hints.h"

namespace platform {
namespace {

// The time that the programs behind a window get to paint what it uncovers.
constexpr int kUncoverMilliseconds = 60;
// The time that the window manager gets to hand the keyboard back to a window that was hidden.
constexpr int kRefocusMilliseconds = 300;
// Without a window SDL polls instead of sleeping. Only requests for the clipboard can arrive then.
constexpr int kWindowlessNapMilliseconds = 50;
// An input method may send its text past the display, where only SDL sees it.
constexpr int kUnwatchedMilliseconds = 200;

constexpr char kOwnerKey[] = "platform::SdlWindow";

class SdlWindow : public NativeWindow {
public:
    SdlWindow(SDL_Window* window, Window name, int& window_count)
        : window_(window), name_(name), window_count_(++window_count) {
        SDL_SetWindowData(window_, kOwnerKey, this);
    }
    ~SdlWindow() override {
        SDL_DestroyWindow(window_);
        --window_count_;
    }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Null for a window that is gone.
    static SdlWindow* Of(Uint32 id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        return window ? static_cast<SdlWindow*>(SDL_GetWindowData(window, kOwnerKey)) : nullptr;
    }

    Window Name() const { return name_; }
    void NoteExposure() { exposed_ = true; }
    bool TakeExposure() override { return std::exchange(exposed_, false); }

    State GetState() const override {
        Point corner;
        Size size;
        SDL_GetWindowPosition(window_, &corner.x, &corner.y);
        SDL_GetWindowSize(window_, &size.width, &size.height);
        const Uint32 flags = SDL_GetWindowFlags(window_);
        // SDL takes every window that leaves the screen for minimised.
        const bool minimized = (flags & SDL_WINDOW_MINIMIZED) && !hidden_;
        return {Rect::At(corner, size), (flags & SDL_WINDOW_INPUT_FOCUS) && !minimized, minimized};
    }

    std::optional<Frame> GetFrame() const override {
        Frame frame;
        SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right);
        return frame == Frame() ? std::nullopt : std::optional(frame);
    }

    void Show(ShowCommand command) override {
        if (command == ShowCommand::kHide) return Hide();
        if (std::exchange(hidden_, false)) {
            SDL_ShowWindow(window_);
            // A window manager places a window that comes back as if it were new.
            if (position_when_hidden_) MoveTo(*position_when_hidden_);
        }
        if (command == ShowCommand::kMaximize) SDL_MaximizeWindow(window_);
        if (command == ShowCommand::kMinimize) SDL_MinimizeWindow(window_);
        if (command == ShowCommand::kRestore) SDL_RestoreWindow(window_);
    }

    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

    void MoveTo(Point position) override {
        if (hidden_) position_when_hidden_ = position;
        const Point corner = position + ClientOffset();
        SDL_SetWindowPosition(window_, corner.x, corner.y);
    }

    void Resize(Size size) override { SDL_SetWindowSize(window_, size.width, size.height); }

    void SetSizeLimits(const SizeLimits& limits) override {
        // SDL refuses limits that leave no play in one direction.
        if (x11::SetSizeLimits(window_, limits)) return;
        SDL_SetWindowMinimumSize(window_, 1, 1);
        SDL_SetWindowMaximumSize(window_, limits.largest.width + 1, limits.largest.height + 1);
        SDL_SetWindowMinimumSize(window_, limits.smallest.width, limits.smallest.height);
    }

    void SetOwner(NativeWindow& owner) override {
        SDL_SetWindowModalFor(window_, static_cast<SdlWindow&>(owner).window_);
    }

    void Present(const Canvas& pixels, std::span<const Rect> areas) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return;
        std::vector<SDL_Rect> updated;
        for (const Rect& wanted : areas) {
            const Rect area = wanted.Intersection({0, 0, surface->w, surface->h});
            if (area.IsEmpty()) continue;
            Uint8* target = static_cast<Uint8*>(surface->pixels) + std::ptrdiff_t{area.top} * surface->pitch +
                            std::ptrdiff_t{area.left} * surface->format->BytesPerPixel;
            SDL_ConvertPixels(area.Width(), area.Height(), SDL_PIXELFORMAT_RGB888, pixels.Row(area.top) + area.left,
                              pixels.Width() * static_cast<int>(sizeof(Pixel)), surface->format->format, target,
                              surface->pitch);
            updated.push_back({area.left, area.top, area.Width(), area.Height()});
        }
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
    }

    unsigned long ServerId() const override {
        const std::optional<x11::WindowOnServer> found = x11::Locate(window_);
        return found ? found->id : 0;
    }

private:
    Point ClientOffset() const {
        const Frame frame = GetFrame().value_or(Frame());
        return {frame.left, frame.top};
    }

    void Hide() {
        if (std::exchange(hidden_, true)) return;
        position_when_hidden_ = GetState().client.Corner() - ClientOffset();
        SDL_HideWindow(window_);
    }

    SDL_Window* window_;
    Window name_;
    int& window_count_;
    bool exposed_ = false;
    bool hidden_ = true;
    std::optional<Point> position_when_hidden_;
};

Uint32 WindowIdOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT: return event.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return event.key.windowID;
        case SDL_TEXTINPUT: return event.text.windowID;
        case SDL_MOUSEMOTION: return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event.button.windowID;
        case SDL_MOUSEWHEEL: return event.wheel.windowID;
        default: return 0;
    }
}

bool LosesPixels(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT &&
           (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
}

class SdlDisplay : public Display {
public:
    explicit SdlDisplay(bool on_x11) : on_x11_(on_x11) {}
    ~SdlDisplay() override { SDL_Quit(); }
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    std::unique_ptr<NativeWindow> MakeWindow(Window name, const WindowOptions& options) override {
        const Point position = options.position.value_or(Point{SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED});
        // Every window is resizable to SDL; the size limits hold the others still.
        const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE |
                             (options.style == WindowStyle::kBorderless ? SDL_WINDOW_BORDERLESS : 0);
        SDL_Window* window = SDL_CreateWindow(options.title.c_str(), position.x, position.y, options.client_size->width,
                                              options.client_size->height, flags);
        if (!window) return nullptr;
        x11::DescribeWindow(window, options);
        if (!watch_) watch_ = x11::EventWatch::Create(window);
        return std::make_unique<SdlWindow>(window, name, window_count_);
    }

    std::vector<Message> Receive(int milliseconds) override {
        // A message loop asks several times for each message, and every look costs a system call.
        if (milliseconds != 0 || last_look_ != Now()) ReadEvents(milliseconds);
        last_look_ = Now();
        std::vector<Message> messages;
        for (SDL_Event event; SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;) {
            SdlWindow* window = SdlWindow::Of(WindowIdOf(event));
            if (window && LosesPixels(event)) window->NoteExposure();
            input_.Translate(event, window ? window->Name() : Window(), messages);
        }
        return messages;
    }

    int64_t Now() const override { return TickCount(); }

    ScreenInfo Describe() override {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
        int bits = 0;
        Uint32 red = 0, green = 0, blue = 0, alpha = 0;
        SDL_PixelFormatEnumToMasks(mode.format, &bits, &red, &green, &blue, &alpha);
        return {{mode.w, mode.h}, bits, std::popcount(green)};
    }

    Frame FrameOf(WindowStyle style) override {
        if (!frames_.contains(style)) frames_[style] = on_x11_ ? x11::AskForFrame(style) : Frame();
        return frames_[style];
    }

    std::optional<Point> PointerPosition() override {
        SDL_Window* window = SDL_GetMouseFocus();
        if (!window) return std::nullopt;
        Point corner;
        Point inside;
        SDL_GetWindowPosition(window, &corner.x, &corner.y);
        SDL_GetMouseState(&inside.x, &inside.y);
        return corner + inside;
    }

    void SetCursor(Cursor) override { SDL_SetCursor(SDL_GetDefaultCursor()); }

    std::optional<Canvas> Grab(const Rect& area, NativeWindow* hidden) override {
        if (!on_x11_) return std::nullopt;
        if (!hidden) return x11::ReadScreen(area);

        const bool was_active = hidden->GetState().active;
        hidden->Show(ShowCommand::kHide);
        SleepMilliseconds(kUncoverMilliseconds);
        std::optional<Canvas> copy = x11::ReadScreen(area);
        hidden->Show(ShowCommand::kShow);
        // The window is not to hear that it lost the keyboard meanwhile: it might grab again, and so on without end.
        const int64_t deadline = Now() + kRefocusMilliseconds;
        do {
            SleepMilliseconds(1);
            SDL_PumpEvents();
        } while (was_active && !hidden->GetState().active && Now() < deadline);
        return copy;
    }

    std::string ClipboardText() override {
        const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
        return text ? text.get() : "";
    }

    bool SetClipboardText(std::string_view text) override {
        if (SDL_SetClipboardText(std::string(text).c_str()) != 0) return false;
        // The claim on the clipboard waits in the connection's buffer until events are next read; sent now, a program
        // that pastes at once gets this text, not that of the clipboard's last owner.
        SDL_PumpEvents();
        return true;
    }

private:
    // Fills SDL's queue, after sleeping up to the given time for something to put there.
    void ReadEvents(int milliseconds) {
        if (watch_) {
            if (!watch_->Wait(milliseconds) && Now() - last_read_ < kUnwatchedMilliseconds) return;
        } else if (window_count_ > 0) {
            SDL_WaitEventTimeout(nullptr, milliseconds);
        } else {
            SleepMilliseconds(milliseconds < 0 ? kWindowlessNapMilliseconds
                                               : std::min(milliseconds, kWindowlessNapMilliseconds));
        }
        SDL_PumpEvents();
        last_read_ = Now();
    }

    bool on_x11_;
    int window_count_ = 0;
    int64_t last_look_ = 0;
    int64_t last_read_ = 0;
    std::unique_ptr<x11::EventWatch> watch_;
    SdlInput input_;
    std::map<WindowStyle, Frame> frames_;
};

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

std::unique_ptr<Display> OpenSdlDisplay(std::string& error) {
    const bool on_x11 = IsSet("DISPLAY");
    if (!on_x11 && !IsSet("WAYLAND_DISPLAY")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // Left to choose, SDL would fall back to a driver that shows nothing.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, on_x11 ? "x11" : "wayland", SDL_HINT_OVERRIDE);
    // Starting OpenGL takes five times as long as all the rest. Only Wayland has no plain window surface.
    if (on_x11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL's defaults are those of a game.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = on_x11 ? std::string("the X display ") + std::getenv("DISPLAY") + " does not answer" : SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    SDL_StartTextInput();
    return std::make_unique<SdlDisplay>(on_x11);
}

}  // namespace platform

#ifdef TOVIX_SANITIZE
// Where there is no session bus, the D-Bus library loses a buffer while SDL looks for one.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
