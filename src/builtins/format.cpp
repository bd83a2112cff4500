/*
 * Builds text from printf-like formats for narrow and 16-bit characters. One puts a single value
 * into the first valid conversion, while Each cuts the format into one conversion per value and
 * leaves the printing to a callback. Both rely on CopyUpToConversion for the literal text.
 * ConversionReader turns a conversion into a Conversion, from which Convert chooses the way to
 * print, and Print gives snprintf a pattern rebuilt from those parts instead of the script's own
 * text.
 */
#include "builtins/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace zarvel {
namespace {

constexpr std::string_view kFlags = "-+ #0";
constexpr std::string_view kSizePrefixes = "hlLwjztI";
constexpr std::string_view kIntLetters = "diouxXp";
constexpr std::string_view kFloatLetters = "eEfFgGaA";
constexpr std::string_view kOtherLetters = "cCsSn";
// The letters that end a conversion when a format is shared out among several values.
constexpr std::string_view kClosingLetters = "cCdiouxXeEfgGnpsS";
// To printf, a negative precision passed for a star counts as none given.
constexpr int kNoPrecision = -1;
constexpr int kPointerDigits = 8;

template <class Char>
bool IsOneOf(Char c, std::string_view set) {
    // The range check comes before the narrowing cast: the 16-bit unit 0x0164 would otherwise
    // become 0x64 and pass for the letter d.
    return c > 0 && c < 0x7f && set.find(static_cast<char>(c)) != std::string_view::npos;
}

struct Conversion {
    std::string flags;
    int width = 0;
    int precision = kNoPrecision;
    bool is_short = false;
    char letter = 0;
    size_t length = 0;  // of its text, with the percent sign
};

// Reads the conversion at the start of a text that begins with a percent sign.
template <class Char>
class ConversionReader {
public:
    explicit ConversionReader(std::basic_string_view<Char> text) : text_(text) {}

    // For "%-05.2f" this gives the flags "-0", width 5, precision 2, letter f and length 7. The
    // text itself stays as it is; the caller removes the length from its format.
    std::optional<Conversion> Read() {
        Conversion conversion;
        while (const char flag = Take(kFlags)) {
            // Keeping each flag once bounds the pattern's length, however often a format repeats
            // it.
            if (conversion.flags.find(flag) == std::string::npos) conversion.flags += flag;
        }
        conversion.width = std::min(Number().value_or(0), Formatter<Char>::kMaxField);
        // A dot without digits means precision 0, as Number then returns 0; a star after it means
        // no precision.
        if (Take(".")) conversion.precision = Number().value_or(kNoPrecision);
        while (const char prefix = Take(kSizePrefixes)) {
            // The last prefix decides, so "hl" is not short. Digits after an I, as in "I64d", are
            // read and dropped.
            conversion.is_short = prefix == 'h';
            if (prefix == 'I') Number();
        }
        for (const std::string_view letters : {kIntLetters, kFloatLetters, kOtherLetters}) {
            if (!conversion.letter) conversion.letter = Take(letters);
        }
        if (!conversion.letter) return std::nullopt;
        conversion.length = position_;
        return conversion;
    }

private:
    // Returns 0 and stays in place at the end of the text or at a character outside the set.
    char Take(std::string_view set) {
        if (position_ == text_.size() || !IsOneOf(text_[position_], set)) return 0;
        return static_cast<char>(text_[position_++]);
    }

    // Nothing for a star, which asks for an argument that is never there.
    std::optional<int> Number() {
        if (Take("*")) return std::nullopt;
        int64_t number = 0;
        while (const char digit = Take("0123456789")) {
            // Stops at the largest int instead of overflowing; the product is formed in 64 bits.
            number = std::min<int64_t>(number * 10 + (digit - '0'), std::numeric_limits<int>::max());
        }
        return static_cast<int>(number);
    }

