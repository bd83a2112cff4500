// The toolkit's thirteen fonts, by style number and by the name that markup uses.
#pragma once

#include <span>

#include "platform/font.h"

namespace ZTools {

inline constexpr int kFontSmallStandard = 0;
inline constexpr int kFontNormalStandard = 1;
inline constexpr int kFontBigStandard = 2;
inline constexpr int kFontSmallFixed = 3;
inline constexpr int kFontNormalFixed = 4;
inline constexpr int kFontBigFixed = 5;
inline constexpr int kFontSmallHeading = 6;
inline constexpr int kFontNormalHeading = 7;
inline constexpr int kFontBigHeading = 8;
inline constexpr int kFontSystem = 9;
inline constexpr int kFontSmall = 10;
inline constexpr int kFontSymbol = 11;
inline constexpr int kFontVeryBigStandard = 12;

struct FontStyle {
    const char* name;
    int style;
    const char* face;
    int pixel_size;
    int weight;
    bool fixed_pitch;

    const platform::Font& Load() const { return platform::Font::Get({face, pixel_size, weight, fixed_pitch}); }
};

// In the order in which names are looked up.
std::span<const FontStyle> FontStyles();

// Null for a number that is no style.
const FontStyle* FindFontStyle(int style);

}  // namespace ZTools
