/*
 * Checks how ZStringParser moves its position through a text, and what its block and number
 * readers return, store and leave behind. The readers start from stale output values, which shows
 * that they write their results even when nothing is found.
 */
#include "foundation/string_parser.h"

#include <gtest/gtest.h>

#include <climits>

namespace ZTools {
namespace {

TEST(StringParser, MovesWithinTheText) {
    ZStringParser parser("  key=\xE9x");
    ZString word;
    EXPECT_EQ(parser.SkipIncluding(" "), 2);
    EXPECT_EQ(parser.ReadSpanExcluding("=", word), 3);
    EXPECT_EQ(word, "key");
    EXPECT_TRUE(parser.RemainderContainsOneOf("x"));
    EXPECT_FALSE(parser.RemainderContainsOneOf("k"));
    // A failed search returns -1 and does not move: the next one still counts its single step from
    // the equals sign at 5 to 6.
    EXPECT_EQ(parser.SkipTo("key"), -1);
    EXPECT_EQ(parser.SkipTo("\xE9"), 1);
    EXPECT_EQ(parser.PeekChar(), 0xE9 - 256);
    // The text has 8 characters, so position 9 is ignored, whereas Skip stops at the nearest end,
    // even for distances that would overflow when added.
    parser.SetPosition(9);
    EXPECT_EQ(parser.GetPosition(), 6);
    parser.Skip(INT_MAX);
    EXPECT_TRUE(parser.AtEnd() && parser.StartsWith("") && parser.RemainderContainsOnly("a"));
    parser.Skip(INT_MIN);
    EXPECT_EQ(parser.GetPosition(), 0);
}

TEST(StringParser, ReadsBlocks) {
    const struct {
        const char *text, *brackets, *content;
        int answer, position;
    } cases[] = {
        {"'abc' def", "''", "abc", 3, 5},
        {"x(a(b)c) rest", "()", "a(b)c", 5, 8},
        {"[]", "[]", "", 0, 2},
        {"(a(b", "()", "", -1, 0},
        {")((a)", "()", "a", 1, 5},
        {"none", "()", "", 0, 0},
        {"", "''", "", 0, 0},
    };
    // The answer is the length without brackets, and the position lies behind the closing one. An
    // empty block and a missing block both answer 0; only the position, 2 or 0, tells them apart.
    for (const auto& row : cases) {
        ZStringParser parser(row.text);
        ZString content = "stale";
        EXPECT_EQ(parser.ReadBlock(row.brackets[0], row.brackets[1], content), row.answer) << row.text;
        EXPECT_EQ(content, row.content) << row.text;
        EXPECT_EQ(parser.GetPosition(), row.position) << row.text;
    }
}

TEST(StringParser, ReadsNumbers) {
    const struct {
        const char* text;
        ZString number;
        int is_float;
    } cases[] = {
        {"  42 rest", "  42", 0}, {"08", "0", 0},    {"1.5e3", "1.5e3", 1}, {"-0x1F.8", "-0x1F", 0},
        {".5", ".5", 1},          {" info", " ", 0}, {"", "", 0},
    };
    // Leading blanks count as part of the number, so "  42 rest" gives 4. Reading ends where the
    // notation does: 08 stops after its octal prefix, and -0x1F.8 before the dot.
    for (const auto& row : cases) {
        ZStringParser parser(row.text);
        ZString number = "stale";
        int is_float = -1;
        EXPECT_EQ(parser.ReadNumber(number, is_float), row.number.GetLength()) << row.text;
        EXPECT_EQ(number, row.number);
        EXPECT_EQ(is_float, row.is_float) << row.text;
    }
}

}  // namespace
}  // namespace ZTools
