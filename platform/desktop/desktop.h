// The state behind window.h: the display, the windows and the messages that wait for them.
//
// A handler can destroy any window, so nothing here keeps a plain pointer to a record across a call to one.
#pragma once

#include <deque>
#include <map>
#include <memory>

#include "platform/desktop/display.h"

namespace platform {

struct WindowRecord {
    Window name;
    WindowOptions options;
    MessageHandler handler;
    Rect client;  // on the screen, or in the parent's client area
    bool shown = false;
    bool wants_paint = false;
    bool being_destroyed = false;
    int timer_interval = 0;
    int64_t timer_due = 0;

    // Of top-level windows only. The display gets its window when this one is first shown, so that setting a hidden
    // window up costs no exchange with the window manager.
    std::unique_ptr<NativeWindow> native;
    bool active = false;
    bool minimized = false;
    SizeLimits limits;
    std::optional<SizeLimits> hinted_limits;
    Window focus;
    Window capture;
    Canvas pixels;
    bool display_lacks_pixels = true;

    bool IsTopLevel() const { return options.parent == Window(); }
    // Tells the window manager the limits, stretched as far as it takes to allow a client area of this size.
    void HintLimits(Size size);
};

using WindowRef = std::shared_ptr<WindowRecord>;

class Desktop {
public:
    static Desktop& Get();

    // Drops all windows and messages, and the display.
    void Reset();
    // Only while there is none.
    void SetDisplay(std::unique_ptr<Display> display) { display_ = std::move(display); }
    // Null while there is none.
    Display* GetDisplay() const { return display_.get(); }
    // Connects first, if need be.
    Display* OpenDisplay() { return OpenDesktop() ? display_.get() : nullptr; }
    int64_t Now() const;

    WindowRef Add(const WindowOptions& options, MessageHandler handler);
    // With its children, and without a message.
    void Remove(Window window);
    // These answer null for a window that does not exist.
    WindowRef Find(Window window) const;
    WindowRef FindTopLevel(Window window) const;
    // Oldest first; the children of no window are the top-level windows.
    std::vector<WindowRef> ChildrenOf(Window parent) const;
    // Where a window's client area starts in that of its top-level window.
    Point OffsetInTopLevel(Window window) const;
    // Whether a Paint message is due.
    bool NeedsPaint(const WindowRecord& record) const;

    // Takes in what the display has to report, after sleeping up to the given time for it.
    void Pump(int milliseconds);
    // Takes over the native window's place and size, and answers the messages that tell of a change.
    std::vector<Message> FollowNativeWindow(WindowRecord& record);
    // Gives a record a new client area, and answers the same.
    std::vector<Message> Place(WindowRecord& record, const Rect& client);

    void Post(const Message& message) { posted_.push_back(message); }
    void PostQuit(int exit_code) { quit_ = exit_code; }
    std::optional<Message> NextMessage(bool remove);
    // Takes the next posted or input message of a top-level window.
    std::optional<Message> TakeMessageFor(Window window);
    // The milliseconds until a timer is due; nothing when none runs.
    std::optional<int64_t> TimeToNextTimer() const;

private:
    void QueueInput(const Message& message);
    void FollowActivation(WindowRecord& record);
    void RestorePixels(WindowRecord& record);

    std::optional<Message> NextQueued(bool remove);
    std::optional<Message> NextPaint(bool remove);
    std::optional<Message> NextTimer(bool remove);
    WindowRecord* EarliestTimer() const;
    // Readdresses an input message from its top-level window to the window that is to get it; nothing when none is.
    std::optional<Message> Route(Message message) const;
    Window WindowAt(Window parent, Point point) const;
    bool IsBlockedByModalWindow(const WindowRecord& record) const;

    std::unique_ptr<Display> display_;
    std::map<int, WindowRef> windows_;
    int last_id_ = 0;
    std::deque<Message> posted_;
    std::deque<Message> input_;
    std::optional<int> quit_;
};

}  // namespace platform
