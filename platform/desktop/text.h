// Small text conversions that the desktop layer needs in several places.
#pragma once

#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace platform {

// Takes the first character off a text that is not empty.
inline char32_t TakeCharacter(std::u16string_view& text) {
    const char32_t first = text.front();
    text.remove_prefix(1);
    const bool is_pair = (first & 0xFC00) == 0xD800 && !text.empty() && (text.front() & 0xFC00) == 0xDC00;
    if (!is_pair) return first;
    const char32_t second = text.front();
    text.remove_prefix(1);
    return 0x10000 + ((first & 0x3FF) << 10 | (second & 0x3FF));
}

// Reads the bytes as UTF-8 when that is what they are, and otherwise in the code page of typed text.
inline std::u16string GuessText(std::string_view bytes) {
    std::u16string text = DecodeText(bytes, kCodePageUtf8).value_or(u"");
    if (text.find(u'\uFFFD') == std::u16string::npos) return text;
    return DecodeText(bytes, kCodePageWestern).value_or(text);
}

}  // namespace platform
