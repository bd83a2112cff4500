// A draw context that also works on its pixels directly: pixel and blend modes, gradients, shadows, blur, smooth lines
// and dithering. These operations take bitmap coordinates (no origin) and colours as they are (no gamma), and keep to
// the clip rectangle.
#pragma once

#include "gui/drawing/draw_context.h"

namespace ZTools {

// How a colour or a source pixel meets the pixel that is there. Lines and rectangles know the modes up to kBlendScreen
// (the pixel modes, where kBlendKeyColor copies); DrawBitmapEx knows them all. Other numbers draw nothing.
inline constexpr int kBlendCopy = 0;
inline constexpr int kBlendKeyColor = 1;
inline constexpr int kBlendAlpha = 2;
inline constexpr int kBlendDarken = 3;
inline constexpr int kBlendDifference = 4;
inline constexpr int kBlendLighten = 5;
inline constexpr int kBlendMultiply = 6;
inline constexpr int kBlendScreen = 7;
inline constexpr int kBlendLuminosity = 8;
inline constexpr int kBlendGrey = 9;
inline constexpr int kBlendLight = 10;
inline constexpr int kBlendSoftLight = 11;
inline constexpr int kBlendTintMidTones = 12;
inline constexpr int kBlendGamma = 13;
inline constexpr int kBlendTintAlpha = 14;
inline constexpr int kBlendColorize = 15;
inline constexpr int kBlendAdditive = 16;

inline constexpr int kGradientDiagonal = 17;
inline constexpr int kGradientHorizontal = 18;
inline constexpr int kGradientVertical = 19;

class ZExtDrawContext : public ZDrawContext {
public:
    // kBitmapDevice stands for kBitmapPixels here.
    int Create(int width, int height, int kind) override;
    int ChangeKind(int kind) override;

    void SetDitherMode(int mode) override { dither_mode_ = mode; }
    int GetDitherMode() const override { return dither_mode_; }
    // Leaves the clip rectangle set to `rect`.
    void Dither(const ZRect& rect) override;

    virtual void HLineEx(const ZPoint& start, int end_x, const ZColor& color, int mode, int alpha);
    virtual void VLineEx(const ZPoint& start, int end_y, const ZColor& color, int mode, int alpha);
    virtual void FrameRectEx(const ZRect& rect, const ZColor& color, int mode, int alpha);
    virtual void FillRectEx(const ZRect& rect, const ZColor& color, int mode, int alpha);
    // A source's mask weighs the result. A source of kind kBitmapDevice is drawn by DrawBitmap instead.
    virtual void DrawBitmapEx(IBitmap& source, const ZRect& destination, const ZPoint& source_point, int mode,
                              int alpha, const ZColor* key = nullptr);
    // Runs over the part of the rectangle that is inside the clip rectangle.
    virtual void GradientFill(const ZRect& rect, const ZColor& first, const ZColor& last, int direction);
    // A soft shadow to the right of and below the rectangle; RecessShadow also shades its inside.
    virtual void DropShadow(const ZRect& rect, int size, int strength);
    virtual void RecessShadow(const ZRect& rect, int size, int strength);
    virtual void Blur(const ZRect& rect, int radius, int passes);
    virtual void LineAA(const ZPoint& from, const ZPoint& to, const ZColor& color);

    // These two ignore the clip rectangle and do nothing outside the bitmap.
    virtual void GetPixel(int x, int y, ZColor& color);
    virtual void SetPixel(int x, int y, const ZColor& color);
    using ZDrawContext::SetPixel;

private:
    // The part of a rectangle that the pixel operations may touch; empty without a bitmap.
    platform::Rect Clipped(const platform::Rect& rect) const;
    template <typename Change>
    void ChangePixels(const platform::Rect& rect, Change change);
    void Shadow(const ZRect& rect, int size, int strength, bool recessed);

    int dither_mode_ = kDitherNone;
};

}  // namespace ZTools
