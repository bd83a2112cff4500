#include "gui/views/scroll_bar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "gui/input_codes.h"
#include "gui/views/pixel_patch.h"
#include "markup/value_parsers.h"

namespace ZTools {
namespace {

constexpr double kMinThumbLength = 3;
constexpr float kHoverBrightness = 1.25F;
constexpr ZRect kFrameMargins{-1, -1, 1, 1};

// Into 0 to `limit`; NaN counts as 0.
float Limit(float value, float limit = std::numeric_limits<float>::max()) {
    return value > 0 ? std::min(value, limit) : 0;
}

int Round(double value) { return TruncateToInt(std::floor(value + 0.5)); }

}  // namespace

const char* HScrollBar::GetDeclaration() const {
    return "interface_zpane::hscrollbar flags? align? size? pos? parameter? backcolor? handlecolor? framecolor? tip? "
           "totalsize? visiblesize? wheelunits? gradient? ()";
}

const char* VScrollBar::GetDeclaration() const {
    return "interface_zpane::vscrollbar flags? align? size? pos? parameter? backcolor? handlecolor? framecolor? tip? "
           "totalsize? visiblesize? gradient? ()";
}

int HScrollBar::OnCreate() {
    SetFlags(kDefaultViewFlags | kWantClick | kWantDrag | kWantHover | kWantWheel);
    SetMargins(kFrameMargins);
    return AllocateParameters(0, kSlotCount);
}

int HScrollBar::SetProperty(const char* name, const char* value, ZMLParser* host) {
    const std::string_view property = name;
    const ZString text = MakeTrimmedString(value);
    const auto number = static_cast<float>(ParseFloatValue(text));
    if (property == "backcolor") return ParseColorValue(text, style_.track_color);
    if (property == "handlecolor") return ParseColorValue(text, style_.handle_color);
    if (property == "framecolor") return ParseColorValue(text, frame_color_.emplace());
    if (property == "tip") {
        tip_ = value;
    } else if (property == "totalsize") {
        SetTotalSize(number);
    } else if (property == "visiblesize") {
        SetVisibleSize(number);
    } else if (property == "wheelunits") {
        style_.wheel_units = number;
    } else if (property == "gradient") {
        style_.gradient = number;
    } else {
        return ZControl::SetProperty(name, value, host);
    }
    return kOk;
}

float HScrollBar::GetMaxPosition() const { return Limit(total_size_ - visible_size_); }

void HScrollBar::SetPosition(float position) {
    position_ = Limit(position, GetMaxPosition());
    const ViewRef self(this);
    SetParameterValue(position_, kPositionSlot);
    if (!self) return;
    if (IsVertical()) {
        Send<ParentVerticalScroll>(position_);
    } else {
        Send<ParentHorizontalScroll>(position_);
    }
}

void HScrollBar::SetTotalSize(float size) { StoreSize(total_size_, kTotalSlot, size); }

void HScrollBar::SetVisibleSize(float size) { StoreSize(visible_size_, kVisibleSlot, size); }

void HScrollBar::StoreSize(float& field, Slot slot, float size) {
    field = Limit(size);
    const ViewRef self(this);
    SetParameterValue(field, slot);
    if (self && position_ > GetMaxPosition()) SetPosition(position_);
}

// Answers whether the bar is still there, since a bound parameter may have run a script.
bool HScrollBar::ScrollTo(float position) {
    const ViewRef self(this);
    Redraw();
    SetPosition(position);
    return static_cast<bool>(self);
}

bool HScrollBar::OnParameterChanged(ZParameter* parameter) {
    Redraw();
    switch (GetParameterIndex(parameter)) {
        case kTotalSlot: SetTotalSize(parameter->GetFloatValue()); break;
        case kVisibleSlot: SetVisibleSize(parameter->GetFloatValue()); break;
        case kPositionSlot: position_ = Limit(parameter->GetNormalized(), 1) * GetMaxPosition(); break;
        default: break;
    }
    return true;
}

ZPoint HScrollBar::Oriented(ZPoint point) const { return IsVertical() ? ZPoint{point.y, point.x} : point; }

ZRect HScrollBar::Oriented(const ZRect& rect) const {
    return IsVertical() ? ZRect{rect.top, rect.left, rect.bottom, rect.right} : rect;
}

bool HScrollBar::ComputeThumb(float total, float visible, float position, ZRect& thumb) const {
    const double range = double{total} - visible;
    if (!(range > 0)) return false;
    const ZRect track = Oriented(GetRect());
    const double length = std::max(track.Width() * double{visible} / total, kMinThumbLength);
    const int offset = Round((track.Width() - length) * std::min<double>(range, position) / range);
    thumb = Oriented(ZRect::At(track.TopLeft() + ZPoint{offset, 0}, {Round(length), track.Height()}));
    return true;
}

bool HScrollBar::PositionFromThumb(float total, float visible, const ZRect& thumb, float& position) const {
    const ZRect track = Oriented(GetRect());
    const double travel = static_cast<double>(track.Width()) - Oriented(thumb).Width();
    if (travel < 1) return false;
    const double travelled = static_cast<double>(Oriented(thumb).left) - track.left;
    position = static_cast<float>((total - visible) * std::clamp(travelled / travel, 0.0, 1.0));
    return true;
}

std::optional<ZRect> HScrollBar::GetThumb() const {
    ZRect thumb;
    return ComputeThumb(total_size_, visible_size_, position_, thumb) ? std::optional(thumb) : std::nullopt;
}

void HScrollBar::Draw(ZDrawContext& context) {
    const ZRect rect = GetRect();
    if (frame_color_) {
        context.SetColor(*frame_color_);
        context.Bevel({rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1}, kBevelSunken | kBevelSmallEdge);
    }
    DrawShaded(context, rect, style_.track_color);
    if (const std::optional<ZRect> thumb = GetThumb()) DrawShaded(context, *thumb, style_.handle_color);
}

// Lines along the bar that darken towards its edges, which makes it look round.
void HScrollBar::DrawShaded(ZDrawContext& context, const ZRect& rect, const ZColor& color) const {
    const ZRect band = Oriented(rect);
    ZRect drawn = Oriented(DrawableRect(context));
    drawn.Intersect(band);
    const float luminance = color.Luminance() * (hover_ ? kHoverBrightness : 1);
    for (int line = drawn.top; line < drawn.bottom; ++line) {
        const double curve = std::sin((line - band.top + 1) * std::numbers::pi / band.Height());
        ZColor shade = color;
        shade.SetLuminance(static_cast<float>(curve - 1) * style_.gradient + luminance);
        context.SetColor(shade);
        context.Line(Oriented(ZPoint{drawn.left, line}), Oriented(ZPoint{drawn.right, line}));
    }
}

bool HScrollBar::OnMouseDown(int flags, ZPoint point) {
    Send<SystemBeginEdit>(GetParameter(kTotalSlot));
    if (flags & kMouseLeft) {
        const std::optional<ZRect> thumb = GetThumb();
        drag_point_ = point + GetPosition();
        dragging_ = thumb && thumb->Contains(drag_point_);
    }
    return true;
}

bool HScrollBar::OnMouseDrag(int flags, ZPoint point) {
    if (!(flags & kMouseLeft)) return false;
    std::optional<ZRect> thumb = GetThumb();
    if (!dragging_ || !thumb) return true;
    point += GetPosition();
    thumb->Offset(point - std::exchange(drag_point_, point));
    if (float position = 0; PositionFromThumb(total_size_, visible_size_, *thumb, position)) ScrollTo(position);
    return true;
}

void HScrollBar::OnMouseUp() { Send<SystemEndEdit>(GetParameter(kTotalSlot)); }

bool HScrollBar::OnClick(int flags, ZPoint point) {
    if (!(flags & kMouseLeft)) return false;
    const std::optional<ZRect> thumb = GetThumb();
    if (!thumb) return true;
    const int place = Oriented(point + GetPosition()).x;
    float position = position_;
    if (place < Oriented(*thumb).left) position -= visible_size_;
    if (place >= Oriented(*thumb).right) position += visible_size_;
    if (position == position_) return true;

    Send<SystemBeginEdit>(GetParameter(kTotalSlot));
    if (ScrollTo(position)) Send<SystemEndEdit>(GetParameter(kTotalSlot));
    return true;
}

bool HScrollBar::OnMouseWheel(int /*flags*/, ZPoint /*point*/, float notches) {
    if (ScrollTo(position_ - style_.wheel_units * notches)) Send<SysWindowCheckMousePosition>();
    return true;
}

void HScrollBar::OnMouseEnter() {
    hover_ = true;
    Redraw();
    if (!tip_.IsEmpty()) Send<SystemShowToolTip>(tip_);
}

void HScrollBar::OnMouseLeave() {
    hover_ = false;
    Redraw();
    if (!tip_.IsEmpty()) Send<SystemHideToolTip>();
}

}  // namespace ZTools
