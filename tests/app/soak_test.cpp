// A long session at the keyboard: thousands of lines, a third of them wrong, beside a live thread and objects.

#include "runtime/state.h"
#include "tests/app/calculator_fixture.h"
#include "zilapi.h"

namespace test {
namespace {

using std::to_string;

class Soak : public CalculatorTest {
protected:
    // Waits until the terminal shows the answer as a line; error lines of earlier faulty lines may stand around it.
    bool Shows(const std::string& answer) {
        return Eventually([&] {
            if (("\n" + Calculator().Text() + "\n").find("\n" + answer + "\n") != std::string::npos) return true;
            Calculator().desktop.Tick();
            return false;
        });
    }

    // Faulty lines are not waited for: their messages are printed in batches, later.
    void EnterFaulty(const std::string& line, Scope scope) { Calculator().Enter(line, scope); }

    int LiveHandles() {
        ZILState* runtime = Calculator().manager.GetRuntime();
        ZILCollectGarbage(runtime);
        return runtime->handles.InUse();
    }
};

TEST_F(Soak, FiveThousandMixedLinesStillGetTheirAnswers) {
    constexpr int kCycles = 834;  // of six lines, two of them wrong
    constexpr int kWarmUp = 100;
    constexpr int kObjectsPerCycle = 100;
    // What a cycle declares stays, a function and a variable, and the objects it makes go.
    constexpr int kMaxHandlesKeptPerCycle = 4;

    ASSERT_EQ(Answer("class Vec { float x, y; method Vec(float a, float b) { x = a; y = b; } "
                     "method float Sum() { return x + y; } }",
                     Scope::kGlobal),
              "OK");
    ASSERT_EQ(Answer("cofunction float Naturals() { for (float n = 0; ; n++) yield n; }", Scope::kGlobal), "OK");
    ASSERT_EQ(Answer("Naturals natural = new Naturals();", Scope::kGlobal), "OK");

    int handles_after_warm_up = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (cycle == kWarmUp) handles_after_warm_up = LiveHandles();
        const std::string c = to_string(cycle);
        SCOPED_TRACE("cycle " + c);

        Calculator().Enter("function float F" + c + "(float x) { return x * 2 + " + c + "; }", Scope::kGlobal);
        ASSERT_TRUE(Shows("OK"));
        Calculator().Enter("float v" + c + " = " + c + " * 10;", Scope::kGlobal);
        ASSERT_TRUE(Shows("OK"));
        Calculator().Enter("F" + c + "(3) + v" + c, Scope::kExpression);
        ASSERT_TRUE(Shows(to_string(6 + 11 * cycle)));
        EnterFaulty("1 +* " + c, Scope::kExpression);
        Calculator().Enter("{ Vec last = null; for (int k = 0; k < " + to_string(kObjectsPerCycle) +
                               "; k++) last = new Vec(k, " + c + "); ResultOut(last.Sum() + natural()); }",
                           Scope::kExpression);
        ASSERT_TRUE(Shows(to_string(kObjectsPerCycle - 1 + 2 * cycle)));
        EnterFaulty("function float G" + c + "(float x) { return x + ; }", Scope::kGlobal);
    }

    // The last faulty line is reported, and everything that was declared is still there.
    ASSERT_TRUE(Eventually([&] {
        Calculator().desktop.Tick();
        return Calculator().Text().find("Error") != std::string::npos;
    }));
    EXPECT_EQ(Answer("F0(1) + F" + to_string(kCycles - 1) + "(1) + v1"), to_string(2 + 2 + kCycles - 1 + 10));
    const int kept = LiveHandles() - handles_after_warm_up;
    EXPECT_LT(kept, (kCycles - kWarmUp) * kMaxHandlesKeptPerCycle) << kept << " handles kept";
}

}  // namespace
}  // namespace test
