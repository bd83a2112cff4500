// A long session of typed lines in a random order, some of them faulty: what was entered well keeps working, and
// what failed leaves nothing behind that harms a later line.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/runner/script_host.h"

namespace {

// In a line, # stands for the line's own number, which keeps its names apart from those of other lines.
struct Line {
    const char* text;
    const char* check;  // an expression that must print the line's number, or none for a faulty line
};

constexpr Line kLines[] = {
    {"int g# = #;", "g#"},
    {"function int f#(int n) { return n + # - 1; }", "f#(1)"},
    {"class C# { int v; method C#() { v = #; } method int Get() { return v; } }", "new C#().Get()"},
    {"delegate int D#(); D# d# = function { return #; };", "d#()"},
    {"cofunction int T#() { int k = #; yield k; } T# t# = new T#(); int y# = t#();", "y# + new T#()() - #"},
    {"class E#; function int e#() { E# e = new E#(); return e.n; } class E# { int n; method E#() { n = #; } }", "e#()"},
    {"class H# { method H#() {} method D0 Bound() { return method { return #; }; } } H# h#;", "h#.Bound()()"},
    {"const float K# = #; function float k#() { return 2 * K# / 2; }", "k#()"},
    {"function int n#() { int s = 0; for (int i = 0; i < #; i++) s++; return s; } int s# = n#();", "s#"},
    {"int b# = missing;", nullptr},
    {"class B# { int v; method B#() { v = missing; } }", nullptr},
    {"function int r#() { return \"#\"; }", nullptr},
    {"D0 bad# = function { return missing; };", nullptr},
    {"int c# = 1 +;", nullptr},
    {"int x# = 1 $ 2;", nullptr},
    {"class K# : Nowhere {}", nullptr},
    {"strict interface S# { method int A(); } class Q# : S# { method Q#() {} }", nullptr},
    {"function int u#(); function int w#() { return u#() + missing; }", nullptr},
    {"int z# = 1; class Z# { method Z#() { yield 1; } }", nullptr},
};

std::string Fill(std::string text, int number) {
    for (size_t at; (at = text.find('#')) != std::string::npos;) text.replace(at, 1, std::to_string(number));
    return text;
}

TEST(TypedLines, KeepWhatWorkedWhateverFailedInBetween) {
    test::ScriptHost host;
    host.ImportHost();
    ASSERT_EQ(host.Load("delegate int D0();"), 0);
    std::mt19937 random(7);
    std::vector<std::pair<std::string, std::string>> checks;  // expression, expected output
    const auto evaluate = [&](const std::string& expression) {
        EXPECT_EQ(host.Run("Print(" + expression + ");"), 0) << expression << "\n" << host.TakeLog();
        return host.TakeOutput();
    };
    for (int number = 1; number <= 300; ++number) {
        const Line& line = kLines[random() % std::size(kLines)];
        const std::string text = Fill(line.text, number);
        const ZILError error = host.Load(text);
        if (line.check) {
            ASSERT_EQ(error, 0) << text << "\n" << host.TakeLog();
            checks.emplace_back(Fill(line.check, number), std::to_string(number) + "\n");
            EXPECT_EQ(evaluate(checks.back().first), checks.back().second) << text;
        } else {
            EXPECT_NE(error, 0) << text;
            host.TakeLog();
        }
    }
    for (const auto& [expression, expected] : checks) EXPECT_EQ(evaluate(expression), expected) << expression;
}

}  // namespace
