#include "builtins/format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Narrow = zarvel::Formatter<char>;
using Wide = zarvel::Formatter<char16_t>;

TEST(Formatter, AppliesAnyConversionToAnyValue) {
    const struct {
        const char* format;
        Narrow::Argument value;
        const char* expected;
    } cases[] = {
        {"<%+05d>", 42, "<+0042>"},
        {"%#x %%", 255, "0xff %"},
        {"%u", -1, "4294967295"},
        {"%hd", 0x18000, "-32768"},
        {"%I64d", -1, "-1"},
        {"%-3c|", 65, "A  |"},
        {"%p", 0xbeef, "0000BEEF"},
        {"%8.3f", 3.14159, "   3.142"},
        {"%-5.2s|", "abc", "ab   |"},
        // A conversion that does not fit its value.
        {"%.1f", 3, "3.0"},
        {"%d", -2.9, "-2"},
        {"%d", 1e10, "10000000000"},
        {"%d", std::numeric_limits<double>::infinity(), "inf"},
        {"%4s", 12, "  12"},
        {"%s", 0.1, "0.1"},
        {"%5d", "abc", "  abc"},
        // What would read or write arguments that are not there.
        {"a%nb", 1, "ab"},
        {"%*.*d", 7, "7"},
        {"%d %s %n", 1, "1 %s %n"},
        {"%2$s", 1, "%2$s"},
        {"100%", 1, "100%"},
    };
    // Narrowing follows the length modifier: %hd keeps the low 16 bits of 0x18000, which read as
    // -32768, while plain %d on 1e10 is not cut to 32 bits.
    for (const auto& c : cases) EXPECT_EQ(Narrow::One(c.format, c.value), c.expected) << c.format;
}

TEST(Formatter, BoundsWidthsAndPrecisionsButNotTexts) {
    const size_t limit = Narrow::kMaxField;
    // The requested width exceeds 32 bits as well as the limit, so parsing it must not wrap to a
    // small number.
    EXPECT_EQ(Narrow::One("%99999999999d", 1).size(), limit);
    EXPECT_EQ(Narrow::One("%.99999999999f", 1.0).size(), limit);
    EXPECT_EQ(Narrow::One("%99999999999s", "x").size(), limit);
    const std::string long_text(3 * limit, 'x');
    EXPECT_EQ(Narrow::One("%s", long_text), long_text);
}

TEST(Formatter, CountsWideTextsInUnits) {
    // The precision keeps one char16_t unit and the width pads it to three, whatever the UTF-8
    // length.
    EXPECT_EQ(Wide::One(u"\u20ac%3.1s", u"\u00e4\u00f6"), u"\u20ac  \u00e4");
    EXPECT_EQ(Wide::One(u"%c", 0x20ac), u"\u20ac");
    // The low byte of this character is the letter d.
    EXPECT_EQ(Wide::One(u"%\u0164", 1), u"%\u0164");
}

}  // namespace
