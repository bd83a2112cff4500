/*
 * Checks the wording, format and destination of what the compiler reports. Most cases run a short
 * script under given options and compare the complete log, so a surplus message fails as surely as
 * a missing one. The other tests cover positions in imported files, fatal errors, which skip the
 * message queue, and the verbose report.
 */
#include "compiler/diagnostics.h"

#include <gmock/gmock.h>

#include "compiler/state.h"
#include "compiler/zilcompiler.h"
#include "tests/runner/script_host.h"
#include "tests/support/temp_folder.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

TEST(Diagnostics, MessagesHaveTheChosenFormatAndLevel) {
    struct Case {
        const char* options;
        const char* text;
        const char* log;
    };
    // The number in brackets after a warning code is its level. Warning 1511 has level 4 and stays
    // silent by default, but appears with warning-level=4; warning 1517 has level 3 and is
    // silenced by warning-level=0.
    const char* const kTruncates = "float f;\nint i = f;";
    // Columns point just past the offending token, and a leading tab counts as four. In the first
    // text the tab takes columns 1 to 4 and x is column 11, so 12 is reported. The ms format gives
    // only the line, and errors found after parsing, such as a method without a body, carry no
    // position at all.
    const Case kCases[] = {
        {"", "\n\tusing x;", "Error 1213: 'x' - Undefined identifier in script (2,12)\n"},
        {"error-format=ms", "\nusing x;", "script(2): Error 1213: 'x' - Undefined identifier\n"},
        {"", "int a;\n  a @", "Error 1201: '@' - Unexpected token in script (2,6)\n"},
        {"", R"(string s = "a\x100";)",
         R"(Error 1286: '\x100' - Character value too large in string literal in script (1,19))"
         "\n"},
        // Each pass applies the options, and one warns.
        {"", "option \"x=1; optimize=9\";",
         "Warning 1503(3): 'x' - Ignoring unknown compiler option in script (1,25)\n"
         "Warning 1504(3): 'optimize=9' - Ignoring invalid option value in script (1,25)\n"},
        {"", kTruncates, ""},
        {"warning-level=4,error-format=ms", kTruncates,
         "script(2): Warning 1511(4): Conversion from 'float' to 'int', value might get truncated\n"},
        {"", "function f(int a, float b);",
         "Warning 1517(3): '__global::f(int,float)' - Function declared but not defined, generating default code\n"},
        {"warning-level=0", "function f();", ""},
        {"error-format=ms", "class A { method A(); }", "Error 1218: 'A::A()' - Function declared but not defined\n"},
        // The end of a constructor names the member it left without a value; a return names nothing.
        {"error-format=ms", "class A { int a; method A() {} }",
         "script(1): Error 1250: 'int A::a' - Constructor does not initialize member variable in all cases\n"},
        {"error-format=ms", "class A { int a; method A() { return; } }",
         "script(1): Error 1250: '' - Constructor does not initialize member variable in all cases\n"},
        // A cofunction is known by its own name, though its thread type is known by the class's.
        {"error-format=ms", "class A { cofunction int G() { return 1; } }",
         "script(1): Error 1259: 'G' - Cannot use 'return' in cofunction, use 'yield'\n"},
        {"error-format=ms", "class A { cofunction int G(int n) { yield n; } method A() { G g = new G(); } }",
         "script(1): Error 1214: 'G' - Function undefined or no overload accepts the specified arguments\n"},
    };
    // Each row runs in a program of its own, so options and declarations do not carry over to the
    // next.
    for (const Case& row : kCases) EXPECT_EQ(test::RunScript(row.text, row.options).log, row.log) << row.text;
}

TEST(Diagnostics, LexicalErrorNamesTheImportedFile) {
    const test::TempFolder folder;
    const std::string path = folder.Write("bad.zc", "int a;\nint $;");
    test::ScriptHost host;
    ZCLAddImportPath(host.state(), folder.Path().c_str());
    EXPECT_EQ(host.Build("import Library.bad;"), ZCL_ERR_Unexpected_Token);
    // The position counts within the imported file, not within the text that imports it.
    EXPECT_EQ(host.TakeLog(), "Error 1201: '$' - Unexpected token in " + path + " (2,6)\n");
}

TEST(Diagnostics, FatalErrorGoesOutAtOnce) {
    test::ScriptHost host;
    // The callback is the host's own log function, so both ways out end in the same log. That is
    // why the report is expected twice below.
    ZCLSetFatalErrorCallback(host.state(), host.state()->log_proc);
    ZCLState& state = *host.state()->compiler;
    ZCLFile file;
    file.Open("text", "\n word", "", {});
    state.file = &file;
    EXPECT_EQ(FatalError(state, kCompilerUnit, 7, "Broken", "p_check"), ZCL_ERR_Fatal_Error);
    const std::string report =
        "\n\nFatal error in function p_check():\nBroken in file zclstate(7)\n"
        "While compiling script text, line 2, column 6\n\n";
    EXPECT_EQ(host.TakeLog(), report + report);
    EXPECT_TRUE(state.fatal_error);
    // The report has already gone out, so it must not wait in the queue as well.
    EXPECT_EQ(ZCLTakeMessage(host.state()), std::nullopt);
}

TEST(Diagnostics, VerboseReportsEveryStep) {
    test::ScriptHost host("verbose=1");
    // The nested copies of a into b and c give the optimizer something to remove.
    ASSERT_EQ(host.Build("function int f(int a) { { int b = a; { int c = b; } } return a; }"), 0);
    const std::string log = host.TakeLog();
    EXPECT_THAT(log, HasSubstr("Compiling 'script'\nLinking ...\n"));
    // The dots around int match the parentheses of the signature without any escaping. Counts and
    // sizes are left open, so that a better optimizer does not break the test.
    EXPECT_THAT(log, ContainsRegex("Optimizing function int __global::f.int. \\.\\.\\.\n"
                                   "Saved [0-9]+ instructions in [0-9] of [0-9]+ passes.\n"
                                   "Code size reduced from [0-9]+ to [0-9]+ bytes.\n"));
    EXPECT_THAT(log, ContainsRegex("bytes in total.\n2 Files, 0 Errors, 0 Warnings, [0-9.e-]+ seconds.\n$"));

    VerbosePrint(*host.state()->compiler, "%5000s", "x");
    // The field asks for 5000 characters, but verbose output is cut to a fixed length instead of
    // growing with the text.
    EXPECT_EQ(host.TakeLog().size(), 4090u);
}

}  // namespace
