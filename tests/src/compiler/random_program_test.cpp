#include "tests/src/compiler/random_program.h"

#include <gtest/gtest.h>

#include "tests/runner/script_host.h"

namespace {

constexpr uint32_t kProgramCount = 100;

// With --gtest_shuffle and --gtest_repeat, every round tries other programs.
uint32_t FirstSeed() {
    return GTEST_FLAG_GET(shuffle) ? testing::UnitTest::GetInstance()->random_seed() * kProgramCount : 0;
}

TEST(RandomPrograms, PrintTheSameHoweverTheyAreCompiled) {
    for (uint32_t seed = FirstSeed(); seed < FirstSeed() + kProgramCount; ++seed) {
        const std::string program = test::RandomProgram(seed);
        const test::ScriptResult plain = test::RunScript(program, "optimize=0");
        ASSERT_EQ(plain.error, 0) << "seed " << seed << "\n" << plain.log << program;
        ASSERT_NE(plain.output, "");
        for (const char* options :
             {"optimize=1", "optimize=2", "optimize=3", "optimize=0,stack-locals=0", "optimize=3,stack-locals=0"}) {
            const test::ScriptResult result = test::RunScript(program, options);
            ASSERT_EQ(result.error, 0) << "seed " << seed << ", " << options << "\n" << result.log << program;
            ASSERT_EQ(result.output, plain.output) << "seed " << seed << ", " << options << "\n" << program;
        }
    }
}

}  // namespace
