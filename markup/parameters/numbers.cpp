#include "markup/parameters/numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace ZTools {
namespace {

// Keeps a width or precision from asking for gigabytes.
constexpr int kMaxFieldDigits = 3;

// The length of the floating conversion whose '%' stands at start; 0 when it is anything else.
int FloatConversionLength(const ZString& format, int start) {
    int end = start + 1;
    const auto skip_number = [&] {
        const int digits = format.SpanIncluding("0123456789", end);
        end += digits;
        return digits <= kMaxFieldDigits;
    };
    end += format.SpanIncluding("-+ #0", end);
    if (!skip_number()) return 0;
    if (format[end] == '.') {
        ++end;
        if (!skip_number()) return 0;
    }
    if (format[end] == 'l') ++end;
    return format.SpanIncluding("fFeEgGaA", end) > 0 ? end + 1 - start : 0;
}

ZString Convert(const ZString& conversion, double value) {
    ZString text;
    text.Format(conversion.CStr(), value);
    return text;
}

}  // namespace

ZString FormatDisplayValue(const char* format, double value) {
    const ZString pattern(format);
    ZString text;
    bool converted = false;
    for (int i = 0; i < pattern.GetLength();) {
        if (pattern[i] != '%' || i + 1 == pattern.GetLength()) {
            text += pattern[i++];
        } else if (pattern[i + 1] == '%') {
            text += '%';
            i += 2;
        } else {
            const int length = FloatConversionLength(pattern, i);
            if (length == 0 || converted) return Formatted("%f", value);
            text += Convert(pattern.SubString(i, length), value);
            converted = true;
            i += length;
        }
    }
    return text;
}

bool EqualsDespiteRounding(double value, double exact, double minimum) {
    // The position is a float, whose error grows with the distance from the minimum; so are the value and the minimum.
    const double tolerance = FLT_EPSILON * (std::abs(exact - minimum) + std::abs(exact));
    return value == exact || (std::isfinite(tolerance) && std::abs(value - exact) <= tolerance);
}

}  // namespace ZTools
