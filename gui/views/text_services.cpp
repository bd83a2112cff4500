#include "gui/views/text_services.h"

#include "gui/drawing/draw_context.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"

namespace ZTools {
namespace {

ZString Recode(std::string_view text, int from, int to) {
    ZWideString wide;
    wide.ConvertFrom(text, from);
    ZString result;
    result.ConvertFrom(wide, to);
    return result;
}

}  // namespace

void TextExtent(std::string_view text, int font_style, ZPoint& size) {
    ZDrawContext context;
    ZRect extent;
    if (context.Create(1, 1, kBitmapDevice) == kOk) {
        context.SetFont(font_style);
        context.TextExtent(text, static_cast<int>(text.size()), extent);
    }
    size = extent.GetSize();
}

void CopyTextToClipboard(std::string_view text) {
    platform::SetClipboardText(Recode(text, platform::kCodePageWestern, platform::kCodePageUtf8));
}

void PasteTextFromClipboard(ZString& text) {
    const std::string held = platform::ClipboardText();
    if (!held.empty()) text = Recode(held, platform::kCodePageUtf8, platform::kCodePageWestern);
}

}  // namespace ZTools
