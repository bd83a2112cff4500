// A desktop without a display. While the object lives, windows, the screen and the clipboard are its own, and its owner
// plays the user. Message boxes stay with whatever handler dialog.h has.
#pragma once

#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace platform {

struct HeadlessScreen {
    ScreenInfo info{{1280, 800}, 24, 8};
    Frame frame{4, 24, 4, 4};
    Pixel wallpaper = Rgb(0, 96, 128);  // what a screen grab sees
};

// Waiting takes no time here: the clock of the timers jumps ahead. A wait that nothing could ever end throws
// std::logic_error.
class HeadlessDesktop {
public:
    explicit HeadlessDesktop(const HeadlessScreen& screen = {});
    // Windows that are left vanish without a message.
    ~HeadlessDesktop();
    HeadlessDesktop(const HeadlessDesktop&) = delete;
    HeadlessDesktop& operator=(const HeadlessDesktop&) = delete;

    // The user's doings, aimed at a top-level window. They are queued as input and reach the child that has the focus,
    // has captured the mouse or lies under the point.
    void Input(const Message& message);
    void Type(Window window, std::u32string_view text);
    // Down and up, inside the downs and ups of the modifier keys, with the control character that the key types.
    void PressKey(Window window, Key key, InputState modifiers = 0);
    void MovePointer(Window window, Point point);
    void PressButton(Window window, Point point, InputState button = kLeftButton);
    void ReleaseButton(Window window, Point point, InputState button = kLeftButton);
    void Click(Window window, Point point, InputState button = kLeftButton);
    void Resize(Window window, Size client_size);

    // Dispatches what is waiting, lets the next timer fire and dispatches what follows from it.
    void Tick();

    // The visible top-level windows, the newest last.
    std::vector<Window> Windows() const;
    // What a top-level window shows.
    const Canvas& Pixels(Window window) const;
    // The rectangles that went to the display since the last call.
    std::vector<Rect> TakePresented();

private:
    void Pointer(MessageKind kind, Window window, Point point, InputState button);

    class HeadlessDisplay* display_;
    InputState buttons_ = 0;
};

}  // namespace platform
