// The sizes and the frame of the main window, as the window document asks for them.
#pragma once

#include "foundation/geometry.h"
#include "gui/windows/window_object.h"

namespace tovix {

// The sizes are those of the client area.
struct WindowRules {
    static constexpr int kUnlimited = 32000;

    // Puts the sizes in order, and gives a resizable window only the frame that its sizes leave room for.
    void Settle();

    ZTools::ZPoint minimum;
    ZTools::ZPoint maximum{kUnlimited, kUnlimited};
    ZTools::ZPoint initial;
    int style = ZTools::kWindowResizable;
};

}  // namespace tovix
