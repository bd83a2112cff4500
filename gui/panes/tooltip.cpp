// When the pane manager shows and hides the tooltip pane.
#include "gui/panes/pane_manager.h"

namespace ZTools {
namespace {

// For a short while after one tooltip the next comes quickly. In milliseconds.
constexpr int kQuickPeriod = 750;
constexpr int kQuickDelay = 200;

}  // namespace

int ZPaneManager::SetToolTipFactory(ToolTipFactory factory) {
    tooltip_factory_ = factory;
    return kOk;
}

int ZPaneManager::CreateToolTipPane() {
    if (!tooltip_factory_) return kOk;
    tooltip_ = ToolTip();
    tooltip_.pane = tooltip_factory_();
    if (!tooltip_.pane) return kErrCreationFailed;
    const int result = tooltip_.pane->OnCreate();
    tooltip_.pane->SetPaneManager(this);
    tooltip_.pane->SetParent(root_view_.Get());
    return result;
}

void ZPaneManager::DestroyToolTipPane() {
    const std::unique_ptr<ZView> pane = std::exchange(tooltip_, ToolTip()).pane;
    if (!pane) return;
    pane->SetParent(root_view_.Get());  // the root does not know the pane, and may be gone already
    if (pane->IsOpen()) pane->Close();
    pane->Destroy();
}

void ZPaneManager::ShowToolTip(const ZString& text, ZView* owner, bool at_once) {
    if (!tooltip_.pane) return;
    tooltip_.text = text;
    tooltip_.owner = owner;
    if (at_once || tooltip_.pane->IsOpen()) {
        tooltip_.show_timer.Stop();
        UpdateToolTip();
    } else {
        tooltip_.show_timer.Start(tooltip_.delay);
    }
}

void ZPaneManager::UpdateToolTip() {
    ZView& pane = *tooltip_.pane;
    if (pane.IsOpen()) {
        InvalidateToolTip();
    } else {
        pane.Open();
    }
    pane.MoveTo(mouse_position_);
    Deliver<ToolTipSetText>(pane, tooltip_.owner.Get(), tooltip_.text);
    InvalidateToolTip();
}

void ZPaneManager::HideToolTip(bool at_once) {
    if (!tooltip_.pane) return;
    if (tooltip_.pane->IsOpen()) {
        tooltip_.pane->Close();
        InvalidateToolTip();
        tooltip_.delay = at_once ? kToolTipDelay : kQuickDelay;
        tooltip_.quick_timer.Stop();
        if (!at_once) tooltip_.quick_timer.Start(kQuickPeriod);
    }
    tooltip_.text.Clear();
    tooltip_.owner = {};
    tooltip_.show_timer.Stop();
}

// The show timer stays elapsed, which makes the tooltip follow the mouse.
void ZPaneManager::RunToolTipTimers() {
    if (tooltip_.show_timer.Elapsed()) UpdateToolTip();
    if (tooltip_.quick_timer.Elapsed()) tooltip_.delay = kToolTipDelay;
}

void ZPaneManager::InvalidateToolTip() {
    AddDirtyRect(tooltip_.pane->GetDrawnRect());
    PostRedraw(tooltip_.owner.Get());
}

}  // namespace ZTools
