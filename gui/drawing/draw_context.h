// The surface that views draw on: a bitmap with colours, an origin, a clip rectangle, a font and text settings. The
// settings survive every new bitmap. Drawing on a context without a bitmap does nothing.
#pragma once

#include <string_view>

#include "gui/drawing/bitmap.h"
#include "gui/drawing/font_styles.h"

namespace ZTools {

class ZIcon;
class ZWindowObject;

// Background modes of text.
inline constexpr int kBkOpaque = 0;
inline constexpr int kBkTransparent = 1;

// Text flags.
inline constexpr int kTextLeft = 0x01;
inline constexpr int kTextCenter = 0x02;
inline constexpr int kTextRight = 0x04;
inline constexpr int kTextTop = 0x08;
inline constexpr int kTextVCenter = 0x10;
inline constexpr int kTextBottom = 0x20;
inline constexpr int kTextSingleLine = 0x40;
inline constexpr int kTextWordBreak = 0x80;

// Bevel flags.
inline constexpr int kBevelPlain = 0;
inline constexpr int kBevelRaised = 0x01;
inline constexpr int kBevelSunken = 0x02;
inline constexpr int kBevelBrighten = 0x04;
inline constexpr int kBevelDarken = 0x08;
inline constexpr int kBevelLargeEdge = 0x10;
inline constexpr int kBevelMediumEdge = 0x20;
inline constexpr int kBevelSmallEdge = 0x40;
inline constexpr int kBevelOutline = 0x80;
inline constexpr int kBevelTopLeftOnly = 0x100;
inline constexpr int kBevelBottomRightOnly = 0x200;
inline constexpr int kBevelStrongestShading = 0x400;
inline constexpr int kBevelStrongShading = 0x800;
inline constexpr int kBevelMediumShading = 0x1000;
inline constexpr int kBevelSoftShading = 0x2000;
inline constexpr int kBevelNormal = kBevelRaised | kBevelSmallEdge;

// Dither modes: the screen format that the pixels are reduced to.
inline constexpr int kDitherNone = 0;
inline constexpr int kDither555 = 1;
inline constexpr int kDither565 = 2;

// Positions and rectangles are relative to the origin, except for the clip rectangle.
class ZDrawContext : public ZBitmap {
public:
    // Fills the whole bitmap, without gamma, and lifts the clipping until the next SetClipRect.
    void Fill(const ZColor& color) override;
    // The origin is added to the source point.
    void BlitTo(IBitmap& target, const ZRect& destination, const ZPoint& source) override;

    // A new bitmap of the same kind, at least 1 x 1; the content is lost. -1 when the size is unchanged.
    virtual int Resize(int width, int height);
    // Gives the other context this clip rectangle, as seen from the point `offset` of this one.
    virtual void TransferClip(ZDrawContext& other, const ZPoint& offset) const;

    virtual void SetColor(const ZColor& color);
    virtual void SetBackColor(const ZColor& color);
    virtual void SetOrigin(const ZPoint& origin) { origin_ = origin; }
    virtual void SetTextColor(const ZColor& color);
    virtual void SetBkMode(int mode);
    virtual void SetTextFlags(int flags) { text_flags_ = flags; }
    // A number that is no style leaves the font as it is.
    virtual void SetFont(int style);
    // Applies to the colours set from now on.
    virtual void SetGamma(float gamma) { gamma_ = gamma; }
    virtual void SetClipRect(const ZRect& rect);
    virtual void SetDitherMode(int /*mode*/) {}

    virtual const ZColor& GetColor() const { return color_; }
    virtual const ZColor& GetBackColor() const { return back_color_; }
    virtual const ZPoint& GetOrigin() const { return origin_; }
    virtual const ZColor& GetTextColor() const { return text_color_; }
    virtual int GetBkMode() const { return bk_mode_; }
    virtual int GetTextFlags() const { return text_flags_; }
    virtual int GetFont() const { return font_style_; }
    virtual float GetGamma() const { return gamma_; }
    virtual const ZRect& GetClipRect() const { return clip_; }
    virtual int GetDitherMode() const { return kDitherNone; }

    virtual void FrameRect(const ZRect& rect);
    virtual void FillRect(const ZRect& rect);
    virtual void SetPixel(const ZPoint& point);
    // The end point of a line is not drawn.
    virtual void Line(const ZPoint& from, const ZPoint& to);
    virtual void MoveTo(const ZPoint& point);
    virtual void LineTo(const ZPoint& point);
    virtual void Ellipse(const ZRect& rect);
    virtual void FillEllipse(const ZRect& rect);

    // Placed by the text flags and `extra`. DrawText takes UTF-8.
    virtual void DrawTextW(const ZRect& rect, std::u16string_view text, platform::TextFormat extra = 0);
    virtual void DrawText(const ZRect& rect, std::string_view text, platform::TextFormat extra = 0);
    // The source's own origin, if it has one, is not added to its point.
    virtual void DrawBitmap(IBitmap& source, const ZRect& destination, const ZPoint& source_point);
    virtual void DrawImageCell(const ZIcon& icon, const ZPoint& position, int state);
    // One line from its top-left corner, whatever the text flags say.
    virtual void ExtTextOutW(const ZPoint& point, const ZRect& clip, std::u16string_view text);
    // The size of the first `count` characters as {0, 0, width, height}. TextExtent takes code page 1252.
    virtual void TextExtentW(std::u16string_view text, int count, ZRect& extent);
    virtual void TextExtent(std::string_view text, int count, ZRect& extent);

    // Edges shaded from the current colour.
    virtual void Bevel(const ZRect& rect, int flags);
    virtual void FillBevel(const ZRect& rect, int flags);
    virtual void ShadowText(const ZRect& rect, std::string_view text, const ZColor& shadow);
    virtual void Dither(const ZRect& /*rect*/) {}
    // Copies the screen under the rectangle of a window's client area (the main window's when null).
    virtual void GrabScreen(const ZRect& rect, bool hide_window, const ZWindowObject* window);

protected:
    void OnPixelsReplaced() override;

private:
    platform::Pixel Realize(ZColor color) const;
    platform::Point ToBitmap(const ZPoint& point) const;
    platform::Rect ToBitmap(const ZRect& rect) const;
    platform::TextColors TextColors() const;

    ZColor color_{};
    ZColor back_color_{};
    ZPoint origin_{};
    ZColor text_color_{};
    int bk_mode_ = kBkOpaque;
    int text_flags_ = kTextLeft | kTextTop | kTextSingleLine;
    int font_style_ = kFontNormalStandard;
    float gamma_ = 1.0f;
    ZRect clip_{};

    // The settings as they are drawn with.
    platform::Pixel pen_ = 0;
    platform::Pixel back_pen_ = 0;
    platform::Pixel text_pen_ = 0;
    bool opaque_text_ = true;
    const FontStyle* font_ = FindFontStyle(kFontNormalStandard);
    platform::Point pen_position_;
};

}  // namespace ZTools
