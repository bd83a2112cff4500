/*
 * Runs short texts through ZCLFile and checks what it cuts from them: token ids, normalised text,
 * numeric values and positions. Tokens() flattens a whole file into one string, so that a table
 * row can state a text and its full result. The later tests call Peek, SetLocator and GetToken on
 * an open file directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "compiler/diagnostic_codes.h"
#include "compiler/lexer/source_file.h"
#include "compiler/options.h"

namespace {

// Every token as id:text, or the error and the offending characters.
std::string Tokens(std::string_view text, const ZCLOptions& options = {}) {
    ZCLFile file;
    if (const int error = file.Open("test", text, "", options))
        return std::to_string(error) + " at " + file.Previous().text;
    std::string tokens;
    while (!file.AtEnd()) {
        const ZCLToken& token = file.Next();
        tokens += (tokens.empty() ? "" : " ") + std::to_string(static_cast<int>(token.id)) + ":" + token.text;
    }
    // A literal left open is no error here: the tokens before it stand and the suffix is the only
    // sign. An open comment adds no suffix.
    return tokens + (file.EndsInsideLiteral() ? " unclosed" : "");
}

TEST(Lexer, CutsTextIntoTokens) {
    // Integer text becomes decimal: 0n33 is in base 4, so 3 * 4 + 3 = 15, and results past
    // INT32_MAX are capped. An escape must fit one byte, so \x100 and \0400, both 256, fail.
    // Adjacent literals of one kind join, even across a comment.
    const std::pair<std::string_view, std::string_view> kCases[] = {
        {"", ""},
        {"class Class _1 __selftest", "7:class 95:Class 95:_1 52:__selftest"},
        {"a<<=b=>c", "95:a 79:<<= 95:b 70:= 59:> 95:c"},
        {"! not && and || or", "32:! 32:not 3:&& 3:and 35:|| 35:or"},
        {"x.5 ... ::;{[(", "95:x 97:.5 88:... 84::: 86:; 91:{ 93:[ 89:("},
        {"a..b", "1201 at .."},
        {"f(1,,2)", "1201 at ,,"},
        {"a \xE4", "1201 at \xE4"},
        {"a ? b", "1201 at ?"},
        {"0x1F 0b101 0n33 0o17 007 -3", "96:31 96:5 96:15 96:15 96:7 54:- 96:3"},
        {"0xFFFFFFFF 99999999999", "96:2147483647 96:2147483647"},
        {"0x-5 0X1 0b12", "96:0 54:- 96:5 96:0 95:X1 96:1 96:2"},
        {"1e5 2. 12.5e-3 1e 42abc", "97:1e5 97:2. 97:12.5e-3 97:1 95:e 96:42 95:abc"},
        {R"("\x41\0101\q\t\"")", "98:AAq\t\""},
        {R"("\x100")", R"(1286 at \x100)"},
        {R"('\0400')", R"(1286 at \0400)"},
        {R"(/"D:\data\"/ + /"a"b"/)", R"(98:D:\data\ 53:+ 98:a"b)"},
        {R"("ab" /"c\d"/ /* gap */ "e";)", R"(98:abc\de 86:;)"},
        {"'a' 'b' \"\" 'd'/'2'", "99:ab 98: 99:d 56:/ 99:2"},
        {"a \"open", "95:a unclosed"},
        {"a \"open\\", "95:a unclosed"},
        {"a /\"open\"", "95:a unclosed"},
        {"a # one\nb // two\nc /* /* */ d /*/ open", "95:a 95:b 95:c 95:d"},
    };
    for (const auto& [text, tokens] : kCases) EXPECT_EQ(Tokens(text), tokens) << text;
}

TEST(Lexer, NumbersKeepTheirFullValue) {
    ZCLOptions options;
    options.default_float = true;
    EXPECT_EQ(Tokens("3 0xFFFFFFFF", options), "97:3 97:4294967295");

    ZCLFile file;
    // The value field holds 5000000000 uncapped as a double, while IntValue() stops at INT32_MAX.
    ASSERT_EQ(file.Open("test", "5000000000 1e3 1e999 1e-999", "", {}), 0);
    EXPECT_EQ(file.Peek(0).value, 5e9);
    EXPECT_EQ(file.Peek(0).IntValue(), INT32_MAX);
    EXPECT_EQ(file.Peek(1).IntValue(), 1000);
    EXPECT_GT(file.Peek(2).value, 1e308);
    EXPECT_EQ(file.Peek(3).value, 0);
}

TEST(Lexer, PositionIsTheEndOfTheLastTokenRead) {
    ZCLFile file;
    // \r\n and \n\r are one line break each, \r\r is two. Tabs stop every four columns: d ends at
    // column 2, the two tabs lead to 5 and 9, and e ends at 10.
    ASSERT_EQ(file.Open("test", "ab\r\n\tc\n\rd\t\te\r\r\"f\"  \n", "", {}), 0);
    std::string positions;
    for (int locator = 0; locator <= 6; ++locator) {
        file.SetLocator(locator);
        positions +=
            std::to_string(file.GetLineColumn().line) + "," + std::to_string(file.GetLineColumn().column) + " ";
    }
    EXPECT_EQ(positions, "1,3 1,3 2,6 3,2 3,10 5,4 6,1 ");

    std::string text = "stale";
    Token id = Token::If;
    EXPECT_EQ(file.GetToken(text, id), ZCL_ERR_End_Of_File);
    EXPECT_EQ(text, "");
}

}  // namespace
