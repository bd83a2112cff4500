#include "gui/views/view.h"

#include <algorithm>

#include "gui/panes/pane_manager.h"
#include "gui/views/alignment.h"
#include "markup/value_parsers.h"

namespace ZTools {
namespace {

constexpr ZMLNamedValue kFlagNames[] = {
    {"wantdraw", kWantDraw},
    {"wantclick", kWantClick},
    {"wantclickthru", kWantClickThru},
    {"wantdrag", kWantDrag},
    {"wanthover", kWantHover},
    {"wantfocus", kWantFocus},
    {"wantwheel", kWantWheel},
    {"wantidle", kWantIdle},
    {"wantautoopen", kWantAutoOpen},
    {"canmove", kCanMove},
    {"canzmove", kCanZMove},
    {"canresize", kCanResize},
    {"candrawchildren", kCanDrawChildren},
    {"canclipchildren", kCanClipChildren},
    {"wantall", kWantAll},
    {"candoall", kCanDoAll},
    {"default", kDefaultViewFlags},
};

constexpr char kNameCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";

// The answer to a ChildDestroy whose child is no view.
constexpr int kNotAView = 1;

int LimitCoordinate(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, -kMaxCoordinate, kMaxCoordinate));
}

int LimitLength(int64_t value) { return std::max(LimitCoordinate(value), 0); }

ZPoint LimitPoint(ZPoint point) { return {LimitCoordinate(point.x), LimitCoordinate(point.y)}; }

}  // namespace

ZView::~ZView() {
    if (parent_) std::erase(parent_->children_, this);
    for (ZView* child : children_) child->parent_ = nullptr;
}

int ZView::HandleEvent(ZEvent* event) {
    switch (event->GetCode()) {
        case ParentMoveToTop::kCode:
            Restack(std::exchange(static_cast<ZPaneEvent*>(event)->sender, this), true);
            return kEventPassOn;
        case ParentMoveToBottom::kCode: Restack(static_cast<ZPaneEvent*>(event)->sender, false); return kEventHandled;
        default: return ZMLObject::HandleEvent(event);
    }
}

int ZView::SetProperty(const char* name, const char* value, ZMLParser* /*host*/) {
    const std::string_view property = name;
    const ZString text = MakeTrimmedString(value);
    if (property == "flags") return ParseFlagsValue(text, kFlagNames, flags_);
    if (property == "align") return ParseAlignValue(text, align_);
    if (property != "pos" && property != "size") return kZMLUnknownProperty;

    ZPoint pair;
    ZML_TRY(ParseIntPairValue(text, pair.x, pair.y));
    if (property == "pos") {
        MoveTo(pair);
    } else {
        ResizeTo(pair.x, pair.y);
    }
    return kOk;
}

int ZView::OnChildCreate(const ZMLChild& child) {
    auto* view = dynamic_cast<ZView*>(child.object);
    return view ? AddChild(view) : kZMLIncompatibleChild;
}

int ZView::OnChildDestroy(const ZMLChild& child) {
    auto* view = dynamic_cast<ZView*>(child.object);
    return view ? RemoveChild(view) : kNotAView;
}

int ZView::OnDestroy(ZMLEventDestroy& event) {
    event.handled = externally_owned_;
    return externally_owned_ ? kOk : Destroy();
}

int ZView::Open() {
    const int result = ForAutoOpenChildren(&ZView::Open);
    open_ = true;
    return result;
}

int ZView::Close() {
    const int result = ForAutoOpenChildren(&ZView::Close);
    open_ = false;
    return result;
}

int ZView::ForAutoOpenChildren(int (ZView::*step)()) {
    for (const ViewRef& child : CreateChildIterator()) {
        if (child && child->HasFlags(kWantAutoOpen)) ZML_TRY((child.Get()->*step)());
    }
    return kOk;
}

int ZView::Destroy() {
    int result = kOk;
    for (ZView* child : std::exchange(children_, {})) {
        child->parent_ = nullptr;
        child->SetPaneManager(nullptr);
        if (externally_owned_ || child->externally_owned_) continue;
        const std::unique_ptr<ZView> owned(child);
        if (const int error = owned->Destroy()) result = error;
    }
    return result;
}

void ZView::SetMargins(const ZRect& margins) {
    margins_ = {LimitCoordinate(margins.left), LimitCoordinate(margins.top), LimitCoordinate(margins.right),
                LimitCoordinate(margins.bottom)};
}

ZRect ZView::GetDrawnRect() const {
    return {rect_.left + margins_.left, rect_.top + margins_.top, rect_.right + margins_.right,
            rect_.bottom + margins_.bottom};
}

