// A registered window class on a desktop without a display.
#pragma once

#include <gmock/gmock.h>

#include "gui/windows/window_object.h"
#include "platform/headless_desktop.h"
#include "tests/support/picture.h"

namespace ZTools {

// The screen is 1280 x 800; a frame is 4 wide, and 24 at the top.
class WindowFixture : public testing::Test {
protected:
    explicit WindowFixture(const platform::HeadlessScreen& screen = {}) : desktop_(screen) {
        ZWindowObject::RegisterWindowClass();
    }
    ~WindowFixture() override { ZWindowObject::UnregisterWindowClass(); }

    static constexpr ZPoint kSize{200, 100};
    platform::HeadlessDesktop desktop_;
};

}  // namespace ZTools
