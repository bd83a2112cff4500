// A document of views in a window of a real X server, worked with real keys and a real pointer.
#include <cstdlib>
#include <optional>

#include "document_fixture.h"
#include "platform/clipboard.h"
#include "platform/screen.h"
#include "tests/support/virtual_desktop.h"

namespace ZTools::test {
namespace {

// The box spans x 200 to 320 and overlaps the scroll view, which ends at x 270. The drag therefore
// starts at 300,100, where only the box lies, and the later pixel checks use points clear of the
// moved box.
constexpr char kDocument[] =
    "<zml><parameters></parameters><surfaces><surface><views>"
    "<colorbox color='#4070a0'>"
    "<colorbox name='box' pos='200,60' size='120,80' color='#ffa000' opacity='60' style='raised,largeedge' "
    "shadowsize='6' flags='wantdrag,canmove'/>"
    "<scrollview pos='10,10' size='260,110' backcolor='#c0c0c0'>"
    "<terminalcontrol name='terminal' cols='40' rows='12' flags='wantall,candoall'/>"
    "</scrollview></colorbox>"
    "</views></surface></surfaces></zml>";

bool DispatchUntil(const std::function<bool()>& condition) {
    // The condition is tried only after pending events have been dispatched, since real X events
    // may arrive some time after xdotool returns.
    return ::test::Eventually([&] { return platform::queue::DispatchPending() && condition(); });
}

// What the X server shows at a point of the window.
std::optional<platform::Pixel> ScreenPixel(const ZPaneWindow& window, platform::Point client) {
    const std::optional<platform::Canvas> grab =
        platform::GrabScreen(platform::Rect::At(window.GetWindow().ClientToScreen(client), {1, 1}));
    if (!grab) return std::nullopt;
    // The top byte is masked off so that the value compares equal to platform::Rgb. A failed grab
    // gives nullopt, which equals no colour, so the caller tries again.
    return grab->At(0, 0) & 0xFFFFFF;
}

TEST(RealWindowTest, ADocumentTakesKeysAndMouse) {
    const ::test::VirtualDesktop desktop;
    ASSERT_EQ(ZWindowObject::RegisterWindowClass(), kOk);
    DocumentManager manager;
    ZPaneWindow window;
    const ZPoint size{400, 200};
    ASSERT_EQ(manager.Initialize(kDocument), kOk);
    ASSERT_EQ(window.Create(kWindowResizable, "Views", &size, nullptr), kOk);
    window.SetPaneManager(&manager);
    manager.SetSize(size.x, size.y);
    ASSERT_EQ(manager.Open(), kOk);
    window.Show(platform::ShowCommand::kShow);
    const std::string id = desktop.Activate("Views");
    const auto drag = [&](const char* x0, const char* y0, const char* x1, const char* y1) {
        desktop.Xdotool({"mousemove", "--window", id, x0, y0, "mousedown", "1", "mousemove", "--window", id, x1, y1,
                         "mouseup", "1"});
    };

    drag("300", "100", "330", "130");
    // The box moves as far as the pointer did, 30,30, from 200,60 to 230,90.
    EXPECT_TRUE(DispatchUntil([&] { return manager.FindView("box")->GetPosition() == ZPoint{230, 90}; }));

    std::string entered;
    manager.on_line = [&entered](const std::string& line) {
        entered = line;
        return kEventHandled;
    };
    // With 7-pixel cells starting at x 11, the drag from 15 to 38 selects columns 0 to 3. It is
    // made before any text is typed, and the block still stands when Ctrl+C copies its four cells,
    // "Hell".
    drag("15", "15", "38", "15");
    desktop.Type("ello, World");
    desktop.Press("Home");
    desktop.Type("H");
    desktop.Press("Return");
    desktop.Press("ctrl+c");
    EXPECT_TRUE(DispatchUntil([&] { return entered == "Hello, World\n" && platform::ClipboardText() == "Hell"; }));

    // The pixels reach the screen: the frame's colour, and the terminal's white page inside the scroll view.
    EXPECT_TRUE(DispatchUntil([&] {
        return ScreenPixel(window, {380, 180}) == platform::Rgb(0x40, 0x70, 0xa0) &&
               ScreenPixel(window, {200, 100}) == platform::Rgb(255, 255, 255);
    }));
    if (const char* shot = std::getenv("TOVIX_SCREENSHOT")) ::test::RunProgram({"import", "-window", "root", shot});

    // The window goes before its class is unregistered, and the connection is closed while the
    // virtual desktop, declared first and so destroyed last, still exists.
    window.Destroy();
    ZWindowObject::UnregisterWindowClass();
    platform::CloseDesktop();
}

}  // namespace
}  // namespace ZTools::test