    std::basic_string_view<Char> text_;
    // Starts behind the percent sign.
    size_t position_ = 1;
};

// The pattern is put together from checked pieces alone, and `type` names the type of the number.
template <class Number>
std::string Print(const Conversion& conversion, const std::string& type, Number number, int limit) {
    // Width and precision go in as arguments: flags "-0" and type "f" give "%-0*.*f". The type
    // must match Number, or snprintf would misread its argument.
    const std::string pattern = "%" + conversion.flags + "*.*" + type;
    const int precision = std::min(conversion.precision, limit);
    const int length = std::snprintf(nullptr, 0, pattern.c_str(), conversion.width, precision, number);
    // The first call just measures. A failure, reported as a negative length, gives an empty text,
    // and one beyond the limit is cut. The second call's terminating zero lands on the string's
    // own.
    std::string text(std::clamp(length, 0, limit), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern.c_str(), conversion.width, precision, number);
    return text;
}

std::string PrintNumber(Conversion conversion, int32_t number, int limit) {
    // The float letters need a double, hence the multiplication by 1.0.
    if (IsOneOf(conversion.letter, kFloatLetters)) return Print(conversion, {conversion.letter}, number * 1.0, limit);
    if (conversion.letter == 'p') {
        // Prints a pointer as eight upper-case hex digits, so 255 becomes 000000FF.
        conversion.letter = 'X';
        conversion.precision = kPointerDigits;
    }
    return Print(conversion, std::string(conversion.is_short ? "h" : "") + conversion.letter, number, limit);
}

// The cast cuts off the fraction, so -2147483648.5 still fits. A NaN fails both comparisons.
bool FitsInt(double number) { return number > -2147483649.0 && number < 2147483648.0; }

std::string PrintNumber(Conversion conversion, double number, int limit) {
    if (IsOneOf(conversion.letter, kFloatLetters)) return Print(conversion, {conversion.letter}, number, limit);
    // Goes from the narrowest type up: 3000000000 with the letter d is too large for an int and
    // prints through "lld". From 2^63 on, and for infinities and NaN, it prints as a float without
    // decimals.
    if (FitsInt(number)) return PrintNumber(conversion, static_cast<int32_t>(number), limit);
    if (std::abs(number) < 0x1p63 && conversion.letter != 'p') {
        return Print(conversion, std::string("ll") + conversion.letter, static_cast<long long>(number), limit);
    }
    conversion.precision = 0;
    return Print(conversion, "f", number, limit);
}

template <class Char>
std::basic_string<Char> Widen(const std::string& text) {
    return {text.begin(), text.end()};
}

template <class Char>
std::basic_string<Char> Convert(const Conversion& conversion, std::basic_string_view<Char> text) {
    // Precision shortens the text for the string letters alone: "%.3s" makes "abc" of "abcdef".
    if (IsOneOf(conversion.letter, "sS") && conversion.precision != kNoPrecision) {
        text = text.substr(0, conversion.precision);
    }
    const size_t width = conversion.width;
    // The minimum keeps the unsigned subtraction from wrapping when the text is wider than the
    // field.
    const size_t gap = width - std::min(width, text.size());
    const auto has = [&](char flag) { return conversion.flags.find(flag) != std::string::npos; };
    std::basic_string<Char> field(text);
    // The minus flag wins over the zero flag. With "ab", "%05s" gives "000ab" and "%-05s" gives
    // "ab" and three spaces.
    return has('-') ? field.append(gap, ' ') : field.insert(0, gap, has('0') ? '0' : ' ');
}

template <class Char, class Number>
requires std::is_arithmetic_v<Number> std::basic_string<Char> Convert(const Conversion& conversion, Number number) {
    using View = std::basic_string_view<Char>;
    constexpr int kLimit = Formatter<Char>::kMaxField;
    if (IsOneOf(conversion.letter, "cC")) {
        // A number outside the int range counts as 0, and 0 gives an empty text, which is still
        // padded to the width.
        const auto character = static_cast<Char>(FitsInt(number) ? static_cast<int32_t>(number) : 0);
        return Convert<Char>(conversion, View(&character, character != 0 ? 1 : 0));
    }
    if (IsOneOf(conversion.letter, "sS")) {
        // The number becomes text with up to 15 significant digits first; width and precision then
        // apply to that text, so 3.14159 with "%.3s" gives "3.1".
        const Conversion plain = {.flags = "", .precision = 15, .letter = 'g'};
        return Convert<Char>(conversion, View(Widen<Char>(PrintNumber(plain, number, kLimit))));
    }
    return Widen<Char>(PrintNumber(conversion, number, kLimit));
}

// Moves the text before the next conversion from `format` to `result`; false when the format is used up.
template <class Char>
bool CopyUpToConversion(std::basic_string_view<Char>& format, std::basic_string<Char>& result) {
    // From "100%% of %d" this moves "100% of " to the result and leaves "%d". A lone percent sign
    // at the end also returns true, so callers must cope with it.
    for (;;) {
        const size_t literal = std::min(format.find('%'), format.size());
        result += format.substr(0, literal);
        format.remove_prefix(literal);
        if (format.size() < 2 || format[1] != '%') return !format.empty();
        result += '%';
        format.remove_prefix(2);
    }
}

}  // namespace

template <class Char>
auto Formatter<Char>::One(View format, const Argument& value) -> Text {
    Text result;
    bool used = false;
    while (CopyUpToConversion(format, result)) {
        // Once the value is used, later conversions stay literal: 7 in "%d %d" gives "7 %d".
        // Removing just the percent sign lets the next turn copy the rest as text.
        const std::optional<Conversion> conversion = used ? std::nullopt : ConversionReader<Char>(format).Read();
        if (!conversion) {
            result += '%';
            format.remove_prefix(1);
            continue;
        }
        // The letter n prints nothing and never reaches snprintf, yet it uses up the value.
        if (conversion->letter != 'n') {
            result += std::visit([&](auto plain) { return Convert<Char>(*conversion, plain); }, value);
        }
        used = true;
        format.remove_prefix(conversion->length);
    }
    return result;
}

template <class Char>
auto Formatter<Char>::Each(View format, size_t count, const std::function<Text(View, size_t)>& convert) -> Text {
    Text result;
    for (size_t index = 0; index < count && CopyUpToConversion(format, result); ++index) {
        const auto letter =
            std::find_if(format.begin(), format.end(), [](Char c) { return IsOneOf(c, kClosingLetters); });
        // Without a closing letter the count exceeds the text by one; substr cuts it to fit, and
        // the callback gets all that is left.
        const View conversion = format.substr(0, letter - format.begin() + 1);
        result += convert(conversion, index);
        format.remove_prefix(conversion.size());
    }
    // With one value, "%d, %s!" passes "%d" to the callback and adds ", %s!" unchanged.
    return result += format;
}

// The member templates are defined in this source file, so users of the header link against these
// two instantiations.
template struct Formatter<char>;
template struct Formatter<char16_t>;

}  // namespace zarvel
