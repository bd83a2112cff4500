#include "gui/drawing/draw_context.h"

#include "gui/drawing/conversions.h"
#include "gui/drawing/ext_draw_context.h"
#include "gui/drawing/icon.h"
#include "gui/windows/app_object.h"
#include "platform/code_page.h"
#include "platform/screen.h"

namespace ZTools {
namespace {

platform::TextFormat FormatOf(int text_flags) {
    platform::TextFormat format = 0;
    if (text_flags & kTextCenter) format |= platform::kAlignCenter;
    if (text_flags & kTextRight) format |= platform::kAlignRight;
    if (text_flags & kTextVCenter) format |= platform::kAlignMiddle | platform::kSingleLine;
    if (text_flags & kTextBottom) format |= platform::kAlignBottom;
    if (text_flags & kTextSingleLine) format |= platform::kSingleLine;
    if (text_flags & kTextWordBreak) format |= platform::kWrapWords;
    return format;
}

std::u16string Decoded(std::string_view text, int code_page) {
    return platform::DecodeText(text, code_page).value_or(u"");
}

bool IsHoverState(int state) {
    return state == kIconHover || state == kIconHoverPressed || state == kIconHoverSelected;
}

}  // namespace

void ZDrawContext::OnPixelsReplaced() {
    pen_position_ = {};
    SetColor(color_);
    SetBackColor(back_color_);
    SetTextColor(text_color_);
    SetClipRect(ZRect::At({}, GetSize()));
}

void ZDrawContext::Fill(const ZColor& color) {
    if (ZDeviceContext* dc = Device()) dc->SetClip(dc->Target().Bounds());
    ZBitmap::Fill(color);
}

void ZDrawContext::BlitTo(IBitmap& target, const ZRect& destination, const ZPoint& source) {
    ZBitmap::BlitTo(target, destination, FromPlatform(ToBitmap(source)));
}

int ZDrawContext::Resize(int width, int height) {
    const ZPoint size{std::max(width, 1), std::max(height, 1)};
    return size == GetSize() ? kErrUnspecified : Create(size.x, size.y, GetKind());
}

void ZDrawContext::TransferClip(ZDrawContext& other, const ZPoint& offset) const {
    other.SetClipRect(FromPlatform(ToPlatform(clip_).MovedBy(platform::Point() - ToBitmap(offset))));
}

void ZDrawContext::SetColor(const ZColor& color) {
    color_ = color;
    pen_ = Realize(color);
}

void ZDrawContext::SetBackColor(const ZColor& color) {
    back_color_ = color;
    back_pen_ = Realize(color);
}

void ZDrawContext::SetTextColor(const ZColor& color) {
    text_color_ = color;
    text_pen_ = Realize(color);
}

void ZDrawContext::SetBkMode(int mode) {
    bk_mode_ = mode;
    if (mode == kBkOpaque || mode == kBkTransparent) opaque_text_ = mode == kBkOpaque;
}

void ZDrawContext::SetFont(int style) {
    font_style_ = style;
    if (const FontStyle* font = FindFontStyle(style)) font_ = font;
}

void ZDrawContext::SetClipRect(const ZRect& rect) {
    clip_ = rect;
    clip_.Intersect(ZRect::At({}, GetSize()));
    if (ZDeviceContext* dc = Device()) dc->SetClip(ToPlatform(clip_));
}

void ZDrawContext::FrameRect(const ZRect& rect) {
    const ZDeviceContext* dc = Device();
    const platform::Rect r = ToBitmap(rect);
    if (!dc || r.IsEmpty()) return;
    dc->Fill({r.left, r.top, r.right, r.top + 1}, pen_);
    dc->Fill({r.left, r.bottom - 1, r.right, r.bottom}, pen_);
    dc->Fill({r.left, r.top, r.left + 1, r.bottom}, pen_);
    dc->Fill({r.right - 1, r.top, r.right, r.bottom}, pen_);
    pen_position_ = {r.left, r.bottom - 1};
}

void ZDrawContext::FillRect(const ZRect& rect) {
    if (const ZDeviceContext* dc = Device()) dc->Fill(ToBitmap(rect), pen_);
}

void ZDrawContext::SetPixel(const ZPoint& point) { FillRect(ZRect::At(point, {1, 1})); }

void ZDrawContext::Line(const ZPoint& from, const ZPoint& to) {
    MoveTo(from);
    LineTo(to);
}

void ZDrawContext::MoveTo(const ZPoint& point) { pen_position_ = ToBitmap(point); }

void ZDrawContext::LineTo(const ZPoint& point) {
    if (const ZDeviceContext* dc = Device()) dc->Line(pen_position_, ToBitmap(point), pen_);
    MoveTo(point);
}

void ZDrawContext::Ellipse(const ZRect& rect) {
    if (const ZDeviceContext* dc = Device()) dc->Ellipse(ToBitmap(rect), pen_, /*filled=*/false);
}

void ZDrawContext::FillEllipse(const ZRect& rect) {
    if (const ZDeviceContext* dc = Device()) dc->Ellipse(ToBitmap(rect), pen_, /*filled=*/true);
}

void ZDrawContext::DrawTextW(const ZRect& rect, std::u16string_view text, platform::TextFormat extra) {
    const ZDeviceContext* dc = Device();
    if (dc) font_->Load().DrawInBox(*dc, ToBitmap(rect), text, FormatOf(text_flags_) | extra, TextColors());
}

void ZDrawContext::DrawText(const ZRect& rect, std::string_view text, platform::TextFormat extra) {
    DrawTextW(rect, Decoded(text, platform::kCodePageUtf8), extra);
}

void ZDrawContext::DrawBitmap(IBitmap& source, const ZRect& destination, const ZPoint& source_point) {
    const ZDeviceContext* dc = Device();
    const ScopedDC from(source);
    if (dc && from) dc->Copy(ToBitmap(destination), from->Target(), ToPlatform(source_point));
}

void ZDrawContext::DrawImageCell(const ZIcon& icon, const ZPoint& position, int state) {
    IBitmap* bitmap = icon.GetBitmap();
    ZPoint offset;
    if (!bitmap || icon.GetStateOffset(state, offset) != kOk) return;
    const ZRect destination = ZRect::At(position, icon.GetSize());
    if (bitmap->GetKind() == kBitmapDevice) return DrawBitmap(*bitmap, destination, offset);

    // This context may not be one that can blend, so the cell is put together in one that can.
    const ZRect all = ZRect::At({}, icon.GetSize());
    ZExtDrawContext cell;
    if (cell.Create(all.right, all.bottom, kBitmapPixels) != kOk) return;
    BlitTo(cell, all, position);
    TransferClip(cell, position);
    const int gamma = IsHoverState(state) ? icon.GetHoverGamma() : kNeutralGamma;
    cell.DrawBitmapEx(*bitmap, all, offset, gamma == kNeutralGamma ? kBlendCopy : kBlendGamma, gamma);
    DrawBitmap(cell, destination, {});
}

void ZDrawContext::ExtTextOutW(const ZPoint& point, const ZRect& clip, std::u16string_view text) {
    if (!Device()) return;
    ZDeviceContext clipped = *Device();
    clipped.SetClip(ToBitmap(clip).Intersection(clipped.Clip()));
    font_->Load().Draw(clipped, ToBitmap(point), text, TextColors());
}

void ZDrawContext::TextExtentW(std::u16string_view text, int count, ZRect& extent) {
    extent = {};
    if (Device() && count > 0) extent = ZRect::At({}, FromPlatform(font_->Load().Measure(text.substr(0, count))));
}

void ZDrawContext::TextExtent(std::string_view text, int count, ZRect& extent) {
    TextExtentW(Decoded(text, platform::kCodePageWestern), count, extent);
}

void ZDrawContext::ShadowText(const ZRect& rect, std::string_view text, const ZColor& shadow) {
    const ZColor text_color = GetTextColor();
    SetTextColor(shadow);
    DrawText(FromPlatform(ToPlatform(rect).MovedBy({1, 1})), text);

    const int bk_mode = GetBkMode();
    SetBkMode(kBkTransparent);
    SetTextColor(text_color);
    DrawText(rect, text);
    SetBkMode(bk_mode);
}

void ZDrawContext::GrabScreen(const ZRect& rect, bool hide_window, const ZWindowObject* window) {
    const platform::Rect area = ToBitmap(rect);
    if (!Device() || area.IsEmpty()) return;
    const platform::Window reference = window ? window->GetWindow() : ZAppObject::GetMainWindow();
    const std::optional<platform::Canvas> screen =
        platform::GrabScreen(area.MovedBy(reference.ClientToScreen({})), hide_window ? reference : platform::Window());
    if (screen) Device()->Copy(area, *screen, {});
}

platform::Pixel ZDrawContext::Realize(ZColor color) const {
    if (gamma_ != 1.0f) color.ApplyGamma(gamma_);
    return ToPixel(color);
}

platform::Point ZDrawContext::ToBitmap(const ZPoint& point) const { return ToPlatform(point) + ToPlatform(origin_); }

platform::Rect ZDrawContext::ToBitmap(const ZRect& rect) const { return ToPlatform(rect).MovedBy(ToPlatform(origin_)); }

platform::TextColors ZDrawContext::TextColors() const {
    return {text_pen_, opaque_text_ ? std::optional(back_pen_) : std::nullopt};
}

}  // namespace ZTools
