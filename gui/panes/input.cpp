// How the pane manager finds the view that keys and the mouse are meant for.
#include "gui/panes/pane_manager.h"

namespace ZTools {
namespace {

ZPoint RelativeTo(const ViewRef& view, ZPoint point) { return point - AbsoluteRect(*view.Get()).TopLeft(); }

bool Wants(const ViewRef& view, unsigned flag) { return view && view->HasFlags(flag); }

ViewRef FirstOf(const std::vector<ViewRef>& views) { return views.empty() ? ViewRef() : views.front(); }

}  // namespace

// Goes depth first and tries the children before the view itself. The first child counts as the
// topmost, which matches DrawTree painting them in reverse. The caller's origin changes on a hit
// alone.
ZView* ZPaneManager::FindViewAt(ZView& view, ZPoint point, ZRect clip, ZPoint& origin) {
    if (!view.IsOpen()) return nullptr;
    const ZRect rect = view.GetRect().MovedBy(origin);
    const bool on_view = RectIntersects(rect, clip) && rect.Contains(point) && view.HitTest(point - rect.TopLeft());
    // A clipping view that the point misses rules out its whole branch. The children of other
    // views are still tried, since they may reach outside their parent.
    if (view.HasFlags(kCanClipChildren)) {
        if (!on_view) return nullptr;
        clip.Intersect(rect);
    }
    for (const ViewRef& child : view.CreateChildIterator()) {
        // A parent at 100, 50 scrolled by 0, 20 gives 100, 30, so a child at 10, 30 starts at 110,
        // 60.
        ZPoint child_origin = rect.TopLeft() - view.GetScrollOffset();
        if (ZView* hit = FindViewAt(*child.Get(), point, clip, child_origin)) {
            origin = child_origin;
            return hit;
        }
    }
    // The children have been tried by now, so a click-through view gives up itself but not them,
    // and the search goes on behind it.
    if (!on_view || view.HasFlags(kWantClickThru)) return nullptr;
    origin = rect.TopLeft();
    return &view;
}

// While a popup is open, no view outside it gets input.
ZView* ZPaneManager::GetInputRoot() const {
    ZView* popup = GetTopPopup();
    return popup ? popup : root_view_.Get();
}

ZView* ZPaneManager::FindInputView(ZPoint point) const {
    ZView* top = GetInputRoot();
    if (!top) return nullptr;
    // A popup can sit deep in the tree, so its parent's origin is worked out here. The clip starts
    // as the whole window, which keeps the ancestors from cutting the popup off.
    ZPoint origin = ContentOrigin(top->GetParent());
    return FindViewAt(*top, point, window_rect_, origin);
}

// Those that have the flag among the view and its ancestors up to the input root, the nearest first.
std::vector<ViewRef> ZPaneManager::FindReceivers(ZView* view, unsigned flag) const {
    const ZView* top = GetInputRoot();
    std::vector<ViewRef> receivers;
    // The list is complete before a caller runs any handler, and its references let the caller
    // notice views deleted in the meantime.
    for (; view; view = view == top ? nullptr : view->GetParent()) {
        if (view->HasFlags(flag)) receivers.emplace_back(view);
    }
    return receivers;
}

bool ZPaneManager::MouseClick(int flags, ZPoint point) {
    ZView* hit = FindInputView(point);
    for (const ViewRef& view : FindReceivers(hit ? hit : GetTopPopup(), kWantClick)) {
        if (view && view->OnClick(flags, RelativeTo(view, point))) return true;
    }
    return false;
}

bool ZPaneManager::MouseDown(int flags, ZPoint point) {
    HideToolTip(false);
    if (!root_view_) return false;
    const ViewRef hit = FindInputView(point);
    const auto capture = [this](const ViewRef& view, ZPoint corner) {
        captured_view_ = view;
        grab_origin_ = corner;
    };

    // A popup holds the mouse after a press beside it, whatever it answers.
    ZView* const missed_popup = hit ? nullptr : GetTopPopup();
    // Done before the handlers run, so a view that accepts the press below replaces the popup as
    // the captured one.
    if (missed_popup) capture(missed_popup, AbsoluteRect(*missed_popup).TopLeft());

    bool handled = false;
    for (const ViewRef& view : FindReceivers(hit ? hit.Get() : missed_popup, kWantDrag)) {
        if (!view) continue;
        // Read before the handler, which may move the view. MouseDrag measures from this fixed
        // corner: with 100, 40 a drag to 150, 45 reports 50, 5 wherever the view is by then.
        const ZPoint corner = AbsoluteRect(*view.Get()).TopLeft();
        handled = view->OnMouseDown(flags, point - corner);
        if (handled) {
            capture(view, corner);
            break;
        }
    }
    SetFocus(hit.Get());
    return handled;
}

bool ZPaneManager::MouseDrag(int flags, ZPoint point) {
    mouse_position_ = point;
    return Wants(captured_view_, kWantDrag) && captured_view_->OnMouseDrag(flags, point - grab_origin_);
}

void ZPaneManager::MouseUp() {
    // Emptied first, so a second call, as from Activate after a release, finds no view to tell.
    const ViewRef view = std::exchange(captured_view_, {});
    if (Wants(view, kWantDrag)) view->OnMouseUp();
}

bool ZPaneManager::MouseWheel(int flags, ZPoint point, float notches) {
    for (const ViewRef& view : FindReceivers(FindInputView(point), kWantWheel)) {
        if (view && view->OnMouseWheel(flags, RelativeTo(view, point), notches)) return true;
    }
    return false;
}

void ZPaneManager::MouseMove(ZPoint point) {
    mouse_position_ = point;
    const ViewRef entered = FirstOf(FindReceivers(FindInputView(point), kWantHover));
    const ViewRef left = std::exchange(hover_view_, entered);
    if (left.Get() == entered.Get()) return;
    if (left) left->OnMouseLeave();
    if (entered) entered->OnMouseEnter();
}

bool ZPaneManager::KeyDown(int key) { return focus_view_ && focus_view_->OnKey(key); }

void ZPaneManager::SetFocus(ZView* view) {
    const ViewRef gainer = FirstOf(FindReceivers(view, kWantFocus));
    // Stored before the callbacks, so GetFocusView already names the gainer while the loser is
    // being told.
    const ViewRef loser = std::exchange(focus_view_, gainer);
    if (loser.Get() == gainer.Get()) return;
    if (loser) loser->OnFocusOut();
    if (gainer) gainer->OnFocusIn();
}

void ZPaneManager::Activate(bool /*active*/, bool /*minimized*/) {
    MouseUp();
    HideToolTip(false);
}

}  // namespace ZTools
