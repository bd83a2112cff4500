// The patterns that scripts write: the expressions and templates of UrlGenerator, and the formats of string.format and
// wstring.Format. The input holds, between NUL bytes, an expression, a template, a format and a text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "builtins/format.h"
#include "natives/network/url_generator.h"

namespace {

constexpr size_t kMaxTexts = 1 << 16;

std::vector<std::string_view> Split(std::string_view input, size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count && input.find('\0') != std::string_view::npos) {
        parts.push_back(input.substr(0, input.find('\0')));
        input.remove_prefix(parts.back().size() + 1);
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

template <class Char>
void Format(std::basic_string_view<Char> format, std::basic_string_view<Char> text) {
    using Formatter = zarvel::Formatter<Char>;
    for (const typename Formatter::Argument& value :
         {typename Formatter::Argument(int32_t{-42}), typename Formatter::Argument(int32_t{INT32_MIN}),
          typename Formatter::Argument(1e300), typename Formatter::Argument(-0.5),
          typename Formatter::Argument(text)}) {
        Formatter::One(format, value);
    }
    Formatter::Each(format, 3, [&](std::basic_string_view<Char> conversion, size_t index) {
        return Formatter::One(conversion, index == 0 ? typename Formatter::Argument(text)
                                                     : typename Formatter::Argument(static_cast<int32_t>(index)));
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (4 << 10)) return -1;
    const std::vector<std::string_view> parts = Split({reinterpret_cast<const char*>(data), size}, 4);

    // Millions of long texts are within the generator's limits, and take the sanitizers minutes; the count alone is
    // quick to make.
    natives::CURLGenerator generator;
    if (generator.Parse(parts[0])) {
        const auto count = generator.Generate("");
        if (count && count->size() <= kMaxTexts) generator.Generate(parts[1]);
    }

    Format<char>(parts[2], parts[3]);
    const std::u16string wide_format(parts[2].begin(), parts[2].end()), wide_text(parts[3].begin(), parts[3].end());
    Format<char16_t>(wide_format, wide_text);
    return 0;
}
