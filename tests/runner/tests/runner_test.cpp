#include <gmock/gmock.h>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(ZarvelRun, AnswersHowTheScriptsEnded) {
    struct Case {
        const char* script;
        int exit_code;
        const char* output;
    };
    const Case kCases[] = {
        {"function main() { Print(7 / 2); }", 0, "^3.5\n$"},
        {"function main() { Print(1) }", 1, "^Error 1242"},
        {"function other() {}", 1, "no function main"},
        {"function main() { Print(1); Print(1 / (base - 7)); }", 2,
         "^1\nVIRTUAL MACHINE EXCEPTION AT [0-9]+: 1007 DIVISION BY ZERO EXCEPTION\n$"},
    };
    const test::TempFolder folder;
    const std::string first = folder.Write("first.zc", "import Host; using Host; float base = 7;");
    for (const Case& row : kCases) {
        const test::Outcome outcome =
            test::RunProgram({TOVIX_ZARVEL_RUN, "-o", "default-float=1", first, folder.Write("second.zc", row.script)});
        EXPECT_EQ(outcome.exit_code, row.exit_code) << row.script;
        EXPECT_THAT(outcome.output, testing::ContainsRegex(row.output));
    }
}

// A weak reference reads null once the last strong one is gone, in a loop long enough to run as steps.
TEST(ZarvelRun, AnswersAlikeWithAndWithoutSteps) {
    const test::TempFolder folder;
    const std::string script = folder.Write("box.zc", R"(import Host;
        class Box { int v; method Box() { v = 3; } }
        function main() {
            int acc = 0;
            for (int i = 0; i < 300; i++) {
                Box b = new Box(); weak Box w = b;
                acc += b.v;
                b = null;
                if (w != null) acc += 1000;
            }
            Host::Print(acc);
        })");
    for (const char* options : {"optimize=0", "optimize=3", "optimize=3,stack-locals=0"}) {
        for (const bool uses_steps : {true, false}) {
            std::vector<std::string> command = {TOVIX_ZARVEL_RUN, "-o", options, script};
            if (!uses_steps) command.insert(command.begin() + 1, "--no-steps");
            const test::Outcome outcome = test::RunProgram(command);
            EXPECT_EQ(outcome.exit_code, 0) << options;
            EXPECT_EQ(outcome.output, "900\n") << options << (uses_steps ? "" : ", without steps");
        }
    }
}

TEST(ScriptRunner, FailsWhatBreaksItsExpectations) {
    const std::pair<const char*, const char*> kCases[] = {
        {"function main() { Print(1); } // expect: 2", "expected \"2\", got \"1\""},
        {"function main() { Print(1); Print(2); } // expect: 1", "expected nothing, got \"2\""},
        {"int a; // expect error: 1206", "expected 1206, got 0"},
        {"int a; // expect warning: 1500", "Warning 1500 is missing"},
        {"int a; // expect exception: 1002", "expected 1002, got 0"},
        {"int a; // expect eror: 1", "unknown expectation"},
        {"int a;", "expects nothing"},
        {"function main() { array a; a[0] = a; Print(1); } // expect: 1", "handles were lost"},
        {"array a; function main() { a[0] = a; Print(1); } // expect: 1", "at teardown"},
    };
    const test::TempFolder folder;
    for (const auto& [script, complaint] : kCases) {
        const test::Outcome outcome = test::RunProgram({TOVIX_SCRIPT_RUNNER, folder.Write("case.zc", script)});
        EXPECT_EQ(outcome.exit_code, 1) << script;
        EXPECT_THAT(outcome.output, testing::HasSubstr(complaint));
    }
}

}  // namespace
