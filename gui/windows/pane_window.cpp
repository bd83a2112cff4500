// The pane window's life, its back buffer, its timer and the manager's window events.

#include "gui/windows/pane_window.h"

#include <utility>

#include "foundation/scoped_value.h"
#include "gui/drawing/conversions.h"
#include "gui/drawing/ext_draw_context.h"
#include "gui/events/pane_events.h"
#include "gui/panes/pane_manager.h"
#include "gui/windows/app_object.h"
#include "platform/screen.h"

namespace ZTools {
namespace {

using platform::MessageKind;

constexpr int kTickMilliseconds = 20;
constexpr int kFastTickMilliseconds = 10;
constexpr int kTrueColorBits = 24;
constexpr int kGreenBitsOf565 = 6;
constexpr ZColor kWhite(255, 255, 255);

}  // namespace

int ZPaneWindow::Create(int type, const char* title, const ZPoint* client_size, const ZPoint* position,
                        platform::Window parent) {
    if (GetWindow()) return kErrUnspecified;
    ProbeColorDepth();
    const int error = ZWindowObject::Create(type, title, client_size, position, parent);
    if (error == kOk) SetTimer(kTickMilliseconds);
    return error;
}

void ZPaneWindow::ProbeColorDepth() {
    const platform::ScreenInfo screen = platform::DescribeScreen();
    low_color_screen_ = screen.bits_per_pixel > 0 && screen.bits_per_pixel < kTrueColorBits;
    dither_mode_ = low_color_screen_;
    dither_format_ = screen.green_bits == kGreenBitsOf565 ? kDither565 : kDither555;
}

int ZPaneWindow::SetPaneManager(ZPaneManager* manager) {
    manager_ = manager;
    return kOk;
}

void ZPaneWindow::SetFastUpdate(bool on) { SetTimer(on ? kFastTickMilliseconds : kTickMilliseconds); }

bool ZPaneWindow::SetDitherMode(bool on) {
    if (!low_color_screen_ || on == dither_mode_ || !back_buffer_) return false;
    if (CatchError([&] { back_buffer_ = MakeBackBuffer(back_buffer_->GetSize(), on); }) != kOk) return false;
    dither_mode_ = on;
    return true;
}

// Throws the ZError of a failed creation.
std::unique_ptr<ZDrawContext> ZPaneWindow::MakeBackBuffer(const ZPoint& size, bool dither) const {
    std::unique_ptr<ZDrawContext> buffer =
        dither ? std::make_unique<ZExtDrawContext>() : std::make_unique<ZDrawContext>();
    ThrowIfFailed(buffer->Create(size.x, size.y, dither ? kBitmapPixels : kBitmapDevice));
    buffer->SetDitherMode(dither_format_);
    return buffer;
}

int ZPaneWindow::HandleMessage(const platform::Message& message) {
    switch (message.kind) {
        case MessageKind::kCreate: OnCreate(); break;
        case MessageKind::kDestroy: OnDestroy(); break;
        case MessageKind::kResize: OnResize(message.size); break;
        case MessageKind::kPaint: OnPaint(); break;
        case MessageKind::kKeyDown: OnKeyDown(message.key); break;
        case MessageKind::kKeyUp: OnKeyUp(message.key); break;
        case MessageKind::kCharacter: OnCharacter(message.character); break;
        case MessageKind::kMouseMove: OnMouseMove(message); break;
        case MessageKind::kButtonDown: OnButtonDown(message); break;
        case MessageKind::kButtonUp: OnButtonUp(message); break;
        case MessageKind::kWheel: OnWheel(message); break;
        default: return ZWindowObject::HandleMessage(message);
    }
    return kMessageHandled;
}

void ZPaneWindow::OnCreate() {
    back_buffer_ = MakeBackBuffer(FromPlatform(GetWindow().ClientSize()), dither_mode_);
    back_buffer_->Fill(kWhite);
    GetWindow().Invalidate();
}

void ZPaneWindow::OnDestroy() {
    back_buffer_.reset();
    background_.reset();
    manager_ = nullptr;
}

void ZPaneWindow::OnResize(platform::Size size) {
    if (back_buffer_) back_buffer_->Resize(size.width, size.height);
    if (manager_) manager_->Resize(size.width, size.height);
}

void ZPaneWindow::OnPaint() {
    const Lifetime lifetime = lifetime_;
    if (manager_ && back_buffer_) manager_->Draw(back_buffer_.get(), background_.get());
    if (lifetime.expired() || !back_buffer_) return;
    if (const ScopedDC dc(*back_buffer_); dc) GetWindow().Present(dc->Target());
}

void ZPaneWindow::OnTimer() {
    const Lifetime lifetime = lifetime_;
    if (manager_) TrackPointer();
    if (!lifetime.expired() && manager_) manager_->Idle();
    if (!lifetime.expired()) PumpEvents();
}

void ZPaneWindow::PumpEvents() {
    const Lifetime lifetime = lifetime_;
    for (ZEventRef event; !lifetime.expired() && manager_ && manager_->GetEvent(event);) HandleWindowEvent(*event);
}

void ZPaneWindow::HandleWindowEvent(ZEvent& event) {
    const platform::Window main_window = ZAppObject::GetMainWindow();
    switch (event.GetCode()) {
        case SysWindowRedraw::kCode: GetWindow().Invalidate(); break;
        case SysWindowClose::kCode:
        case SysWindowQuit::kCode: platform::queue::Post({.kind = MessageKind::kClose, .window = main_window}); break;
        case SysWindowMinimize::kCode: main_window.Show(platform::ShowCommand::kMinimize); break;
        case SysWindowInvalidateClick::kCode: press_ = {}; break;
        case SysWindowSmoothDrag::kCode: SetSmoothDrag(PayloadOf<SysWindowSmoothDrag>(&event)); break;
        case SysWindowFastUpdate::kCode: SetFastUpdate(PayloadOf<SysWindowFastUpdate>(&event)); break;
        case SysWindowCheckMousePosition::kCode:
            if (manager_) manager_->MouseMove(last_.point);
            break;
        case SysWindowDitherMode::kCode:
            if (!SetDitherMode(PayloadOf<SysWindowDitherMode>(&event))) break;
            if (manager_) manager_->AddDirtyRect({});
            GetWindow().Invalidate();
            break;
        default: break;
    }
}

void ZPaneWindow::OnActivate(bool active, bool minimized) {
    if (grabbing_) return;
    const bool restored = std::exchange(minimized_, minimized) && !minimized;
    const bool active_changed = std::exchange(active_, active) != active;
    if (restored || (active_changed && active)) {
        // What was held when the window lost the keyboard has been released elsewhere.
        SetFocus();
        modifiers_ = 0;
        drag_ = WindowDrag::kNone;
        last_.flags = 0;
        press_ = {};
    }
    if (restored || active_changed) GrabBackground(!restored);
    if (manager_) manager_->Activate(active, minimized);
}

void ZPaneWindow::GrabBackground(bool hide_window) {
    if (!translucent_ || !back_buffer_) return;
    const ScopedValue grabbing(grabbing_, true);
    const ZRect all = ZRect::At({}, back_buffer_->GetSize());
    if (!background_) background_ = std::make_unique<ZDrawContext>();
    if (background_->GetSize() != all.GetSize()) background_->Create(all.right, all.bottom, back_buffer_->GetKind());
    background_->GrabScreen(all, hide_window, nullptr);
    if (manager_) manager_->AddDirtyRect(all);
    GetWindow().Invalidate();
    if (hide_window) SetFocus();
}

}  // namespace ZTools