void ZView::SetScrollOffset(ZPoint offset) { scroll_offset_ = LimitPoint(offset); }

void ZView::MoveTo(ZPoint position) { rect_.MoveTo(LimitPoint(position)); }

void ZView::ResizeTo(int width, int height) {
    rect_ = ZRect::At(GetPosition(), {LimitLength(width), LimitLength(height)});
}

void ZView::MoveBy(int dx, int dy) {
    if (!HasFlags(kCanMove)) return;
    MoveTo({LimitCoordinate(int64_t{rect_.left} + dx), LimitCoordinate(int64_t{rect_.top} + dy)});
}

void ZView::GrowBy(int dw, int dh) {
    if (!HasFlags(kCanResize)) return;
    ZView::ResizeTo(LimitLength(int64_t{GetWidth()} + dw), LimitLength(int64_t{GetHeight()} + dh));
}

void ZView::ResizeBy(int dw, int dh) {
    const ZPoint old_size = rect_.GetSize();
    GrowBy(dw, dh);
    const ZRect rect = rect_;
    for (const ViewRef& child : CreateChildIterator()) {
        if (child) AlignChild(*child.Get(), rect, rect.GetSize() - old_size);
    }
}

void ZView::GetContentSize(int& width, int& height) const {
    width = height = 0;
    for (const ZView* child : children_) {
        ZPoint extent;
        if (!child->HasFlags(kCanClipChildren)) child->GetContentSize(extent.x, extent.y);
        width = std::max({width, child->rect_.right, child->rect_.left + extent.x});
        height = std::max({height, child->rect_.bottom, child->rect_.top + extent.y});
    }
}

void ZView::SetPaneManager(ZPaneManager* manager) {
    manager_ = manager;
    for (ZView* child : children_) child->SetPaneManager(manager);
}

int ZView::AddChild(ZView* child) {
    child->parent_ = this;
    children_.push_back(child);
    return kOk;
}

int ZView::RemoveChild(ZView* child) {
    if (std::erase(children_, child) == 0) return kErrUnspecified;
    child->parent_ = nullptr;
    child->SetPaneManager(nullptr);
    return kOk;
}

void ZView::Restack(ZView* child, bool to_top) {
    const auto place = std::find(children_.begin(), children_.end(), child);
    if (place == children_.end() || !child->HasFlags(kCanZMove)) return;
    if (child == (to_top ? children_.front() : children_.back())) return;
    children_.erase(place);
    children_.insert(to_top ? children_.begin() : children_.end(), child);
    child->Redraw();
}

int ZView::SetNamedValue(const char* name, uint32_t value) {
    if (!ZString(name).ContainsOnly(kNameCharacters)) return kErrIllegalParameter;
    if (NamedValue existing; GetNamedValue(name, existing) == kOk) return kErrAlreadyExists;
    named_values_.push_back({name, value});
    return kOk;
}

int ZView::GetNamedValue(const char* name, NamedValue& out) const {
    for (const NamedValue& entry : named_values_) {
        if (!entry.name.Equals(name)) continue;
        out = entry;
        return kOk;
    }
    return kErrNotFound;
}

int ZView::RemoveNamedValue(const char* name) {
    const auto has_name = [name](const NamedValue& entry) { return entry.name.Equals(name); };
    return std::erase_if(named_values_, has_name) > 0 ? kOk : kErrNotFound;
}

int ZView::SendEvent(const ZEventRef& event) {
    ZPaneManager* const manager = manager_;  // a handler may delete this view
    const int code = event->GetCode();
    int answer = kEventUnknown;
    if (!IsWindowEvent(code) && !IsSystemEvent(code)) {
        for (ViewRef receiver = parent_; receiver; receiver = receiver->parent_) {
            answer = receiver->HandleEvent(event.Get());
            if (!receiver || (answer != kEventUnknown && answer != kEventPassOn)) return answer;
        }
    }
    return manager ? manager->HandleEvent(event.Get()) : answer;
}

void ZView::GetAbsoluteRect(ZRect& rect) {
    const ZEventRef event = MakeEvent<SystemGetAbsoluteRect>(this, rect);
    SendEvent(event);
    rect = PayloadOf<SystemGetAbsoluteRect>(event.Get());
}

void MoveViewToFront(ZView* view) {
    view->MoveToTop();
    view->TakeFocus();
}

void MoveViewToBack(ZView* view) {
    view->Send<SystemRemoveFocus>();
    view->Send<ParentMoveToBottom>();
}

}  // namespace ZTools
