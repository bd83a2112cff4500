/*
 * Keeps the toolkit's fonts in one constant table and answers either the whole of it or a single
 * entry by style number; both refer to static storage, so they stay valid while the program runs.
 */
#include "gui/drawing/font_styles.h"

namespace ZTools {
namespace {

constexpr int kDotsPerInch = 96;
constexpr int kPointsPerInch = 72;

// Adding half the divisor rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11, where
// plain division would give 10.
constexpr int Points(int points) { return (points * kDotsPerInch + kPointsPerInch / 2) / kPointsPerInch; }

constexpr FontStyle kStyles[] = {
    {"small standard", kFontSmallStandard, "Arial", Points(8), 400, false},
    {"normal standard", kFontNormalStandard, "Arial", Points(10), 400, false},
    {"big standard", kFontBigStandard, "Arial", Points(12), 400, false},
    {"very big standard", kFontVeryBigStandard, "Arial", Points(14), 400, false},
    {"small fixed width", kFontSmallFixed, "Courier New", Points(8), 400, true},
    {"normal fixed width", kFontNormalFixed, "Courier New", Points(10), 400, true},
    {"big fixed width", kFontBigFixed, "Courier New", Points(12), 400, true},
    {"small heading", kFontSmallHeading, "Arial", Points(10), 700, false},
    {"normal heading", kFontNormalHeading, "Arial", Points(12), 700, false},
    {"big heading", kFontBigHeading, "Arial", Points(14), 700, false},
    {"system font", kFontSystem, "MS Sans Serif", 11, 400, false},
    {"small font", kFontSmall, "Small Fonts", 9, 400, false},
    {"symbol font", kFontSymbol, "Marlett", 9, 500, false},
};

}  // namespace

std::span<const FontStyle> FontStyles() { return kStyles; }

// The table is not in the order of the numbers (style 12 stands at index 3), so it is searched,
// not indexed.
const FontStyle* FindFontStyle(int style) {
    for (const FontStyle& known : kStyles) {
        if (known.style == style) return &known;
    }
    return nullptr;
}

}  // namespace ZTools
