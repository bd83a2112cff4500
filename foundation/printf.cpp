#include "foundation/printf.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "foundation/string.h"

namespace ZTools {
namespace {

// The C library's wide characters are not UTF-16, so a wide format is taken apart here. Numbers are left to printf.
class WidePrinter {
public:
    WidePrinter(std::u16string_view format, va_list arguments) : rest_(format) { va_copy(arguments_, arguments); }
    ~WidePrinter() { va_end(arguments_); }

    std::optional<std::u16string> Print() {
        while (!rest_.empty()) {
            if (!Accept(u'%')) {
                text_ += Take();
            } else if (!PrintConversion(TakeConversion())) {
                return std::nullopt;
            }
        }
        return std::move(text_);
    }

private:
    static constexpr int kNoPrecision = -1;

    struct Conversion {
        std::string flags;
        int width = 0;
        int precision = kNoPrecision;
        std::string size;
        char16_t letter = 0;
    };

    char16_t Take() {
        if (rest_.empty()) return 0;
        const char16_t first = rest_.front();
        rest_.remove_prefix(1);
        return first;
    }

    bool Accept(char16_t wanted) { return rest_.starts_with(wanted) && Take(); }

    std::string TakeRun(std::u16string_view set) {
        std::string run;
        while (!rest_.empty() && set.find(rest_.front()) != set.npos) run += static_cast<char>(Take());
        return run;
    }

    int TakeNumber() {
        if (Accept(u'*')) return std::clamp(va_arg(arguments_, int), -kMaxStringLength, kMaxStringLength);
        int64_t number = 0;
        for (char digit : TakeRun(u"0123456789")) {
            number = std::min<int64_t>(number * 10 + digit - '0', kMaxStringLength);
        }
        return static_cast<int>(number);
    }

    Conversion TakeConversion() {
        Conversion conversion;
        conversion.flags = TakeRun(u"-+ #0");
        conversion.width = TakeNumber();
        if (conversion.width < 0) conversion.flags += '-';
        conversion.width = std::abs(conversion.width);
        if (Accept(u'.')) conversion.precision = std::max(TakeNumber(), kNoPrecision);
        conversion.size = TakeRun(u"hlLzjt");
        conversion.letter = Take();
        return conversion;
    }

    bool PrintConversion(const Conversion& conversion) {
        const auto is_one_of = [&](std::u16string_view set) { return set.find(conversion.letter) != set.npos; };
        if (is_one_of(u"%")) return PrintPadded(Conversion(), u"%");
        if (is_one_of(u"cC")) return PrintPadded(conversion, {static_cast<char16_t>(va_arg(arguments_, int))});
        if (is_one_of(u"sS")) return PrintText(conversion);
        if (is_one_of(u"p")) return PrintNumber<void*>(conversion, "");
        if (is_one_of(u"eEfFgGaA")) {
            return conversion.size == "L" ? PrintNumber<long double>(conversion, "L")
                                          : PrintNumber<double>(conversion, "");
        }
        if (!is_one_of(u"diouxX")) return false;
        if (conversion.size.empty() || conversion.size[0] == 'h') return PrintNumber<int>(conversion, conversion.size);
        return conversion.size == "ll" ? PrintNumber<long long>(conversion, "ll") : PrintNumber<long>(conversion, "l");
    }

    bool PrintText(const Conversion& conversion) {
        const bool narrow = conversion.letter == u'S' || conversion.size == "h";
        const ZWideString text = narrow ? ZWideString(ZString(va_arg(arguments_, const char*)))
                                        : ZWideString(va_arg(arguments_, const char16_t*));
        return PrintPadded(conversion, text.Str().substr(0, static_cast<size_t>(conversion.precision)));
    }

    bool PrintPadded(const Conversion& conversion, std::u16string piece) {
        const bool to_the_left = conversion.flags.find('-') != std::string::npos;
        const size_t padding = std::max(conversion.width - static_cast<int>(piece.size()), 0);
        text_ += piece.insert(to_the_left ? piece.size() : 0, padding, u' ');
        return true;
    }

    template <typename Number>
    bool PrintNumber(const Conversion& conversion, const std::string& size) {
        const std::string format = "%" + conversion.flags + "*.*" + size + static_cast<char>(conversion.letter);
        ZString digits;
        digits.Format(format.c_str(), conversion.width, conversion.precision, va_arg(arguments_, Number));
        text_.append(digits.begin(), digits.end());
        return true;
    }

    std::u16string_view rest_;
    va_list arguments_;
    std::u16string text_;
};

}  // namespace

std::optional<std::string> PrintToString(const char* format, va_list arguments) {
    char usual_case[256];
    va_list first_pass;
    va_copy(first_pass, arguments);
    const int length = std::vsnprintf(usual_case, sizeof usual_case, format, first_pass);
    va_end(first_pass);
    if (length < 0 || length > kMaxStringLength) return std::nullopt;
    if (length < static_cast<int>(sizeof usual_case)) return std::string(usual_case, length);

    std::string text(length, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

std::optional<std::u16string> PrintToString(const char16_t* format, va_list arguments) {
    return WidePrinter(format, arguments).Print();
}

}  // namespace ZTools
