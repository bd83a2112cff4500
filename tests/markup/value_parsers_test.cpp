/*
 * Calls the attribute value parsers directly, without a host. Output variables start with a
 * recognisable value, so that the checks also show what a parser leaves there when it fails.
 */
#include "markup/value_parsers.h"

#include <gtest/gtest.h>

#include <climits>

#include "foundation/color.h"
#include "foundation/string_list.h"

namespace ZTools {
namespace {

// The values serve as enumeration results and as flag bits; default is draw and drag together, 1 +
// 4.
constexpr ZMLNamedValue kNames[] = {{"draw", 1}, {"idle", 2}, {"drag", 4}, {"default", 5}};

TEST(ValueParsers, ReadNumbersButNotWords) {
    // Reading stops at the first character that does not fit. "info" and "nano" must not be taken
    // for infinity and not-a-number, nor 0x10 for hexadecimal.
    const std::pair<const char*, double> cases[] = {
        {" -1.5e2px", -150}, {".5", 0.5}, {"1e", 1}, {"info", 0}, {"nano", 0}, {"-inf", 0}, {"0x10", 0}, {"", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseFloatValue(text), value) << text;
    // Cut towards zero, not rounded down to -13; too large a number stops at INT_MAX.
    EXPECT_EQ(ParseIntValue(" -12.9"), -12);
    EXPECT_EQ(ParseIntValue("99999999999999999999"), INT_MAX);
}

TEST(ValueParsers, ReadBooleansAndEnumerations) {
    bool flag = false;
    EXPECT_EQ(ParseBoolValue("YES", flag), 0);
    // A refused boolean leaves the flag alone, unlike the enumeration below, which falls back to
    // 0.
    EXPECT_EQ(ParseBoolValue("0", flag), -1038);
    EXPECT_TRUE(flag);
    EXPECT_EQ(ParseBoolValue("False", flag), 0);
    EXPECT_FALSE(flag);

    int value = 0;
    EXPECT_EQ(ParseEnumValue("Drag", kNames, value), 0);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(ParseEnumValue("drag ", kNames, value), -1038);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(ParseEnumValue("drag", {}, value), -1038);
}

TEST(ValueParsers, ReadPairs) {
    // A third number is ignored and words read as 0, but a missing comma fails and sets both to 0
    // instead of leaving 7.
    const std::tuple<const char*, int, int, int> cases[] = {
        {"80, -25,3", 0, 80, -25}, {"a,b", 0, 0, 0}, {"80", -1038, 0, 0}};
    for (const auto& [text, code, first, second] : cases) {
        int x = 7;
        int y = 7;
        EXPECT_EQ(ParseIntPairValue(text, x, y), code) << text;
        EXPECT_EQ(std::pair(x, y), std::pair(first, second)) << text;
    }
}

TEST(ValueParsers, ReadColoursInFourNotations) {
    // Hexadecimal digits form one number, so "#ff" is blue. Components are cut, then kept within 0
    // to 255: half of 255 gives 127, and 300 gives 255. A failure leaves black.
    const std::tuple<const char*, int, ZColor> cases[] = {
        {"#ff8000", 0, {255, 128, 0}},
        {"#ff", 0, {0, 0, 255}},
        {"#", 0, {}},
        {"#zz", -1038, {}},
        {"HSL:0,100,50", 0, {255, 0, 0}},
        {"hsl:0,100", -1038, {}},
        {"yuv:100,0,0", 0, {255, 255, 255}},
        {"yuv:50,0,0", 0, {127, 127, 127}},
        {"yuv:50,-10,20", 0, {185, 107, 75}},
        {"yuv:0,0,900", 0, {255, 0, 0}},
        {"RGB:300,0,1", 0, {255, 0, 1}},
        {"1, 2, 3, 4", 0, {1, 2, 3}},
        {"rgb:", -1038, {}},
        {"1,2", -1038, {}},
    };
    for (const auto& [text, code, expected] : cases) {
        ZColor color(9, 9, 9);
        EXPECT_EQ(ParseColorValue(text, color), code) << text;
        EXPECT_EQ(color, expected) << text;
    }
}

TEST(ValueParsers, EditFlagsUpToTheFirstBadItem) {
    // Bit 8 has no name and must survive. Second case: 8 + 5 = 13, idle makes 15, drag=False takes
    // 4 away, 11. Items before a bad one stay in force, so the third case ends at 8 + 2.
    const std::tuple<const char*, int, unsigned> cases[] = {
        {"", 0, 8},
        {"default, IDLE ,drag=False,", 0, 11},
        {"idle=yes,draw=maybe,drag", -1038, 10},
        {"draw = true", -1038, 8},
        {"draw,,idle", -1038, 9},
    };
    for (const auto& [text, code, expected] : cases) {
        unsigned bits = 8;
        EXPECT_EQ(ParseFlagsValue(text, kNames, bits), code) << text;
        EXPECT_EQ(bits, expected) << text;
    }
}

TEST(ValueParsers, AppendTrimmedListItems) {
    ZStringList items;
    // Each call appends. Empty items between or after commas are kept, but an empty text adds
    // none.
    for (const char* text : {" a ,, b c", "", "d,"}) ParseStringListValue(text, items);
    ZString joined;
    EXPECT_EQ(items.Join(joined, "|"), "a||b c|d|");
}

}  // namespace
}  // namespace ZTools
