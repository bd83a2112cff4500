// What controls need for their texts, which are in code page 1252.
#pragma once

#include <string_view>

#include "foundation/geometry.h"
#include "foundation/string.h"

namespace ZTools {

// The size of one line in one of the font styles; 0, 0 when it cannot be measured.
void TextExtent(std::string_view text, int font_style, ZPoint& size);

void CopyTextToClipboard(std::string_view text);

// Leaves `text` alone when the clipboard holds none. Characters that the code page lacks arrive as '?'.
void PasteTextFromClipboard(ZString& text);

}  // namespace ZTools
