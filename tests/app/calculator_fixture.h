// Tests of the calculator that need no display.
#pragma once

#include <gtest/gtest.h>

#include "tests/app/headless_calculator.h"
#include "tests/support/child_process.h"
#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace test {

class CalculatorTest : public testing::Test {
protected:
    using Scope = HeadlessCalculator::Scope;

    // Starts it at the first use, so that a test can write modules before.
    HeadlessCalculator& Calculator() { return calculator_ ? *calculator_ : calculator_.emplace(home_.Path()); }

    // Messages are printed in batches, so this waits for the terminal to show something.
    std::string Answer(std::string_view line, Scope scope = Scope::kExpression) {
        Calculator().Enter(line, scope);
        Eventually([this] {
            if (!Calculator().Text().empty()) return true;
            Calculator().desktop.Tick();
            return false;
        });
        return Calculator().Text();
    }

    TempFolder home_;

private:
    ScopedCurrentDirectory directory_{home_.Path()};
    std::optional<HeadlessCalculator> calculator_;
};

}  // namespace test
