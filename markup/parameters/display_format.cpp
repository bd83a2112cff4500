/*
 * Copies a display format piece by piece and lets only a checked floating conversion reach the
 * real formatter. The single argument is a double, so a conversion that expects another type or a
 * second argument must never get through.
 */
#include "markup/parameters/display_format.h"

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
    // For "%5.2f" at start 0, end stands on the 'f' at 4, which gives a length of 5.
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
        // A '%' at the very end begins nothing and is copied as text.
        if (pattern[i] != '%' || i + 1 == pattern.GetLength()) {
            text += pattern[i++];
        } else if (pattern[i + 1] == '%') {
            text += '%';
            i += 2;
        } else {
            const int length = FloatConversionLength(pattern, i);
            // The text gathered so far is dropped as well: "a %d" gives just the plain number.
            if (length == 0 || converted) return Formatted("%f", value);
            text += Convert(pattern.SubString(i, length), value);
            converted = true;
            i += length;
        }
    }
    return text;
}

}  // namespace ZTools
