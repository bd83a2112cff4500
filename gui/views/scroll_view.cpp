#include "gui/views/scroll_view.h"

#include <algorithm>

#include "gui/drawing/draw_context.h"
#include "markup/value_parsers.h"

namespace ZTools {
namespace {

constexpr int kMinBarSize = 3;

bool IsShown(const HScrollBar* bar) { return bar && bar->IsOpen(); }

// Answers whether that changed anything.
bool ShowBar(HScrollBar* bar, bool show) {
    if (!bar || bar->IsOpen() == show) return false;
    if (show) {
        bar->Open();
    } else {
        bar->Close();
    }
    return true;
}

void Place(ZView& view, const ZRect& rect) {
    view.MoveBy(rect.left - view.GetRect().left, rect.top - view.GetRect().top);
    view.ResizeBy(rect.Width() - view.GetWidth(), rect.Height() - view.GetHeight());
}

void SetBarPosition(HScrollBar* bar, float position) {
    if (!bar) return;
    bar->SetPosition(position);
    bar->Redraw();
}

// How far to scroll along one axis to bring the span from `start` to `end` into the one that is visible. Going back, it
// shows as much again ahead of the span, where there is room for that.
int64_t DistanceToReveal(int64_t start, int64_t end, int64_t visible_start, int64_t visible_end) {
    if (start >= visible_start) return std::max<int64_t>(end - visible_end, 0);
    const int64_t room = std::max<int64_t>((visible_end - visible_start) - (end - start), 0);
    return start - visible_start - std::min(end - start, room);
}

}  // namespace

int ScrollClient::OnCreate() {
    SetFlags(kWantAutoOpen | kCanMove | kCanResize | kCanDrawChildren | kCanClipChildren);
    return kOk;
}

const char* ScrollView::GetDeclaration() const {
    return "interface_zpane::scrollview flags? align? size? pos? backcolor? scrollsize? autohide? hashscroll? "
           "hasvscroll? scrollhandlecolor? wheelunits? scrollbackcolor? border? scrollgradient? ( interface_zpane* )";
}

int ScrollView::OnCreate() {
    SetFlags(kDefaultViewFlags | kWantWheel | kWantIdle);
    client_ = AddNewChild<ScrollClient>();
    return client_->OnCreate();
}

int ScrollView::SetProperty(const char* name, const char* value, ZMLParser* host) {
    const std::string_view property = name;
    const ZString text = MakeTrimmedString(value);
    if (property == "backcolor") return ParseColorValue(text, background_.emplace());
    if (property == "scrollhandlecolor") return ParseColorValue(text, bar_style_.handle_color);
    if (property == "scrollbackcolor") return ParseColorValue(text, bar_style_.track_color);
    if (property == "autohide") return ParseBoolValue(text, autohide_);
    if (property == "hashscroll") return ParseBoolValue(text, wants_horizontal_bar_);
    if (property == "hasvscroll") return ParseBoolValue(text, wants_vertical_bar_);
    if (property == "scrollsize") {
        bar_size_ = std::clamp(ParseIntValue(text), kMinBarSize, kMaxCoordinate);
    } else if (property == "border") {
        border_ = std::clamp(ParseIntValue(text), 0, kMaxCoordinate);
    } else if (property == "wheelunits") {
        bar_style_.wheel_units = static_cast<float>(ParseFloatValue(text));
    } else if (property == "scrollgradient") {
        bar_style_.gradient = static_cast<float>(std::max(ParseFloatValue(text), 0.0));
    } else {
        return ZView::SetProperty(name, value, host);
    }
    return kOk;
}

int ScrollView::OnChildCreate(const ZMLChild& child) {
    ZMLEventChildCreate event(child, GetHost());
    return client_->HandleEvent(&event);
}

int ScrollView::OnChildDestroy(const ZMLChild& child) {
    ZMLEventChildDestroy event(child);
    return client_->HandleEvent(&event);
}

int ScrollView::OnFinish() {
    if (wants_horizontal_bar_) {
        horizontal_bar_ = AddNewChild<HScrollBar>();
        ZML_TRY(SetUpBar(*horizontal_bar_.Get(), "Click or drag to scroll horizontally"));
    }
    if (wants_vertical_bar_) {
        vertical_bar_ = AddNewChild<VScrollBar>();
        ZML_TRY(SetUpBar(*vertical_bar_.Get(), "Click or drag to scroll vertically"));
    }
    return kOk;
}

int ScrollView::SetUpBar(HScrollBar& bar, const char* tip) {
    ZML_TRY(bar.OnCreate());
    bar.SetStyle(bar_style_);
    bar.SetTip(tip);
    bar.ResizeTo(bar_size_, bar_size_);
    bar.SetFlags(bar.GetFlags() | kCanMove | kCanResize);
    if (autohide_) bar.SetFlags(bar.GetFlags() & ~kWantAutoOpen);
    if (border_ != 0 && background_) bar.SetFrameColor(*background_);
    return kOk;
}

int ScrollView::Open() {
    const int result = ZView::Open();
    Arrange();
    return result;
}

void ScrollView::ResizeTo(int width, int height) {
    ZView::ResizeTo(width, height);
    if (!IsOpen()) return;
    Arrange();
    KeepRevealed();
}

// Arrange lays out all the children; doing that twice would double the work with every nested scroll view.
void ScrollView::ResizeBy(int dw, int dh) {
    GrowBy(dw, dh);
    Arrange();
    KeepRevealed();
}

// Content that sizes itself may stretch the client along with it, so that is watched as well.
void ScrollView::OnIdle() {
    if (!client_ || (MeasureContent() == content_size_ && client_->GetRect().GetSize() == client_size_)) return;
    Arrange();
    Redraw();
}

ZPoint ScrollView::MeasureContent() const {
    ZPoint size;
    client_->GetContentSize(size.x, size.y);
    return size;
}

void ScrollView::Arrange() {
    if (!client_) return;
    Layout();
    if (autohide_) {
        ShowNeededBars();
        ShowNeededBars();  // the room that one bar has taken or given back may decide about the other
    }
    if (horizontal_bar_) horizontal_bar_->SetTotalSize(static_cast<float>(std::max(content_size_.x, client_size_.x)));
    if (vertical_bar_) vertical_bar_->SetTotalSize(static_cast<float>(std::max(content_size_.y, client_size_.y)));
}

void ScrollView::ShowNeededBars() {
    // Asked first, or two open bars would keep each other open over content that fits without them.
    const bool overflows = content_size_.x > GetWidth() - 2 * border_ || content_size_.y > GetHeight() - 2 * border_;
    const bool horizontal_changed = ShowBar(GetHorizontalBar(), overflows && client_->GetWidth() < content_size_.x);
    const bool vertical_changed = ShowBar(GetVerticalBar(), overflows && client_->GetHeight() < content_size_.y);
    if (horizontal_changed || vertical_changed) Layout();
}

void ScrollView::Layout() {
    const ZRect inner{border_, border_, GetWidth() - border_, GetHeight() - border_};
    ZRect client = inner;
    if (IsShown(GetVerticalBar())) client.right -= bar_size_ + border_;
    if (IsShown(GetHorizontalBar())) client.bottom -= bar_size_ + border_;
    Place(*client_.Get(), client);
    client_size_ = client_->GetRect().GetSize();
    content_size_ = MeasureContent();
    if (horizontal_bar_) {
        Place(*horizontal_bar_.Get(), {inner.left, inner.bottom - bar_size_, client.right, inner.bottom});
        horizontal_bar_->SetVisibleSize(static_cast<float>(client_->GetWidth()));
    }
    if (vertical_bar_) {
        Place(*vertical_bar_.Get(), {inner.right - bar_size_, inner.top, inner.right, client.bottom});
        vertical_bar_->SetVisibleSize(static_cast<float>(client_->GetHeight()));
    }
}

int ScrollView::HandleEvent(ZEvent* event) {
    switch (event->GetCode()) {
        case ParentHorizontalScroll::kCode:
            return OnScroll(*static_cast<ParentHorizontalScroll*>(event), &ZPoint::x, GetHorizontalBar());
        case ParentVerticalScroll::kCode:
            return OnScroll(*static_cast<ParentVerticalScroll*>(event), &ZPoint::y, GetVerticalBar());
        case ParentLocatorMoved::kCode: {
            const auto* moved = static_cast<ParentLocatorMoved*>(event);
            if (client_ && moved->sender) Reveal(*moved->sender, moved->payload);
            return kEventPassOn;
        }
        default: return ZView::HandleEvent(event);
    }
}

template <typename ScrollEvent>
int ScrollView::OnScroll(const ScrollEvent& event, int ZPoint::*axis, HScrollBar* bar) {
    if (!client_) return kEventUnknown;
    ZPoint offset = client_->GetScrollOffset();
    offset.*axis = TruncateToInt(event.payload);
    ScrollClientTo(offset);
    if (event.sender != bar) SetBarPosition(bar, event.payload);
    return kEventHandled;
}

void ScrollView::ScrollClientTo(ZPoint offset) {
    if (offset == client_->GetScrollOffset()) return;
    client_->SetScrollOffset(offset);
    client_->Redraw();
}

void ScrollView::Reveal(ZView& sender, ZRect place) {
    OnIdle();  // the bars must know of content that has just grown, or they would not go as far
    ZRect visible = client_->GetRect();
    sender.GetAbsoluteRect(place);
    client_->GetAbsoluteRect(visible);
    revealed_ = place.MovedBy(client_->GetScrollOffset() - visible.TopLeft());
    RevealInContent(*revealed_);
}

// A view that has become smaller still shows what was last revealed in it, such as the line being typed.
void ScrollView::KeepRevealed() {
    if (client_ && revealed_) RevealInContent(*revealed_);
}

void ScrollView::RevealInContent(ZRect place) {
    const ZPoint old_offset = client_->GetScrollOffset();
    const ZRect visible = ZRect::At(old_offset, client_->GetRect().GetSize());
    const int64_t dx = DistanceToReveal(place.left, place.right, visible.left, visible.right);
    const int64_t dy = DistanceToReveal(place.top, place.bottom, visible.top, visible.bottom);
    if (dx == 0 && dy == 0) return;

    const ZPoint offset{std::max(SaturateToInt(old_offset.x + dx), 0), std::max(SaturateToInt(old_offset.y + dy), 0)};
    ScrollClientTo(offset);
    SetBarPosition(GetHorizontalBar(), static_cast<float>(offset.x));
    SetBarPosition(GetVerticalBar(), static_cast<float>(offset.y));
}

bool ScrollView::OnMouseWheel(int flags, ZPoint point, float notches) {
    for (HScrollBar* bar : {GetVerticalBar(), GetHorizontalBar()}) {
        if (IsShown(bar)) return bar->OnMouseWheel(flags, point, notches);
    }
    return false;
}

void ScrollView::Draw(ZDrawContext& context) {
    if (!background_) return;
    context.SetColor(*background_);
    context.FillRect(GetRect());
}

}  // namespace ZTools
