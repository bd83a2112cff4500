// What of the window is out of date, and how the pane manager paints it: the view tree, the popups, the tooltip.
#include <algorithm>

#include "gui/drawing/draw_context.h"
#include "gui/panes/pane_manager.h"

namespace ZTools {
namespace {

// Also sweeps out the views that have been deleted.
void AddOnce(std::vector<ViewRef>& views, ZView& view) {
    std::erase_if(views, [](const ViewRef& entry) { return !entry; });
    const auto is_view = [&view](const ViewRef& entry) { return entry.Get() == &view; };
    // A view already listed keeps its place, so opening an open popup again does not raise it.
    if (std::none_of(views.begin(), views.end(), is_view)) views.emplace_back(&view);
}

void SetPopupMark(ZView& view, bool on) {
    view.SetFlags(on ? view.GetFlags() | kIsPopup : view.GetFlags() & ~kIsPopup);
}

}  // namespace

ZRect AbsoluteRect(const ZView& view) { return view.GetRect().MovedBy(ContentOrigin(view.GetParent())); }

ZPoint ContentOrigin(const ZView* view) {
    ZPoint origin;
    // A view at 10, 10 scrolled by 0, 20 in a parent at 100, 50 gives 110, 40.
    for (; view; view = view->GetParent()) origin += view->GetPosition() - view->GetScrollOffset();
    return origin;
}

void ZPaneManager::AddDirtyRect(const ZRect& rect) {
    // An empty rectangle means everything, so a caller that clips must drop an empty result first,
    // as RedrawRect does.
    if (rect.IsEmpty() || rect == window_rect_) {
        dirty_.Reset(window_rect_);
    } else {
        dirty_.Add(rect);
    }
}

bool ZPaneManager::VisibleRect(const ZView* view, ZRect& clip, ZPoint& origin) const {
    if (!view) {
        clip = window_rect_;
        origin = {};
        return true;
    }
    const ZView* parent = view->GetParent();
    // The recursion reaches the window first and narrows the clip on the way back down, so one
    // closed ancestor hides the view. On false, clip and origin may hold unfinished values.
    if (!view->IsOpen() || !VisibleRect(parent, clip, origin)) return false;
    if (parent) origin -= parent->GetScrollOffset();
    if (view->HasFlags(kIsPopup)) clip = window_rect_;
    // The drawn rectangle is in the parent's coordinates, so this must come before the view's own
    // position is added to the origin.
    if (view->HasFlags(kCanClipChildren) && !clip.Intersect(view->GetDrawnRect().MovedBy(origin))) return false;
    origin += view->GetPosition();
    return true;
}

bool ZPaneManager::RedrawRect(const ZView& view, const ZRect& rect) {
    ZRect clip;
    ZPoint position;
    if (!VisibleRect(&view, clip, position)) return false;
    // Taking the view's position off again gives the parent's content origin, from which the
    // rectangle is measured.
    bool marked = clip.Intersect(rect.MovedBy(position - view.GetPosition()));
    if (marked) AddDirtyRect(clip);
    if (view.HasFlags(kCanClipChildren)) return marked;

    // Without clipping, children may draw outside this view, so they are marked by their own whole
    // drawn rectangles.
    for (const ViewRef& child : view.CreateChildIterator()) marked |= RedrawRect(*child.Get(), child->GetDrawnRect());
    return marked;
}

void ZPaneManager::OpenPopup(ZView& view) {
    AddOnce(popups_, view);
    SetPopupMark(view, true);
}

void ZPaneManager::ClosePopup(ZView& view) {
    std::erase_if(popups_, [&view](const ViewRef& popup) { return popup.Get() == &view; });
    SetPopupMark(view, false);
}

ZView* ZPaneManager::GetTopPopup() const {
    const auto top = std::find_if(popups_.rbegin(), popups_.rend(), [](const ViewRef& popup) { return popup.Get(); });
    return top == popups_.rend() ? nullptr : top->Get();
}

void ZPaneManager::RequestUpdateSize(ZView& view) { AddOnce(size_requests_, view); }

void ZPaneManager::Draw(ZDrawContext* target, ZDrawContext* background) {
    // Requests go first, so what UpdateSize marks dirty is painted in this same call. The list is
    // taken out whole, and a request made meanwhile waits for the next Draw.
    for (const ViewRef& view : std::exchange(size_requests_, {})) {
        if (view) view->UpdateSize(*target);
    }
    const std::vector<ZRect> rects = dirty_.Take();
    if (rects.empty()) return;
    for (const ZRect& rect : rects) {
        if (background) {
            target->SetClipRect(rect);
            target->SetOrigin({});
            target->DrawBitmap(*background, rect, rect.TopLeft());
        }
        DrawLayers(*target, rect);
        target->Dither(rect);
    }
    target->SetOrigin({});
    target->SetClipRect(window_rect_);
}

void ZPaneManager::DrawLayers(ZDrawContext& target, const ZRect& clip) {
    DrawTree(root_view_, target, clip, {});
    // A copy, because drawing may change popups_ during the loop.
    for (const ViewRef& popup : std::vector(popups_)) {
        if (!popup) continue;
        // DrawTree skips marked views, so the mark comes off for this popup's turn. Another popup
        // nested in it keeps its mark and is painted in its own turn.
        SetPopupMark(*popup.Get(), false);
        DrawTree(popup, target, clip, ContentOrigin(popup->GetParent()));
        if (popup) SetPopupMark(*popup.Get(), true);
    }
    DrawTree(tooltip_.pane.get(), target, clip, {});
}

void ZPaneManager::DrawView(ZDrawContext& target, ZView& view) {
    const ZRect clip = target.GetClipRect();
    const ZPoint origin = target.GetOrigin();
    DrawTree(&view, target, clip, origin);
    target.SetClipRect(clip);
    target.SetOrigin(origin);
}

// `origin` is the content origin of the view's parent.
void ZPaneManager::DrawTree(const ViewRef& view, ZDrawContext& target, const ZRect& clip, ZPoint origin) {
    if (!view || !view->IsOpen() || view->HasFlags(kIsPopup)) return;
    ZRect area = view->GetDrawnRect().MovedBy(origin);
    const bool visible = area.Intersect(clip);
    const bool clips = view->HasFlags(kCanClipChildren);
    // A view outside the clip that does not clip its children must go on, as a child may still
    // reach into the clip.
    if (clips && !visible) return;
    if (visible && view->HasFlags(kWantDraw)) {
        target.SetOrigin(origin);
        target.SetClipRect(area);
        view->Draw(target);
    }
    // Draw may have deleted the view, so the reference is checked again.
    if (!view || !view->HasFlags(kCanDrawChildren)) return;

    const ZPoint content_origin = origin + view->GetPosition() - view->GetScrollOffset();
    const std::vector<ViewRef> children = view->CreateChildIterator();
    // Painted backwards, so the first child ends up on top, where FindViewAt looks first.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        DrawTree(*child, target, clips ? area : clip, content_origin);
    }
}

}  // namespace ZTools
