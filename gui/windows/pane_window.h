// The window that shows a pane manager. It owns the back buffer, turns mouse and key messages into the manager's input,
// and drives the manager's idle step and window events from its timer. Any call into the manager may end with this
// window destroyed and this object deleted; nothing of it is touched afterwards.
#pragma once

#include <memory>

#include "gui/drawing/draw_context.h"
#include "gui/windows/window_object.h"

namespace ZTools {

class ZEvent;
class ZPaneManager;

class ZPaneWindow : public ZWindowObject {
public:
    int Create(int type, const char* title, const ZPoint* client_size, const ZPoint* position,
               platform::Window parent = {}) override;
    void OnActivate(bool active, bool minimized) override;
    int HandleMessage(const platform::Message& message) override;
    void OnTimer() override;

    // The manager is not owned; it is forgotten when the window is destroyed.
    virtual int SetPaneManager(ZPaneManager* manager);
    // Smooth dragging handles the manager's window events after every drag step instead of on the next tick.
    virtual void SetSmoothDrag(bool on) { smooth_drag_ = on; }
    virtual void SetFastUpdate(bool on);
    // Only on a screen with fewer than 24 bits per pixel. True when the back buffer was replaced.
    virtual bool SetDitherMode(bool on);
    // A translucent window draws its views over a copy of the screen behind it.
    virtual void SetTranslucent(bool on) { translucent_ = on; }
    virtual bool IsActive() const { return active_ && !minimized_; }
    virtual bool GetSmoothDrag() const { return smooth_drag_; }

    // Handles the window events that the manager has queued, newest first.
    void PumpEvents();
    void HandleWindowEvent(ZEvent& event);

private:
    // The buttons and modifiers held (as mouse flags) and the pointer's place, at one mouse message.
    struct MouseState {
        int flags = 0;
        ZPoint point;

        bool operator==(const MouseState&) const = default;
    };

    void ProbeColorDepth();
    std::unique_ptr<ZDrawContext> MakeBackBuffer(const ZPoint& size, bool dither) const;
    void GrabBackground(bool hide_window);

    void OnCreate();
    void OnDestroy();
    void OnResize(platform::Size size);
    void OnPaint();
    void OnKeyDown(platform::Key key);
    void OnKeyUp(platform::Key key);
    void OnCharacter(char32_t character);
    void OnMouseMove(const platform::Message& message);
    void OnButtonDown(const platform::Message& message);
    void OnButtonUp(const platform::Message& message);
    void OnWheel(const platform::Message& message);
    bool IsInPopup() const;
    void DragWindow(ZPoint point);
    void TrackPointer();

    MouseState press_;
    MouseState last_;
    bool smooth_drag_ = false;
    bool dither_mode_ = false;
    bool low_color_screen_ = false;
    bool translucent_ = false;
    bool minimized_ = false;
    bool active_ = false;
    bool grabbing_ = false;
    bool cursor_inside_ = false;
    int dither_format_ = kDitherNone;
    int modifiers_ = 0;  // as the bits that key codes carry
    std::unique_ptr<ZDrawContext> back_buffer_;
    std::unique_ptr<ZDrawContext> background_;
    ZPaneManager* manager_ = nullptr;

    enum class WindowDrag { kNone, kArmed, kMoved };
    WindowDrag drag_ = WindowDrag::kNone;
    ZPoint drag_origin_;

    // Taken before a call into the manager, it tells afterwards whether this object is still there.
    using Lifetime = std::weak_ptr<const void>;
    std::shared_ptr<const void> lifetime_ = std::make_shared<char>();
};

}  // namespace ZTools
