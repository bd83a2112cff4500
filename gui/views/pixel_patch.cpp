#include "gui/views/pixel_patch.h"

#include "foundation/error.h"

namespace ZTools {

PixelPatch::PixelPatch(ZDrawContext& target, const ZRect& piece) : target_(target), piece_(piece) {
    if (!piece_.Intersect(DrawableRect(target))) return;
    if (ZExtDrawContext::Create(piece_.Width(), piece_.Height(), kBitmapPixels) != kOk) return;
    ZDrawContext::SetOrigin(-piece_.TopLeft());
    target.BlitTo(*this, ToPixels(piece_), piece_.TopLeft());
}

ZRect PixelPatch::ToPixels(const ZRect& rect) const { return rect.MovedBy(-piece_.TopLeft()); }

void PixelPatch::CopyBack() { target_.DrawBitmap(*this, piece_, {}); }

ZRect DrawableRect(const ZDrawContext& context) { return context.GetClipRect().MovedBy(-context.GetOrigin()); }

}  // namespace ZTools
