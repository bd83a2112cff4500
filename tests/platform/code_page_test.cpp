/*
 * Exercises conversion between the bytes of a numbered code page and UTF-16, mostly from tables in
 * which a row holds a page, a text and its bytes. The tests cover exact round trips, what is put
 * in place of characters a page lacks, and the composing of a letter with its marks before
 * encoding. An unknown page number gives no result at all, which differs from an empty one.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::literals;

TEST(CodePage, ConvertsBothWays) {
    // The sv suffix in the first row keeps the zero character inside the view; a plain literal
    // would end there.
    const struct {
        int page;
        std::string_view bytes;
        std::u16string_view text;
    } cases[] = {
        {65001, "é€😀\0x"sv, u"é€😀\0x"sv},
        {20127, "plain", u"plain"},
        {0, "\x80\xE9", u"€é"},
        {1250, "\xB3", u"ł"},
        {1251, "\xC6", u"Ж"},
        {1253, "\xD9", u"Ω"},
        {1254, "\xF0", u"ğ"},
        {1255, "\xE0", u"\u05D0"},
        {1256, "\xC7", u"\u0627"},
        {1257, "\xE2", u"ā"},
        {1258,
         "\xF5"
         "a",
         u"ơa"},
        {437, "\xC9", u"╔"},
        {850, "\x9D", u"Ø"},
        {28591, "\xE9", u"é"},
        {65001, "", u""},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(DecodeText(row.bytes, row.page), row.text) << row.page;
        EXPECT_EQ(EncodeText(row.text, row.page), row.bytes) << row.page;
    }
}

TEST(CodePage, SubstitutesWhatHasNoMapping) {
    // One question mark stands for a whole character: ü gives one, and the surrogate pair of the
    // emoji gives one, not two.
    EXPECT_EQ(EncodeText(u"aü😀b", kCodePageAscii), "a??b");
    // The literal is split because a "b" right after \xD800 would be read as another hex digit.
    // Each lone surrogate becomes one U+FFFD.
    EXPECT_EQ(EncodeText(u"a\xD800"
                         "b\xD800",
                         kCodePageUtf8),
              "a\uFFFDb\uFFFD");
    // 0xFF cannot occur in UTF-8, and 0xC3 opens a two-byte sequence that the end of the input
    // cuts off.
    EXPECT_EQ(DecodeText("a\xFF"
                         "b\xC3",
                         kCodePageUtf8),
              u"a\uFFFDb\uFFFD");
}

TEST(CodePage, EveryByteOfALongWesternTextSurvives) {
    std::string bytes;
    // Each byte value comes once, then 0xE9 fills the remaining 19,744 places.
    for (int index = 0; index < 20000; ++index) bytes += static_cast<char>(index < 256 ? index : 0xE9);
    EXPECT_EQ(EncodeText(*DecodeText(bytes, kCodePageWestern), kCodePageWestern), bytes);
}

TEST(CodePage, ComposesALetterAndItsMarksWhereThePageLacksTheMarks) {
    // The unit of substitution is the composed letter: A with two marks becomes one "?". A mark
    // that has no letter to join is replaced alone, so "x" survives in "x?".
    const struct {
        int page;
        std::u16string_view text;
        std::string_view bytes;
    } cases[] = {
        {1252, u"cafe\u0301!", "caf\xE9!"},
        {1252, u"A\u030A\u0301", "?"},  // one letter, which the page lacks
        {1252, u"\u0301e", "?e"},
        {1252, u"n\u0303o\u0308", "\xF1\xF6"},
        {1250, u"Z\u030C", "\x8E"},
        {1251, u"\u0438\u0306", "\xE9"},
        {1253, u"\u03B1\u0301", "\xDC"},
        {kCodePageAscii, u"e\u0301x", "?x"},
        {1252, u"x\u0301", "x?"},     // no such letter anywhere
        {1258, u"e\u0301", "e\xEC"},  // a page with marks keeps them
        {kCodePageUtf8, u"e\u0301", "e\xCC\x81"},
        {1252, u"", ""},
    };
    for (const auto& row : cases) EXPECT_EQ(EncodeComposed(row.text, row.page), row.bytes) << row.page;
    EXPECT_FALSE(EncodeComposed(u"e", 12345));
}

TEST(CodePage, RefusesUnknownNumbers) {
    EXPECT_FALSE(IsKnownCodePage(-5));
    EXPECT_FALSE(DecodeText("a", 12345));
    EXPECT_FALSE(EncodeText(u"a", 12345));
}

}  // namespace
}  // namespace platform
