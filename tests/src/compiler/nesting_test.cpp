// Deep nesting: within the limit it compiles without repeating work, beyond it it is an error.
#include <gtest/gtest.h>

#include "compiler/diagnostic_codes.h"
#include "tests/runner/script_host.h"

namespace {

// Two classes offer F, so every call has two readings to try.
constexpr const char* kProgram = R"(
    class Other { function int F(const string a, int b) { return 0; } }
    using Other;
    function int F(int n) { return n + 1; }
    function float F(float f) { return 0; }
    class Box { int n; method Box(int v) { n = v + 1; } method int Get(int v) { return v + 1; } }
    delegate int Maker();
    function int Call(Maker maker) { return maker() + 1; }
    int[] next = {1, 2, 0};
)";

// The two halves are repeated separately around the core: Nest("F(", "0", ")", 2) gives F(F(0)).
std::string Nest(const std::string& before, const std::string& core, const std::string& after, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += before;
    text += core;
    for (int i = 0; i < depth; ++i) text += after;
    return text;
}

// The statements share main with box, whose n is 0 + 1 = 1 because the constructor adds one. The
// chain tests below count on that value.
test::ScriptResult RunStatements(const std::string& statements) {
    return test::RunScript(kProgram + ("function main() { Box box = new Box(0); " + statements + " }"));
}

// Work that doubled with every level would never end.
TEST(Nesting, CompilesWithoutRepeats) {
    // Most rows add 1 per level, so the value equals the depth. F(x + 1) * 1 adds 2, which makes
    // 120 from 60 levels. The next array leads from 0 to 1 to 2 and back, so 25 steps from 0 end
    // at 25 % 3 = 1. An array of one element has length 1 at any depth.
    const struct {
        const char* before;
        const char* after;
        int depth;
        const char* value;
    } cases[] = {
        {"F(", ")", 60, "60"},
        {"F(", " + 1) * 1", 60, "120"},
        {"box.Get(", ")", 25, "25"},
        {"(", " + 1)", 100, "100"},
        {"(1 + ", ")", 100, "100"},
        {"new Box(", ").n", 60, "60"},
        {"new Box(0) { for (int unused; false; n = 0) {} }.n * 0 + F(", ")", 20, "20"},
        {"new array(1 + ", ").length", 40, "40"},
        {"next[", "]", 25, "1"},
        {"{", "}.length", 25, "1"},
        {"Call(function { return ", "; })", 60, "60"},
    };
    for (const auto& c : cases) {
        const test::ScriptResult result = RunStatements("Print(" + Nest(c.before, "0", c.after, c.depth) + ");");
        EXPECT_EQ(result.output, std::string(c.value) + "\n") << c.before << "\n" << result.log;
    }
}

TEST(Nesting, FailsWithoutRepeats) {
    EXPECT_EQ(RunStatements(Nest("F(", "missing", ")", 60) + ";").error, ZCL_ERR_No_Matching_Function);
    EXPECT_EQ(RunStatements(Nest("new array(", "missing", ")", 60) + ";").error, ZCL_ERR_Undefined_Identifier);
    const test::ScriptResult result = RunStatements(Nest("box.Get(", "missing", ")", 60) + ";");
    EXPECT_EQ(result.error, ZCL_ERR_Cannot_Compile_Arguments);
    // The log must start with the cause and hold two lines in all, not one for each of the 60
    // calls around it.
    EXPECT_EQ(result.log.find("Error 1213: 'missing'"), 0U) << result.log;
    EXPECT_EQ(std::count(result.log.begin(), result.log.end(), '\n'), 2) << result.log;
}

TEST(Nesting, BeyondTheLimitIsAnError) {
    constexpr int kDepth = 20000;
    // Each entry nests a different construct, since a limit kept for one of them need not cover
    // another. The while chain stands behind a return, so unreachable statements count as well.
    for (const std::string& statements : {
             "int n = " + Nest("(", "1", ")", kDepth) + ";",
             "int n = " + Nest("- ", "box.n", "", kDepth) + ";",
             "int n; " + Nest("n = ", "1", "", kDepth) + ";",
             Nest("F(", "1", ")", kDepth) + ";",
             Nest("{", "", "}", kDepth),
             Nest("if (1) ", ";", "", kDepth),
             "return; " + Nest("while (1) ", ";", "", kDepth),
             Nest("Call(function { ", "", "return 1; });", kDepth),
         }) {
        EXPECT_EQ(RunStatements(statements).error, ZCL_ERR_General_Parser_Error) << statements.substr(0, 40);
    }
    // Blocks under __selftest 0 are not held to the limit: 20000 levels still give error 0.
    EXPECT_EQ(test::RunScript(Nest("__selftest 0 {", "", "}", kDepth)).error, 0);
}

// An else if, a further + and a further method call continue a construct instead of opening one
// inside it, so a length of 2000 must not count as depth. The sum is 2000 times box.n, which is 1.
TEST(Nesting, ChainsAreNotNested) {
    constexpr int kLength = 2000;
    EXPECT_EQ(RunStatements(Nest("if (box.n < 0) {} else ", "Print(1);", "", kLength)).output, "1\n");
    EXPECT_EQ(RunStatements("Print(" + Nest("box.n + ", "0", "", kLength) + ");").output, "2000\n");
    EXPECT_EQ(RunStatements("Print(" + Nest("", "\"a\"", ".trim()", kLength) + ");").output, "a\n");
}

}  // namespace
