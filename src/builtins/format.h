// The formatter behind string.format and its wide twin: printf's notation, safe for any format a script can write.
//
// A conversion that does not fit its value does the sensible thing: a number is converted or shown as text, a text is
// shown as it is. %n yields nothing, '*' and size prefixes other than 'h' are skipped, and whatever is no conversion,
// or has no value left, is copied.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace zarvel {

// Char is char or char16_t.
template <class Char>
struct Formatter {
    using Text = std::basic_string<Char>;
    using View = std::basic_string_view<Char>;
    using Argument = std::variant<int32_t, double, View>;

    // Bounds widths and the text of a number. A text is never cut, except by its precision.
    static constexpr int kMaxField = sizeof(Char) == 1 ? 4095 : 32767;

    // The format with its first conversion applied to the value.
    static Text One(View format, const Argument& value);

    // The format with each of its first `count` conversions replaced by what `convert` makes of it. Behind the last of
    // them the format is copied as it stands, doubled percent signs too.
    static Text Each(View format, size_t count, const std::function<Text(View conversion, size_t index)>& convert);
};

extern template struct Formatter<char>;
extern template struct Formatter<char16_t>;

}  // namespace zarvel
