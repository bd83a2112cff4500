#include "tests/src/compiler/random_program.h"

#include <gtest/gtest.h>

#include <climits>

#include "runtime/steps/step_cache.h"
#include "tests/runner/script_host.h"

namespace {

constexpr uint32_t kProgramCount = 50;

// With --gtest_shuffle and --gtest_repeat, every round tries other programs.
uint32_t FirstSeed() {
    return GTEST_FLAG_GET(shuffle) ? testing::UnitTest::GetInstance()->random_seed() * kProgramCount : 0;
}

// After how many instructions the interpreter translates a function into fused steps.
constexpr int kAtOnce = 1;
constexpr int kSoon = 40;
constexpr int kNever = INT_MAX;

struct Variant {
    const char* options;
    int patience;
};

constexpr Variant kPlain = {"optimize=0", kNever};
constexpr Variant kVariants[] = {
    {"optimize=0", kAtOnce},
    {"optimize=1", kSoon},
    {"optimize=2", kNever},
    {"optimize=3", kAtOnce},
    {"optimize=0,stack-locals=0", kNever},
    {"optimize=3,stack-locals=0", kAtOnce},
};

std::string OutputOf(const std::string& program, const Variant& variant) {
    test::ScriptHost host(variant.options);
    host.ImportHost();
    host.state()->steps->SetPatience(variant.patience);
    EXPECT_EQ(host.Load(program), 0) << variant.options << "\n" << host.TakeLog();
    EXPECT_EQ(host.Call(), 0) << variant.options;
    return host.TakeOutput();
}

TEST(RandomPrograms, PrintTheSameHoweverTheyAreCompiledAndRun) {
    for (uint32_t seed = FirstSeed(); seed < FirstSeed() + kProgramCount; ++seed) {
        const std::string program = test::RandomProgram(seed);
        const std::string expected = OutputOf(program, kPlain);
        EXPECT_NE(expected, "");
        for (const Variant& variant : kVariants) EXPECT_EQ(OutputOf(program, variant), expected) << variant.options;
        ASSERT_FALSE(HasFailure()) << "seed " << seed << "\n" << program;
    }
}

}  // namespace
