// How a view follows when its parent is resized.
#pragma once

#include "gui/views/view.h"

namespace ZTools {

// Reads the name of an align mode; answers 0 or kZMLIllegalValue.
int ParseAlignValue(const ZString& text, Align& align);

// Moves and resizes the child by its align mode, after its parent has grown by `growth` to the rectangle `parent`.
void AlignChild(ZView& child, const ZRect& parent, ZPoint growth);

}  // namespace ZTools
