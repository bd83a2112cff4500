/*
 * Settles a table of window rules and checks the initial size and frame style that come out.
 */
#include "app/window_rules.h"

#include <gtest/gtest.h>

namespace tovix {
namespace {

using namespace ZTools;

TEST(WindowRules, OrderTheSizesAndChooseTheFrame) {
    const struct {
        WindowRules given;
        ZPoint initial;
        int style;
    } cases[] = {
        {{{574, 18}, {574, 354}, {574, 354}}, {574, 354}, kWindowNoMaximize},
        {{{200, 100}, {50, 50}, {10, 900}}, {200, 100}, kWindowNoResize},
        {{{200, 100}, {32000, 32000}, {10, 900}}, {200, 900}, kWindowResizable},
        {{{1, 1}, {1, 1}, {}, kWindowInvisible}, {1, 1}, kWindowInvisible},
    };
    for (auto [rules, initial, style] : cases) {
        // In the third row the width of 10 rises to the minimum of 200 while the height of 900
        // stays, so width and height are bounded separately.
        rules.Settle();
        EXPECT_EQ(rules.initial, initial);
        EXPECT_EQ(rules.style, style);
    }
}

}  // namespace
}  // namespace tovix
