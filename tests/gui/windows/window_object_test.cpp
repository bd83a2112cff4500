/*
 * Takes top-level, child and application windows through creation, sizing, failure and destruction
 * on a simulated desktop. The fixture registers the shared window class before each test, and
 * every window depends on it: none can be created without it, and it cannot be removed while one
 * is alive. That makes a successful removal of the class a proof that no window is left.
 * Operations report failure as -1, and exceptions thrown in a handler do not get out to the
 * caller.
 */
#include "gui/windows/app_object.h"
#include "tests/gui/windows/window_fixture.h"

namespace ZTools {
namespace {

using platform::Message;
using platform::MessageKind;
using platform::Rect;

using WindowObjectTest = WindowFixture;

TEST_F(WindowObjectTest, OperationsInTheWrongStateFail) {
    ZWindowObject object;
    // The fixture has already registered the class, and a second registration is refused.
    EXPECT_EQ(ZWindowObject::RegisterWindowClass(), -1);
    EXPECT_EQ(object.Destroy(), -1);
    EXPECT_EQ(object.Show(platform::ShowCommand::kShow), -1);
    ASSERT_EQ(object.Create(kWindowResizable, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(object.GetWindow().Title(), "ZWindowObjectTitle");
    EXPECT_EQ(object.Create(kWindowResizable, nullptr, nullptr, nullptr), -1);
    // Refused because the window still exists; once it is destroyed the same call succeeds.
    EXPECT_EQ(ZWindowObject::UnregisterWindowClass(), -1);
    EXPECT_EQ(object.Destroy(), 0);
    EXPECT_EQ(ZWindowObject::UnregisterWindowClass(), 0);
    EXPECT_EQ(object.Create(kWindowResizable, nullptr, nullptr, nullptr), -1);
}

TEST_F(WindowObjectTest, TopLevelWindowsAreCentredByTheirOuterSize) {
    // With a frame of 4 and a top of 24, 200 by 100 becomes 208 by 128, so the left edge is (1280
    // - 208) / 2 = 536 and the top (800 - 128) / 2 = 336. Without a frame it is (1280 - 200) / 2 =
    // 540 and 350.
    constexpr Rect kFramed{536, 336, 744, 464};
    constexpr Rect kBare{540, 350, 740, 450};
    // The second value is the type that the window records: 5 is treated as 4, and the unknown 9
    // as 1.
    const std::tuple<int, int, Rect> cases[] = {{1, 1, kFramed}, {2, 2, kFramed}, {3, 3, kFramed},
                                                {4, 4, kBare},   {5, 4, kBare},   {9, 1, kFramed}};
    for (const auto& [type, recorded, rect] : cases) {
        ZWindowObject object;
        ASSERT_EQ(object.Create(type, "title", &kSize, nullptr), 0);
        EXPECT_EQ(object.GetCreationType(), recorded);
        EXPECT_EQ(object.GetWindow().OuterRect(), rect);
    }
    ZWindowObject object;
    ZPoint position{14, 34};
    // Turns the wanted corner of the client area into that of the frame: 14 - 4 = 10 and 34 - 24 =
    // 10.
    ZWindowObject::AdjustFrameToClient(kWindowNoResize, position);
    object.Create(kWindowNoResize, "title", nullptr, &position);
    object.Show(platform::ShowCommand::kShow);
    object.ResizeCentered(50, 50, false);
    // Without centring the corner stays in place, and the outer size is 50 + 8 by 50 + 28.
    EXPECT_EQ(object.GetWindow().OuterRect(), (Rect{10, 10, 68, 88}));
    object.ResizeCentered(kSize.x, kSize.y, true);
    EXPECT_EQ(object.GetWindow().OuterRect(), kFramed);
}

TEST_F(WindowObjectTest, AChildFillsItsParentUnlessItHasASize) {
    const ZPoint corner{0, 0}, position{5, 6}, size{10, 10};
    ZWindowObject parent, filling, placed;
    parent.Create(kWindowInvisible, nullptr, &kSize, &corner);
    filling.Create(kWindowResizable, nullptr, nullptr, &position, parent.GetWindow());
    placed.Create(kWindowResizable, nullptr, &size, &position, parent.GetWindow());
    // Without a size the position is ignored as well. The parent is frameless at 0,0, so positions
    // in it and on the screen are the same.
    EXPECT_EQ(filling.GetWindow().OuterRect(), (Rect{0, 0, 200, 100}));
    EXPECT_EQ(placed.GetWindow().OuterRect(), (Rect{5, 6, 15, 16}));
    EXPECT_EQ(placed.GetCreationType(), kWindowInvisible);
    parent.Destroy();
    // The window has already gone with its parent, so there is nothing left to destroy.
    EXPECT_EQ(placed.Destroy(), -1);
}

TEST_F(WindowObjectTest, AnErrorInAHandlerDestroysTheWindow) {
    struct Failing : ZWindowObject {
        int HandleMessage(const Message& message) override {
            if (message.kind == failing_kind) throw ZError(-2);
            return kDefaultHandling;
        }
        void OnTimer() override { throw ZError(-25); }
        MessageKind failing_kind = MessageKind::kCreate;
    } object;
    // An error while the window is being created makes creation itself fail, with -1 and not the
    // code that was thrown.
    EXPECT_EQ(object.Create(kWindowResizable, nullptr, &kSize, nullptr), -1);

    object.failing_kind = MessageKind::kDestroy;
    ASSERT_EQ(object.Create(kWindowResizable, nullptr, &kSize, nullptr), 0);
    object.SetTimer(10);
    // The timer's error destroys the window, and the handler throws again during that destruction.
    // The window must still go completely, or the class could not be removed below.
    desktop_.Tick();
    EXPECT_FALSE(object.GetWindow());
    EXPECT_EQ(ZWindowObject::UnregisterWindowClass(), 0);
}

TEST_F(WindowObjectTest, TheApplicationFollowsActivationAndQuitsWithItsWindow) {
    ZAppObject app;
    void* memory = ::operator new(8);
    app.AdoptObject(memory);
    // Adopting the same memory twice must not lead to its being freed twice.
    app.AdoptObject(memory);
    app.Create(kWindowResizable, "app", &kSize, nullptr);
    ASSERT_EQ(ZAppObject::GetMainWindow(), app.GetWindow());
    app.Show(platform::ShowCommand::kMinimize);
    desktop_.Tick();
    EXPECT_FALSE(app.IsActive());

    desktop_.Input({.kind = MessageKind::kClose, .window = app.GetWindow()});
    // False says that the quit message was met, which closing the main window has caused.
    EXPECT_FALSE(platform::queue::DispatchPending());
    EXPECT_EQ(ZAppObject::GetMainWindow(), platform::Window());
}

TEST(AppObject, SplitsTheCommandLineAndFindsTheExecutable) {
    // A quote begins a new argument even in the middle of a word, so e"f" gives two. Empty quotes
    // give none, one kind of quote may enclose the other, and an open quote runs to the end of the
    // line.
    const std::pair<const char*, const char*> cases[] = {
        {"a \"b c\" 'd'\te\"f\"", "a|b c|d|e|f"}, {" \"\" '' ", ""}, {"'say \"x\"' \"open end", "say \"x\"|open end"}};
    for (const auto& [line, arguments] : cases) {
        ZAppObject app;
        ASSERT_EQ(app.Initialize(line, platform::ShowCommand::kShow), 0);
        ZString joined;
        EXPECT_EQ(app.GetArguments().Join(joined, "|").Str(), arguments);
    }
    EXPECT_EQ(ZAppObject::GetApplication(), nullptr);
    // This is the name of the test program, so renaming its build target means changing it here.
    EXPECT_EQ(ZAppObject::GetExecutablePath().GetFileName().Str(), "gui_tests");
}

}  // namespace
}  // namespace ZTools
