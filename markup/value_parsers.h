// Turns the texts of properties into values. The parsers ignore letter case and do not trim their
// input; those that can fail answer 0 or kZMLIllegalValue.
#pragma once

#include <span>

#include "foundation/string.h"
#include "markup/errors.h"

namespace ZTools {

class ZColor;
class ZStringList;

// A row of the table for ParseFlagsValue or ParseEnumValue.
struct ZMLNamedValue {
    const char* name;
    int value;
};

struct ZFloatColor {
    float r, g, b, a;
};

ZString MakeTrimmedString(const char* text);

// The decimal number that the text starts with, else 0. "inf" and "nan" are words, not numbers.
int ParseIntValue(const ZString& text);
double ParseFloatValue(const ZString& text);
bool StartsWithNumber(const ZString& text);

// true, yes, false or no.
int ParseBoolValue(const ZString& text, bool& out);

// "first,second"; both are 0 after a failure.
int ParseIntPairValue(const ZString& text, int& first, int& second);
int ParseSizeValue(const ZString& text, int& width, int& height);
int ParseFloatPairValue(const ZString& text, double& first, double& second);

// "#rrggbb", "r,g,b", "rgb:r,g,b", "hsl:degrees,percent,percent" or "yuv:" and three percentages.
int ParseColorValue(const ZString& text, ZColor& out);
ZFloatColor YuvToRgb(float y, float u, float v);

// Edits bits by a list such as "default,wantidle,wantdrag=no", up to the first bad item.
int ParseFlagsValue(const ZString& text, std::span<const ZMLNamedValue> table, unsigned& bits);
int ParseEnumValue(const ZString& text, std::span<const ZMLNamedValue> table, int& out);

// Appends the trimmed items of a comma list, empty ones too.
int ParseStringListValue(const ZString& text, ZStringList& out);

}  // namespace ZTools
