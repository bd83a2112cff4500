/*
 * Raises the maximum to at least the minimum first, as std::clamp needs ordered bounds; sizes from
 * 574,18 to 574,354 then turn a resizable style into kWindowNoMaximize.
 */
#include "app/window_rules.h"

#include <algorithm>

namespace tovix {

void WindowRules::Settle() {
    maximum = {std::max(maximum.x, minimum.x), std::max(maximum.y, minimum.y)};
    initial = {std::clamp(initial.x, minimum.x, maximum.x), std::clamp(initial.y, minimum.y, maximum.y)};
    if (style != ZTools::kWindowResizable) return;
    if (maximum == minimum) {
        style = ZTools::kWindowNoResize;
    } else if (maximum != ZTools::ZPoint{kUnlimited, kUnlimited}) {
        style = ZTools::kWindowNoMaximize;
    }
}

}  // namespace tovix
