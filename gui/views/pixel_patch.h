// A working copy of a piece of a draw context, for the pixel operations that only an extended context has.
#pragma once

#include "gui/drawing/ext_draw_context.h"

namespace ZTools {

// It holds just the part that the target's clip rectangle lets through, however large the piece asked for. Its origin
// is set so that the plain drawing operations take the same coordinates as the target's.
class PixelPatch : public ZExtDrawContext {
public:
    PixelPatch(ZDrawContext& target, const ZRect& piece);

    // From the target's coordinates to those of the pixel operations.
    ZRect ToPixels(const ZRect& rect) const;

    void CopyBack();

private:
    ZDrawContext& target_;
    ZRect piece_;
};

// The part of the context that can be drawn on, in the coordinates of its drawing operations.
ZRect DrawableRect(const ZDrawContext& context);

}  // namespace ZTools
