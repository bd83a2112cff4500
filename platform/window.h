// Windows and their message queue. The layer owns the queue and the windows' pixels; the display only feeds it input
// and shows the result, so all of this also works on a HeadlessDesktop. One thread uses it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "platform/input.h"

namespace platform {

class Canvas;
struct Message;

// Connects to the desktop's display and makes the message boxes of dialog.h windows on it. Answers true when there is a
// display, also on later calls; otherwise false, with the reason in `error`. Whatever needs the display calls this
// itself. Signals keep their usual effect.
bool OpenDesktop(std::string* error = nullptr);
// Disconnects; windows and messages that are left vanish. A process may also just end.
void CloseDesktop();

enum class WindowStyle {
    kResizable,   // title bar and frame; can be resized and maximised
    kNoMaximize,  // the same, but cannot be maximised
    kFixedSize,   // the user cannot resize it
    kBorderless,  // no title bar and no frame
};

// The numbers are the window states that scripts pass.
enum class ShowCommand { kHide = 0, kMaximize = 3, kShow = 5, kMinimize = 6, kRestore = 9 };

enum class Cursor { kArrow };

// How far a window's frame and title bar reach beyond its client area.
struct Frame {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    Size Around(Size client) const {
        return {Saturate(int64_t{client.width} + left + right), Saturate(int64_t{client.height} + top + bottom)};
    }
    bool operator==(const Frame&) const = default;
};

// No client area is wider or higher; larger requests are cut down to it.
inline constexpr int kMaxWindowExtent = 8192;

struct WindowOptions;
using MessageHandler = std::function<void(const Message&)>;

// Names a window; copying it copies the name. A name is never used twice, and every operation on a window that does not
// exist (any more) does nothing and answers zero, false or empty.
class Window {
public:
    Window() = default;

    // Makes a hidden window and sends it Create, then Resize. Answers no window when there is no display, the parent is
    // gone, or the handler destroyed the window.
    static Window Create(const WindowOptions& options, MessageHandler handler);

    // Sends Destroy, then destroys the children that are left. A handler may destroy its own window.
    void Destroy() const;

    bool Exists() const;
    explicit operator bool() const { return Exists(); }
    Window Parent() const;

    // False when the display refuses to make the window.
    bool Show(ShowCommand command) const;
    bool IsVisible() const;
    bool IsMinimized() const;

    // UTF-8.
    void SetTitle(std::string_view title) const;
    std::string Title() const;

    Size ClientSize() const;
    Point ClientToScreen(Point point) const;
    // The window with its frame, in screen coordinates (also for a child).
    Rect OuterRect() const;
    // Moves the top-left corner of the frame; a child's position is relative to its parent's client area.
    void MoveTo(Point position) const;
    // These two are not bound by the size limits. They send Resize before they return.
    void SetOuterSize(Size size) const;
    void SetClientSize(Size size) const;
    // The client sizes between which the user can drag the frame; they reach the window manager as hints.
    void SetSizeLimits(Size smallest, Size largest) const;

    // The keys typed into this window's top-level window go to this window.
    void TakeFocus() const;
    // All mouse messages of the top-level window go to this window until it releases the mouse.
    void CaptureMouse() const;
    void ReleaseMouse() const;
    void SetCursor(Cursor cursor) const;

    // A Timer message every so many milliseconds, in place of the running timer; 0 stops it. Missed ticks are dropped.
    void SetTimer(int milliseconds) const;

    // Asks for one Paint message, which comes when the window is visible and no input is waiting.
    void Invalidate() const;
    // Sends the Paint messages that this window and its children are waiting for, at once.
    void PaintNow() const;
    // Shows the canvas in the client area. Only the pixels that differ from what is shown travel to the display.
    void Present(const Canvas& canvas) const;

    int Id() const { return id_; }
    bool operator==(const Window&) const = default;

private:
    friend class Desktop;
    explicit Window(int id) : id_(id) {}

    int id_ = 0;
};

struct WindowOptions {
    WindowStyle style = WindowStyle::kResizable;
    std::string title{};  // UTF-8
    std::string role{};   // tells the window manager what class of window this is
    // Without a size a top-level window gets a default one and a child its parent's.
    std::optional<Size> client_size{};
    // The top-left corner of the frame. Without one the window manager places a top-level window; a child is at 0, 0.
    std::optional<Point> position{};
    // With a parent the window is a frameless area inside the parent's client area.
    Window parent{};
    // While a modal window exists, keys, mouse and close requests for every other top-level window are dropped.
    bool modal = false;
};

enum class MessageKind {
    kCreate,        // the window exists and is still hidden
    kDestroy,       // the window's last message; it and its children still exist
    kClose,         // somebody asks the window to close; the handler decides
    kQuit,          // exit_code; for no window: the message loop is to end
    kMove,          // point: the client area's new position on the screen (in the parent, for a child)
    kResize,        // size: the new client size; never sent for minimising
    kActivate,      // active, minimized; top-level windows only
    kPaint,         // the handler is to Present the window's content
    kTimer,         // see Window::SetTimer
    kChooseCursor,  // the pointer came into the client area
    kKeyDown,       // key, scan_code, enhanced, state; again for every repeat
    kKeyUp,         // key, scan_code, enhanced, state
    kCharacter,     // character, state; follows its KeyDown. Enter, Tab, Backspace, Esc and Ctrl+letter type their
                    // control characters
    kMouseMove,     // point, state
    kButtonDown,    // button, clicks, point, state (with the button)
    kButtonUp,      // button, point, state (without the button)
    kWheel,         // notches, point, state
};

// Each kind names the fields it fills. Mouse points are in the client coordinates of the window that gets the message.
struct Message {
    MessageKind kind = MessageKind::kClose;
    Window window{};
    Point point{};
    Size size{};
    Key key = Key::kNone;
    int scan_code = 0;  // the key's place on a PC keyboard (scan code set 1), or 0
    // For keys: one of those that the PC keyboard added beside older keys of the same scan code, such as the arrows
    // beside the keypad, the block above them, the right Ctrl and Alt, and the keypad's Enter and slash.
    bool enhanced = false;
    char32_t character = 0;
    InputState button = 0;
    int clicks = 0;     // 2 for the second press of a double click
    float notches = 0;  // positive away from the user
    InputState state = 0;
    bool active = false;
    bool minimized = false;
    int exit_code = 0;
};

// Messages come in this order: posted ones, Quit, input, Paint, Timer. A handler may run a loop of its own, and what a
// handler throws passes through Dispatch.
namespace queue {

inline constexpr int kForever = -1;

// Queues the message for exactly message.window.
void Post(const Message& message);
void PostQuit(int exit_code);

// The next message, if one is waiting. Neither waits; Peek leaves the message in the queue.
std::optional<Message> Peek();
std::optional<Message> Take();

// Calls the handler of the message's window, when that still exists.
void Dispatch(const Message& message);

// Sleeps until a message is waiting (true) or the time is over (false).
bool Wait(int milliseconds = kForever);

// Dispatches until nothing is waiting (true) or Quit is next (false). Quit stays queued for the outer loop.
bool DispatchPending();

// Dispatches what is waiting for one top-level window without children; every other message stays queued.
void DispatchFor(Window window);

// Keeps the windows painted; every other message stays queued.
void DispatchPaints();

}  // namespace queue

}  // namespace platform
