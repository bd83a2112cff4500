// Bevelled edges: rings of lighter and darker shades of the current colour.

#include "gui/drawing/conversions.h"
#include "gui/drawing/draw_context.h"

namespace ZTools {
namespace {

// Without one of these bits Bevel draws no rings, whatever the edge and shading flags say.
constexpr int kAnyRelief = kBevelRaised | kBevelSunken | kBevelBrighten | kBevelDarken;

// The large edge wins when both edge flags are set.
int RingCount(int flags) { return flags & kBevelLargeEdge ? 3 : flags & kBevelMediumEdge ? 2 : 1; }

// How far the outermost ring's luminance lies above and below that of the base colour, as a part of it.
float Contrast(int flags) {
    // The strongest flag that is set wins; without one the contrast lies between medium and
    // strongest.
    if (flags & kBevelStrongestShading) return 0.5f;
    if (flags & kBevelMediumShading) return 0.25f;
    if (flags & kBevelSoftShading) return 0.125f;
    return 0.375f;
}

struct RingColors {
    ZColor base;
    ZColor top_left;
    ZColor bottom_right;
};

// Raised is tested first, then sunken, then brighten; whatever is left darkens. With a contrast of
// 0.25, a luminance of 0.4 gives 0.5 for the light shade and 0.3 for the dark one.
RingColors Shade(const ZColor& base, int flags, float contrast) {
    ZColor light = base;
    light.SetLuminance((1 + contrast) * base.Luminance());
    ZColor dark = base;
    dark.SetLuminance((1 - contrast) * base.Luminance());
    if (flags & kBevelRaised) return {base, light, dark};
    if (flags & kBevelSunken) return {base, dark, light};
    return flags & kBevelBrighten ? RingColors{base, light, light} : RingColors{base, dark, dark};
}

// Draws along the inside of a rectangle that is not empty, and answers what is left of it.
ZRect DrawRing(ZDrawContext& context, const ZRect& rect, int flags, const RingColors& colors) {
    const int left = rect.left;
    const int top = rect.top;
    // The right and bottom of a rectangle lie outside it, so the last column and row are one less.
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    if (flags & kBevelTopLeftOnly) {
        context.SetColor(colors.top_left);
        context.Line({left, bottom}, {left, top});
        context.LineTo({rect.right, top});
        // Only the sides that were drawn on move inwards.
        return {left + 1, top + 1, rect.right, rect.bottom};
    }
    if (flags & kBevelBottomRightOnly) {
        context.SetColor(colors.bottom_right);
        context.Line({right, top}, {right, bottom});
        // The line ends one pixel beyond the left edge; the subtraction is done in 64 bits because
        // `left` may be the smallest int.
        context.LineTo({SaturateToInt(int64_t{left} - 1), bottom});
        return {left, top, right, bottom};
    }
    context.SetColor(colors.top_left);
    context.Line({left, bottom}, {left, top});
    context.LineTo({right, top});
    context.SetColor(colors.bottom_right);
    context.LineTo({right, bottom});
    context.LineTo({left, bottom});
    // The two corners where light meets dark take the base colour. Brighten and darken have one
    // shade all round and need no such joint.
    if (flags & (kBevelRaised | kBevelSunken)) {
        context.SetColor(colors.base);
        context.SetPixel({right, top});
        context.SetPixel({left, bottom});
    }
    return {left + 1, top + 1, right, bottom};
}

}  // namespace

void ZDrawContext::Bevel(const ZRect& rect, int flags) {
    if (rect.IsEmpty()) return;
    // The rings change the context's colour, so it is kept here and set again at the end.
    const ZColor base = GetColor();
    ZRect rest = rect;
    if (flags & kBevelOutline) {
        SetColor(ZColor());
        FrameRect(rect);
        rest = FromPlatform(ToPlatform(rect).Inset(1));
    }
    const int rings = flags & kAnyRelief ? RingCount(flags) : 0;
    // DrawRing needs a rectangle that is not empty, so a small one gets fewer rings.
    for (int ring = 0; ring < rings && !rest.IsEmpty(); ++ring) {
        // The contrast fades inwards: three rings at 0.375 get 0.375, 0.25 and 0.125. Each is
        // shaded from the base colour, not from the ring before.
        const float contrast = Contrast(flags) * static_cast<float>(rings - ring) / static_cast<float>(rings);
        rest = DrawRing(*this, rest, flags, Shade(base, flags, contrast));
    }
    SetColor(base);
}

void ZDrawContext::FillBevel(const ZRect& rect, int flags) {
    // Filling comes first, as it would otherwise cover the rings.
    FillRect(rect);
    Bevel(rect, flags);
}

}  // namespace ZTools
