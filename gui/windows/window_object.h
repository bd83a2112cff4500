// An object that stands for one window: it receives the window's messages, runs its one timer and converts between
// client and outer sizes.
#pragma once

#include "foundation/geometry.h"
#include "platform/window.h"

namespace ZTools {

// Creation types. Any other number is taken as kWindowResizable.
inline constexpr int kWindowResizable = 1;
inline constexpr int kWindowNoMaximize = 2;
inline constexpr int kWindowNoResize = 3;
inline constexpr int kWindowInvisible = 4;  // no frame; also the type of every child window
inline constexpr int kWindowTranslucent = 5;

// The answers of HandleMessage.
inline constexpr int kMessageHandled = 0;
inline constexpr int kCursorChosen = 1;
inline constexpr int kDefaultHandling = -1;

// Operations that answer an int answer 0 or -1. A message handler may delete its object once the window is destroyed.
class ZWindowObject {
public:
    // Connects to the desktop, which must be done before a window is created. Fails when it is done already, and when
    // there is no display, which it says on standard error.
    static int RegisterWindowClass();
    // Fails when the class is not registered or still has windows.
    static int UnregisterWindowClass();

    // Hands a message to the object of its window. A ZError that escapes the handler destroys the window.
    static void WindowProc(const platform::Message& message);
    static void TimerProc(platform::Window window);

    // From a client size to the window's outer size.
    static void AdjustClientToFrame(int type, ZPoint& size);
    // From the screen position of the client area to that of the window.
    static void AdjustFrameToClient(int type, ZPoint& point);

    ZWindowObject() = default;
    ZWindowObject(const ZWindowObject&) = delete;
    ZWindowObject& operator=(const ZWindowObject&) = delete;
    // A window that is still there goes with the object, without a message to it.
    virtual ~ZWindowObject();

    // Every pointer may be null. With a size and no position the window is centred; with a parent it is a child.
    virtual int Create(int type, const char* title, const ZPoint* client_size, const ZPoint* position,
                       platform::Window parent = {});
    virtual int Destroy();
    virtual int Show(platform::ShowCommand command);
    virtual void SetFocus();
    virtual void OnActivate(bool /*active*/, bool /*minimized*/) {}
    // 0 stops the timer.
    virtual void SetTimer(int milliseconds);
    virtual void ResizeCentered(int client_width, int client_height, bool move);
    virtual int HandleMessage(const platform::Message& message);
    virtual void OnTimer() {}
    virtual void Attach(platform::Window window);
    virtual void Detach();

    platform::Window GetWindow() const { return window_; }
    platform::Window GetParent() const { return parent_; }
    int GetCreationType() const { return type_; }

private:
    platform::Window window_;
    platform::Window parent_;
    platform::Cursor cursor_ = platform::Cursor::kArrow;
    int type_ = kWindowResizable;
};

}  // namespace ZTools
