#include "gui/views/color_box.h"

#include <algorithm>

#include "gui/views/pixel_patch.h"
#include "markup/value_parsers.h"

namespace ZTools {
namespace {

constexpr int kShadowStrength = 128;

constexpr ZMLNamedValue kStyleNames[] = {
    {"plain", kBevelPlain},
    {"normal", kBevelNormal},
    {"raised", kBevelRaised},
    {"sunken", kBevelSunken},
    {"brighten", kBevelBrighten},
    {"darken", kBevelDarken},
    {"largeedge", kBevelLargeEdge},
    {"mediumedge", kBevelMediumEdge},
    {"smalledge", kBevelSmallEdge},
    {"outline", kBevelOutline},
    {"topleftonly", kBevelTopLeftOnly},
    {"bottomrightonly", kBevelBottomRightOnly},
    {"strongestshading", kBevelStrongestShading},
    {"strongshading", kBevelStrongShading},
    {"mediumshading", kBevelMediumShading},
    {"softshading", kBevelSoftShading},
};

}  // namespace

const char* ColorBox::GetDeclaration() const {
    return "interface_zpane::colorbox flags? align? size? pos? color? style? fill? opacity? shadowsize? "
           "( interface_zpane* )";
}

int ColorBox::SetProperty(const char* name, const char* value, ZMLParser* host) {
    const std::string_view property = name;
    const ZString text = MakeTrimmedString(value);
    if (property == "color") return ParseColorValue(text, color_);
    if (property == "style") return ParseFlagsValue(text, kStyleNames, style_);
    if (property == "fill") return ParseBoolValue(text, fill_);
    if (property == "opacity") {
        // Not times 2.55, which no double holds: 50 percent must round up to 128.
        opacity_ = std::clamp(TruncateToInt(ParseFloatValue(text) * kOpaque / 100 + 0.5), 0, kOpaque);
    } else if (property == "shadowsize") {
        shadow_size_ = std::clamp(ParseIntValue(text), 0, kMaxCoordinate);
    } else {
        return ZView::SetProperty(name, value, host);
    }
    return kOk;
}

int ColorBox::OnFinish() {
    if (shadow_size_ != 0) SetMargins({0, 0, shadow_size_, shadow_size_});
    return kOk;
}

ZRect ColorBox::GetShadowRect() const {
    return ZRect::At(GetPosition(), GetRect().GetSize() + ZPoint{shadow_size_, shadow_size_});
}

void ColorBox::Draw(ZDrawContext& context) {
    if (opacity_ == kOpaque) {
        DrawOpaque(context);
    } else {
        DrawTranslucent(context);
    }
}

void ColorBox::DrawBox(ZDrawContext& context) const {
    context.SetColor(color_);
    if (fill_) context.FillRect(GetRect());
    if (style_ != kBevelPlain) {
        context.Bevel(GetRect(), static_cast<int>(style_));
    } else if (!fill_) {
        context.FrameRect(GetRect());
    }
}

void ColorBox::DrawOpaque(ZDrawContext& target) const {
    DrawBox(target);
    if (shadow_size_ == 0) return;
    const ZRect box = GetRect();
    const ZRect outer = GetShadowRect();
    const ZRect right_strip{box.right, box.top, outer.right, box.bottom};
    const ZRect bottom_strip{box.left, box.bottom, outer.right, outer.bottom};
    for (const ZRect& strip : {right_strip, bottom_strip}) {
        PixelPatch patch(target, strip);
        patch.DropShadow(patch.ToPixels(box), shadow_size_, kShadowStrength);
        patch.CopyBack();
    }
}

void ColorBox::DrawTranslucent(ZDrawContext& target) const {
    PixelPatch background(target, GetShadowRect());
    background.RecessShadow(background.ToPixels(GetRect()), shadow_size_, kShadowStrength);

    // Box and shadow share their top left corner, and so do the two patches.
    PixelPatch box(target, GetRect());
    DrawBox(box);
    background.DrawBitmapEx(box, ZRect::At({}, box.GetSize()), {}, kBlendAlpha, opacity_);
    background.CopyBack();
}

bool ColorBox::OnMouseDown(int /*flags*/, ZPoint point) {
    drag_point_ = point;
    MoveToTop();
    Redraw(GetShadowRect());
    return true;
}

bool ColorBox::OnMouseDrag(int /*flags*/, ZPoint point) {
    const ZPoint movement = point - std::exchange(drag_point_, point);
    Redraw(GetShadowRect());
    MoveBy(movement.x, movement.y);
    Redraw(GetShadowRect());
    return true;
}

}  // namespace ZTools
