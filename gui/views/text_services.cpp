#include "gui/views/text_services.h"

#include "gui/drawing/draw_context.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"

namespace ZTools {

void TextExtent(std::string_view text, int font_style, ZPoint& size) {
    ZDrawContext context;
    ZRect extent;
    if (context.Create(1, 1, kBitmapDevice) == kOk) {
        context.SetFont(font_style);
        context.TextExtent(text, static_cast<int>(text.size()), extent);
    }
    size = extent.GetSize();
}

void CopyTextToClipboard(std::string_view text) { platform::SetClipboardText(platform::WesternToUtf8(text)); }

void PasteTextFromClipboard(ZString& text) {
    const std::string held = platform::ClipboardText();
    if (!held.empty()) text = platform::Utf8ToWestern(held);
}

}  // namespace ZTools
