// How the pane window turns keys and the mouse into the pane manager's input.

#include <utility>

#include "gui/drawing/conversions.h"
#include "gui/input_codes.h"
#include "gui/panes/pane_manager.h"
#include "gui/windows/app_object.h"
#include "gui/windows/pane_window.h"
#include "platform/code_page.h"
#include "platform/screen.h"

namespace ZTools {
namespace {

using platform::Key;

constexpr int kAnyMouseButton = kMouseLeft | kMouseMiddle | kMouseRight;
constexpr ZPoint kOutsideEveryView{-32000, -32000};

int MouseFlagsOf(platform::InputState state) {
    return (state & platform::kLeftButton ? kMouseLeft : 0) | (state & platform::kMiddleButton ? kMouseMiddle : 0) |
           (state & platform::kRightButton ? kMouseRight : 0) | (state & platform::kShiftKey ? kMouseShift : 0) |
           (state & platform::kControlKey ? kMouseControl : 0);
}

// 0 for a key that has no code of its own.
int KeyCodeOf(Key key) {
    if (key >= Key::kF1 && key <= Key::kF12) return FunctionKey(static_cast<int>(key) - static_cast<int>(Key::kF1) + 1);
    switch (key) {
        case Key::kUp: return kKeyUp;
        case Key::kDown: return kKeyDown;
        case Key::kLeft: return kKeyLeft;
        case Key::kRight: return kKeyRight;
        case Key::kHome: return kKeyHome;
        case Key::kEnd: return kKeyEnd;
        case Key::kPageUp: return kKeyPageUp;
        case Key::kPageDown: return kKeyPageDown;
        case Key::kInsert: return kKeyInsert;
        case Key::kDelete: return kKeyDelete;
        default: return 0;
    }
}

int ModifierOf(Key key) {
    return key == Key::kShift ? kKeyShift : key == Key::kControl ? kKeyControl : key == Key::kAlt ? kKeyAlt : 0;
}

// A question mark for a character that the terminal's code page lacks.
int KeyCodeOf(char32_t character) {
    const char16_t unit = character <= 0xFFFF ? static_cast<char16_t>(character) : u'?';
    const std::string bytes = platform::EncodeText({&unit, 1}, platform::kCodePageWestern).value_or("");
    return bytes.empty() ? '?' : static_cast<unsigned char>(bytes.front());
}

}  // namespace

void ZPaneWindow::OnKeyDown(Key key) {
    modifiers_ |= ModifierOf(key);
    const int code = KeyCodeOf(key);
    if (code != 0 && manager_) manager_->KeyDown(code | modifiers_);
}

void ZPaneWindow::OnKeyUp(Key key) {
    // Some keyboards report their AltGr key as Control and Alt going down, and only Alt coming up.
    modifiers_ &= ~(key == Key::kAlt ? kKeyAlt | kKeyControl : ModifierOf(key));
}

void ZPaneWindow::OnCharacter(char32_t character) {
    if (manager_) manager_->KeyDown(KeyCodeOf(character));
}

void ZPaneWindow::OnMouseMove(const platform::Message& message) {
    last_ = {MouseFlagsOf(message.state), FromPlatform(message.point)};
    if (!(last_.flags & kAnyMouseButton)) {
        if (manager_) manager_->MouseMove(last_.point);
        return;
    }
    if (!(last_.flags & kMouseLeft)) return;
    press_ = {};
    if (drag_ != WindowDrag::kNone) return DragWindow(last_.point);

    const Lifetime lifetime = lifetime_;
    if (manager_) manager_->MouseDrag(last_.flags, last_.point);
    if (!lifetime.expired() && smooth_drag_) PumpEvents();
}

void ZPaneWindow::OnButtonDown(const platform::Message& message) {
    press_ = last_ = {MouseFlagsOf(message.state), FromPlatform(message.point)};
    if (message.button != platform::kLeftButton) return;
    GetWindow().CaptureMouse();

    const Lifetime lifetime = lifetime_;
    if (!manager_ || manager_->MouseDown(last_.flags, last_.point) || lifetime.expired() || !IsInPopup()) return;
    drag_ = WindowDrag::kArmed;
    drag_origin_ = FromPlatform(message.point);
}

void ZPaneWindow::OnButtonUp(const platform::Message& message) {
    last_ = {MouseFlagsOf(message.state), FromPlatform(message.point)};
    const bool left = message.button == platform::kLeftButton;
    if (left) GetWindow().ReleaseMouse();
    const bool moved_window = left && std::exchange(drag_, WindowDrag::kNone) == WindowDrag::kMoved;

    const Lifetime lifetime = lifetime_;
    const MouseState release{MouseFlagsOf(message.state | message.button), last_.point};
    if (std::exchange(press_, {}) == release && manager_) manager_->MouseClick(release.flags, release.point);
    if (lifetime.expired()) return;
    if (moved_window) return GrabBackground(true);
    if (manager_) manager_->MouseUp();
}

void ZPaneWindow::OnWheel(const platform::Message& message) {
    last_.flags = MouseFlagsOf(message.state);
    if (manager_) manager_->MouseWheel(last_.flags, FromPlatform(message.point), message.notches);
}

// A window without a title bar is dragged by any point that no view takes.
bool ZPaneWindow::IsInPopup() const {
    const ZWindowObject* outermost = this;
    if (GetParent()) outermost = ZAppObject::GetApplication();
    return outermost && outermost->GetCreationType() == kWindowInvisible;
}

// The client area moves along under the pointer, so the origin of the drag stays where it is.
void ZPaneWindow::DragWindow(ZPoint point) {
    const platform::Window window = GetParent() ? ZAppObject::GetMainWindow() : GetWindow();
    drag_ = WindowDrag::kMoved;
    window.MoveTo(window.OuterRect().Corner() + ToPlatform(point - drag_origin_));
}

// No message tells that the pointer has left the window.
void ZPaneWindow::TrackPointer() {
    if (last_.flags & kMouseLeft) return;
    const std::optional<platform::Point> pointer = platform::PointerPosition();
    const bool inside = pointer && GetWindow().OuterRect().Contains(*pointer);
    if (std::exchange(cursor_inside_, inside) && !inside) manager_->MouseMove(kOutsideEveryView);
}

}  // namespace ZTools
