/*
 * Checks ZString and ZWideString: editing, buffer growth, copying, comparing, searching,
 * formatting, conversion and registry storage. Most tests probe the edges, such as indexes outside
 * the text, arguments that point into the string being changed, and zeros inside the text. The
 * registry test redirects the configuration folder to a temporary one, so that it leaves the
 * user's settings alone.
 */
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace ZTools {
namespace {

using namespace std::literals;

TEST(String, EditsClampTheirIndexesAndMayUseTheStringItself) {
    // Each edit is a lambda without captures, which converts to a plain function pointer. A start
    // before the text counts as 0, and a negative count removes nothing. Replaced text is not
    // searched again, so "aaa" with a to aa ends after three replacements. One literal is split
    // after \xE9 because the A would otherwise be read as another hex digit.
    const struct {
        const char* before;
        void (*edit)(ZString&);
        const char* after;
    } cases[] = {
        {"ab", [](ZString& s) { s.Append(s); }, "abab"},
        {"ab", [](ZString& s) { s.Insert(s, 1); }, "aabb"},
        {"ab", [](ZString& s) { s.Insert("x", -5), s.Insert("y", 99); }, "xaby"},
        {"abc", [](ZString& s) { s.Remove(1, INT_MAX); }, "a"},
        {"abc", [](ZString& s) { s.Remove(3, 1), s.Remove(0, -1), s.Remove(-4, 1); }, "bc"},
        {"abcd", [](ZString& s) { s.AssignSubString(s, 2, 10); }, "cd"},
        {"abcd", [](ZString& s) { s.AssignSubString(s, 4, 1); }, ""},
        {"abcd", [](ZString& s) { s.AssignSubString(s, INT_MIN, 2); }, "ab"},
        {"  \xE9 y \t", [](ZString& s) { s.Trim(); }, "\xE9 y"},
        {" \t", [](ZString& s) { s.Trim(); }, ""},
        {"a\xE9Z", [](ZString& s) { s.ToUpper(), s.Reverse(); },
         "Z\xE9"
         "A"},
        {"aaa", [](ZString& s) { EXPECT_EQ(s.Replace("a", "aa"), 3); }, "aaaaaa"},
        {"abab", [](ZString& s) { EXPECT_EQ(s.Replace("ab", ""), 2); }, ""},
        {"ab", [](ZString& s) { s.Replace("", "x"), s.Replace("a", s); }, "abb"},
        {"ab", [](ZString& s) { s.Format("%s-%s", s.CStr(), s.CStr()); }, "ab-ab"},
        {"ab", [](ZString& s) { s.SetLength(3)[2] = 'c'; }, "abc"},
        {"ab", [](ZString& s) { s.Fill('x', -1); }, ""},
        {"ab", [](ZString& s) { EXPECT_EQ(s.Resize(INT_MAX), kErrNullPointer); }, "ab"},
    };
    for (const auto& row : cases) {
        ZString text = row.before;
        row.edit(text);
        // A function pointer says little in a failure message, so the row's index is printed
        // instead.
        EXPECT_EQ(text, row.after) << "row " << &row - cases;
    }
}

TEST(String, GrowsInWholeStepsWithRoomForTheZero) {
    const struct {
        int length;
        int narrow;
        int wide;
    } cases[] = {{0, 16, 8}, {7, 16, 16}, {8, 16, 16}, {15, 32, 24}, {16, 32, 24}, {31, 48, 40}};
    // Length plus zero is rounded up to the next step, even when it fills one exactly: 15 narrow
    // characters need 16 and get 32, and 7 wide ones need 8 and get 16. A step is 16 bytes in both
    // widths.
    for (const auto& row : cases) {
        ZString narrow;
        ZWideString wide;
        EXPECT_EQ(narrow.Resize(row.length), kOk);
        EXPECT_EQ(wide.Resize(row.length), kOk);
        EXPECT_EQ(narrow.GetCapacity(), row.narrow) << row.length;
        EXPECT_EQ(wide.GetCapacity(), row.wide) << row.length;
        EXPECT_EQ(narrow.CStr()[row.length], '\0');
    }

    ZString text;
    EXPECT_STREQ(text.CStr(), "");
    // A string that was never filled owns no buffer, yet CStr still gives a valid empty text.
    // SetLength(0) must return something writable and therefore allocates.
    EXPECT_EQ(text.GetCapacity(), 0);
    EXPECT_STREQ(text.SetLength(0), "");
    EXPECT_EQ(text.GetCapacity(), 16);
    text = "abc";
    text.Remove(0, 3);
    EXPECT_EQ(text.GetCapacity(), 16) << "the buffer shrinks only when cleared";
    text.Clear();
    EXPECT_EQ(text.GetCapacity(), 0);

    ZString grown;
    for (int i = 0; i < 1 << 18; ++i) grown.AppendChar('x');
    EXPECT_EQ(grown.GetLength(), 1 << 18);
    EXPECT_EQ(grown.GetCapacity() % 16, 0);
}

TEST(String, KeepsItsCharactersWhereItCanAndCopiesOnlyItsText) {
    ZString text = "abcdef";
    EXPECT_STREQ(text.SetLength(3), "abc");
    // Lengthening fills with zeros and does not bring back the old "de". The sv literal keeps
    // those zeros in the comparison, where a plain literal would end at the first.
    text.SetLength(5);
    EXPECT_EQ(text, "abc\0\0"sv);
    text.AppendChar(0);
    EXPECT_EQ(text.GetLength(), 6);
    EXPECT_STREQ(text.CStr(), "abc");

    ZString copy = text;
    EXPECT_NE(copy.CStr(), text.CStr());
    EXPECT_EQ(copy, text);
    ZString moved = std::move(copy);
    EXPECT_EQ(moved, text);
    // The moved-from string is read on purpose: being empty afterwards is part of what is tested.
    EXPECT_TRUE(copy.IsEmpty());
    moved = moved;
    EXPECT_EQ(moved, text);
    // The view points into the string's own buffer, so the assignment has to cope with overlapping
    // source and target.
    moved = std::string_view(moved).substr(1, 2);
    EXPECT_EQ(moved, "bc");
    // Assigning an empty text gives the buffer back, unlike removing all characters, which keeps
    // it.
    moved = "";
    EXPECT_EQ(moved.GetCapacity(), 0);
}

TEST(String, ComparesUnsignedAndUpToAZero) {
    // As a signed char 0xE9 would be -23 and sort before z; as unsigned it is 233, after 122. The
    // wide 0x8000 is the same case in 16 bits.
    EXPECT_EQ(ZString("\xE9").Compare("z"), 1);
    EXPECT_EQ(ZWideString(u"\x8000").Compare(u"z"), 1);
    EXPECT_EQ(ZString("ab").Compare("abc"), -1);
    EXPECT_EQ(ZString("abc").CompareN("abd", 2), 0);
    EXPECT_EQ(ZString("a").CompareN("b", -1), 0);
    // The underscore is 95, between A at 65 and a at 97, so this result shows that case is folded
    // to lower.
    EXPECT_EQ(ZString("_").CompareNoCase("A"), -1);
    EXPECT_EQ(ZWideString(u"ABx").CompareNoCaseN(u"aby", 2), 0);
    // Equals ends at the zero, while the == operator compares the full length.
    EXPECT_TRUE(ZString("a\0b"sv).Equals("a"));
}

TEST(String, SearchesStopAtTheEndAndAtAZero) {
    const ZString text = "a/b/c";
    // The character arrives as an int and is cut to the string's width, so adding 256 still finds
    // the slash. Searching for 0 finds the terminator at 5.
    EXPECT_EQ(text.FindChar('/' + 256, 2), 3);
    EXPECT_EQ(text.FindChar(0), 5);
    EXPECT_EQ(text.FindChar('a', 5), -1);
    EXPECT_EQ(text.ReverseFindChar('/', 100), 3);
    EXPECT_EQ(text.ReverseFindChar('a', -1), -1);
    EXPECT_EQ(text.FindString("/c", -3), 3);
    EXPECT_EQ(text.FindString("", 2), 2);
    EXPECT_EQ(text.FindString("", 5), -1);
    EXPECT_EQ(text.SpanIncluding("/b", 1), 3);
    EXPECT_EQ(text.SpanExcluding("x", INT_MAX), 0);
    EXPECT_TRUE(ZString().ContainsOnly("a"));
    EXPECT_FALSE(ZString().ContainsOneOf("a"));

    ZString cut = "a\0b"sv;
    // The length is 3, but searches see only the "a" before the zero.
    EXPECT_EQ(cut.FindChar('b'), -1);
    EXPECT_EQ(cut.FindString("b"), -1);
    EXPECT_EQ(cut.SpanExcluding("x"), 1);
    EXPECT_EQ(cut.Replace("b", "c"), 0);
}

TEST(String, FormatsAnyLength) {
    // The width comes from the arguments: 99,999 blanks and one digit make 100,000 characters.
    EXPECT_EQ(Formatted("%*d", 100'000, 7), ZString(' ', 99'999) + "7");
    ZWideString wide;
    wide.Format(u"%s!", ZWideString(u'é', 40'000).CStr());
    EXPECT_EQ(wide.Str(), std::u16string(40'000, u'é') + u"!");
}

TEST(String, WideFormatsTakeWideTextAndNumbers) {
    ZWideString text;
    // %3.1s cuts xy to x before padding it to three, %S takes narrow text, and the negative width
    // -3 means three columns, aligned left.
    text.Format(u"%-4s|%3.1s|%S|%c|%%|%+05d|%llx|%.2f|%*d|", u"€", u"xy", "é", u'Ж', 42, 1LL << 40, 2.5, -3, 7);
    EXPECT_EQ(ZString(text), "€   |  x|é|Ж|%|+0042|10000000000|2.50|7  |");
    // A %n, a lone percent sign and an unknown conversion are refused as a whole: not even the
    // leading "a" remains.
    for (const char16_t* refused : {u"a%n", u"a%", u"a%€"}) {
        text.Format(refused, nullptr);
        EXPECT_TRUE(text.IsEmpty());
    }
}

TEST(String, ConvertsBetweenWidths) {
    const ZWideString wide(ZString("é😀"));
    // The first character takes one UTF-16 unit and the emoji two, a surrogate pair.
    EXPECT_EQ(wide.GetLength(), 3);
    ZString narrow(wide);
    EXPECT_EQ(narrow, "é😀");
    EXPECT_EQ(narrow.ConvertFrom(wide, platform::kCodePageWestern), 2);
    EXPECT_EQ(narrow.ConvertFrom(wide, 12345), 0);
    EXPECT_TRUE(narrow.IsEmpty());
}

TEST(String, RegistryValuesAreSharedByBothWidths) {
    const test::TempFolder folder;
    const test::ScopedVariable config("XDG_CONFIG_HOME", folder.Path());
    // A lone 0x80 is not valid UTF-8 and is taken as the euro sign of the Western code page. The
    // read below shows that letter case, doubled separators and the kind of slash make no
    // difference to the key.
    EXPECT_EQ(ZString("\x80").WriteRegistry("Key//sub/value"), kOk);
    ZWideString wide;
    EXPECT_EQ(wide.ReadRegistry(u"key\\sub\\value"), kOk);
    EXPECT_EQ(wide.Str(), u"€");

    ZString text = "old";
    EXPECT_EQ(text.WriteRegistry("value"), kErrIllegalParameter);
    EXPECT_EQ(text.ReadRegistry("key/missing"), kErrRegistry);
    EXPECT_TRUE(text.IsEmpty());
    // With a plain file as configuration folder, nothing can be created beneath it, so the write
    // must fail.
    const test::ScopedVariable blocked("XDG_CONFIG_HOME", folder.Write("a file", ""));
    EXPECT_EQ(text.WriteRegistry("key/value"), kErrRegistry);
}

}  // namespace
}  // namespace ZTools
