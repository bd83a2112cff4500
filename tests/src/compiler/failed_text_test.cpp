// A program that lives on while texts fail: what stays of them, and that they can be entered again.
#include <gtest/gtest.h>

#include <fstream>

#include "compiler/diagnostic_codes.h"
#include "compiler/zilcompiler.h"
#include "tests/runner/script_host.h"
#include "tests/support/temp_folder.h"

namespace {

// Each test keeps one host, so every text is added to the same program and meets whatever earlier
// texts left behind.
class FailedText : public testing::Test {
protected:
    FailedText() { host_.ImportHost(); }

    // Runs the expression as a new text in the living program and returns what it prints,
    // including the line end. If that fails, the test is marked as failed but goes on, so callers
    // compare the result as well.
    std::string Evaluate(const std::string& expression) {
        EXPECT_EQ(host_.Run("Print(" + expression + ");"), 0) << expression << "\n" << host_.TakeLog();
        return host_.TakeOutput();
    }

    test::ScriptHost host_;
};

TEST_F(FailedText, CanBeEnteredAgainCorrected) {
    // The cases share one program, so each uses its own names. Some corrections rely on sound
    // parts of the faulty text: l uses the delegate L without declaring it again, O only supplies
    // a new method body, and p needs the import that preceded its unfinished string. In the first
    // case both variables are entered again, so a faulty declaration is dropped as a whole, with a
    // as well as b.
    const struct {
        const char* faulty;
        const char* corrected;
        const char* check;
    } cases[] = {
        {"int a = 1, b = missing;", "int a = 1, b = 6;", "a + b"},
        {"string[] c = {\"x\", string::fill(1, missing)};", "int c = 7;", "c"},
        {"function int d() { return missing; }", "function int d() { return 7; }", "d()"},
        {"function int e() { return \"7\"; }", "function string e() { return \"7\"; }", "e()"},
        {"function int f(int n) { missing; }", "function int f(const float n) { return n; }", "f(7)"},
        {"function int g(int n) { missing; }", "function int g(const int n) { return n; }", "g(7)"},
        {"function h() { missing; }", "int h = 7;", "h"},
        {"class I { int n; method I() { n = missing; } }", "class I { int m, n; method I() { m = n = 7; } }",
         "new I().n"},
        {"class J { const int K = 1; delegate D(J j); int n; }", "class J { const int K = 7; delegate D(); }", "J::K"},
        {"cofunction int k() { yield missing; }", "cofunction float k(int n) { yield n; }", "new k(7)()"},
        {"delegate int L(); L l = function { return missing; };", "L l = function { return 7; };", "l()"},
        {"function int m() { L inner = function { return 1; }; missing; }", "function int m() { return 7; }", "m()"},
        {"class N; class N : exception { int n; }", "class N { int n; method N() { n = 7; } }", "new N().n"},
        {"class O { int n; method O(); } method O::O() { }", "method O::O() { n = 7; }", "new O().n"},
        {"import runtime; int p = \"7;", "int p = runtime::stackSize() * 0 + 7;", "p"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(host_.Load(c.faulty), 0) << c.faulty;
        // Proves that the program still compiles and runs right after the failure, before the
        // correction could repair anything.
        EXPECT_EQ(Evaluate("1"), "1\n") << c.faulty;
        EXPECT_EQ(host_.Load(c.corrected), 0) << c.corrected << "\n" << host_.TakeLog();
        EXPECT_EQ(Evaluate(c.check), "7\n") << c.corrected;
    }
}

TEST_F(FailedText, KeepsWhatCameBeforeTheFaultAndInitialisesItOnce) {
    ASSERT_EQ(host_.Load("int count = 0; function int Next() { return ++count; }"), 0);
    // Next() gives a the value 1, and A is complete before the fault in b, so both stay.
    EXPECT_EQ(host_.Load("int a = Next(); class A { int n; method A() { n = a; } } int b = Next() + ;"),
              ZCL_ERR_Unexpected_Token);
    // Here c becomes 2 and F is kept, while d comes after the fault and must not call Next().
    EXPECT_EQ(host_.Load("int c = Next(); function int F() { return c; } function G() { missing; } int d = Next();"),
              ZCL_ERR_Undefined_Identifier);
    const std::string log = host_.TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    // The digits are n = 1, F() = 2 and count = 2. A repeated initialiser, or one for d, would
    // have raised count. The log above holds one line for each failed text.
    EXPECT_EQ(Evaluate("\"\" + new A().n + F() + count"), "122\n");
    // F survived the failed text, so a second definition is refused and the first must go on
    // working.
    EXPECT_EQ(host_.Load("function int F() { return 0; }"), ZCL_ERR_Function_Already_Defined);
    EXPECT_EQ(Evaluate("F()"), "2\n");
}

TEST_F(FailedText, LeavesCallersOfTheFaultyFunctionWorking) {
    EXPECT_NE(host_.Load("function var Caller() { return Callee(); } function int Callee() { return missing; }"), 0);
    // Caller was compiled against a Callee whose body failed. It stays callable and receives null
    // until Callee is defined, and then reaches the new body without being compiled again.
    EXPECT_EQ(Evaluate("Caller() == null"), "1\n");
    EXPECT_EQ(host_.Load("function int Callee() { return 7; }"), 0);
    EXPECT_EQ(Evaluate("Caller()"), "7\n");
}

TEST_F(FailedText, DropsWhatDependsOnTheFaultyDeclaration) {
    // A is faulty because its constructor leaves n without a value. F is sound in itself but uses
    // A, so it has to go too; otherwise the next text could not define both again. The variable
    // kept depends on neither and still supplies the 7.
    EXPECT_NE(host_.Load("int kept = 7; function int F() { return new A().n; } class A { int n; method A() {} }"), 0);
    EXPECT_EQ(host_.Load("class A { int n; method A() { n = kept; } } function int F() { return new A().n; }"), 0);
    EXPECT_EQ(Evaluate("F()"), "7\n");
}

TEST_F(FailedText, ReadsAFaultyImportAgain) {
    const test::TempFolder folder;
    ASSERT_EQ(ZCLAddImportPath(host_.state(), std::string(folder.Path()).c_str()), 0);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // import reads it.
    std::ofstream(folder.Path("module.zc")) << "int base = 6;\nfunction int F() { return missing; }";
    EXPECT_EQ(host_.Load("import Library.module;"), ZCL_ERR_Undefined_Identifier);
    EXPECT_NE(host_.TakeLog().find("module.zc (2,34)"), std::string::npos);
    std::ofstream(folder.Path("module.zc")) << "int base = 6;\nfunction int F() { return base + 1; }";
    // The failed import must not count as done: the file is read afresh, and base, sound the first
    // time, may be declared again.
    EXPECT_EQ(host_.Load("import Library.module;"), 0);
    EXPECT_EQ(Evaluate("F()"), "7\n");
}

TEST_F(FailedText, ThatRunsOutOfRegistersHarmsNoOther) {
    std::string expression = "n";
    // Each turn puts another product in front of a bracket. Its result has to wait in a register
    // until the bracket is computed, so 40 levels need more temporaries than there are.
    for (int i = 0; i < 40; ++i) expression = "n * n - (" + expression + ")";
    EXPECT_EQ(host_.Load("int n = 1; function int F() { int local; return " + expression + "; }"), ZCL_ERR_Fatal_Error);
    EXPECT_NE(host_.TakeLog().find("MakeTempVar():\nNo free temporary register found in file zclstate("),
              std::string::npos);
    // The same shape at a small depth, 1 - (1 - 1), works again, so the registers of the failed
    // function were given back.
    EXPECT_EQ(Evaluate("n * n - (n * n - n)"), "1\n");
}

TEST_F(FailedText, InASelfTestLeavesNoTrace) {
    // A self test names the error its block should produce. A block that fails is discarded, so
    // gone can be declared again after the first one, while Kept, from the block that expects 0,
    // remains usable. Within F the discarded code includes a break out of the surrounding loop and
    // an assignment to gone, neither of which may take effect.
    ASSERT_EQ(host_.Load("delegate int D();\n"
                         "__selftest 1201 { int gone = 1; class 5 {} }\n"
                         "__selftest 0 { class Kept { const int K = 3; } }\n"
                         "__selftest 1213 { class C { method C() { missing; } } D d = function { return 1; }; }\n"
                         "int gone = 4;\n"
                         "function int F() {\n"
                         "    while (true) { __selftest 1213 { int n; if (n) break; gone = 0; missing; } break; }\n"
                         "    __selftest 1 { }\n"
                         "    return gone + Kept::K;\n"
                         "}"),
              0);
    // Each line gives the error found and, in brackets, the one expected. Self tests outside
    // functions are reported in two passes: the missing name in C sits in a method body, so the
    // first pass finds 0 and prints FAIL, and the second finds 1213. Those inside F appear only in
    // the second pass. A FAIL line does not make Load fail.
    EXPECT_EQ(host_.TakeLog(),
              "COMPILER SELF TEST 1201(1201): PASS in script (2,16)\n"
              "COMPILER SELF TEST 0(0): PASS in script (3,13)\n"
              "COMPILER SELF TEST 0(1213): FAIL in script (4,16)\n"
              "COMPILER SELF TEST 1201(1201): PASS in script (2,16)\n"
              "COMPILER SELF TEST 0(0): PASS in script (3,13)\n"
              "COMPILER SELF TEST 1213(1213): PASS in script (4,16)\n"
              "COMPILER SELF TEST 1213(1213): PASS in script (7,35)\n"
              "COMPILER SELF TEST 0(1): FAIL in script (8,17)\n");
    // gone is still 4 and Kept::K is 3.
    EXPECT_EQ(Evaluate("F()"), "7\n");
    // The name d can still be used, but the function returning 1 was discarded with its block, so
    // the call gives null.
    EXPECT_EQ(Evaluate("d() == null"), "1\n");
}

}  // namespace
