/*
 * Drives windows, the message queue and message boxes on a headless desktop, where tests play the
 * user and read back the pixels. Each window logs its messages and may react through react_, so
 * most tests queue some input, dispatch it and compare the log. Message boxes run a loop of their
 * own, so a test acts on them from a timer of the main window.
 */
#include "platform/window.h"

#include <gmock/gmock.h>

#include "platform/desktop/message_box.h"
#include "platform/headless_desktop.h"
#include "tests/support/picture.h"

namespace platform {
namespace {

using enum MessageKind;
using testing::ElementsAre;
using testing::IsEmpty;

class WindowTest : public testing::Test {
protected:
    Window Open(const WindowOptions& options) {
        const Window window = Window::Create(options, [this](const Message& message) {
            log_.push_back(message);
            if (react_) react_(message);
        });
        // Showing a window causes messages of its own; they are dispatched and dropped so that a
        // test sees only what it brings about.
        window.Show(ShowCommand::kShow);
        queue::DispatchPending();
        log_.clear();
        return window;
    }

    std::vector<MessageKind> TakeKinds() {
        std::vector<MessageKind> kinds;
        // Empties the log while reading it, so each call tells only what came since the last one.
        for (const Message& message : std::exchange(log_, {})) kinds.push_back(message.kind);
        return kinds;
    }

    // Runs a Yes/No box over the main window, doing `act` to it once it is up.
    DialogAnswer Ask(const std::function<void(Window box)>& act) {
        main_.SetTimer(10);
        // Called from within the loop of the box. The timer stops first, so act runs once, and the
        // box is the last window in the list because it was opened last.
        react_ = [&](const Message& message) {
            if (message.kind != kTimer) return;
            main_.SetTimer(0);
            act(desktop_.Windows().back());
        };
        const DialogAnswer answer = RunMessageBox({"Busy", "Go on?", DialogButtons::kYesNo, DialogIcon::kWarning});
        // The handler refers to a parameter of this call and must not outlive it.
        react_ = nullptr;
        return answer;
    }

    HeadlessDesktop desktop_;
    std::vector<Message> log_;
    MessageHandler react_;
    // Declared last because Open uses the desktop, the log and react_, which must already exist.
    Window main_ = Open({.client_size = Size{100, 80}, .position = Point{10, 20}});
};

TEST_F(WindowTest, MessagesComeInOrderOfRankAndQuitStaysForTheOuterLoop) {
    main_.SetTimer(5);
    ASSERT_TRUE(queue::Wait());
    main_.Invalidate();
    // Two requests to repaint lead to a single paint message.
    main_.Invalidate();
    desktop_.Type(main_, U"x");
    queue::PostQuit(7);
    queue::Post({.kind = kClose, .window = main_});

    // Posted messages go first, even the close that was posted after the quit. Dispatching then
    // stops at the quit, leaves it in the queue and returns false.
    EXPECT_FALSE(queue::DispatchPending());
    EXPECT_THAT(TakeKinds(), ElementsAre(kClose));
    EXPECT_EQ(queue::Take()->exit_code, 7);
    // What remains comes by rank: input, then painting, then timers, although the timer was due
    // first.
    for (int i = 0; i < 3; ++i) queue::Dispatch(*queue::Take());
    EXPECT_THAT(TakeKinds(), ElementsAre(kCharacter, kPaint, kTimer));
    main_.SetTimer(0);
    EXPECT_FALSE(queue::Wait(1000));
}

TEST_F(WindowTest, DispatchingPaintsLeavesInputQueued) {
    desktop_.PressKey(main_, Key::kEnter);
    main_.Invalidate();
    queue::DispatchPaints();
    EXPECT_THAT(TakeKinds(), ElementsAre(kPaint));
    queue::DispatchPending();
    EXPECT_THAT(TakeKinds(), ElementsAre(kKeyDown, kCharacter, kKeyUp));
}

TEST_F(WindowTest, ATickSlowerThanItsTimerLetsTheQueueRunEmpty) {
    main_.SetTimer(10'000);
    int ticks = 0;
    react_ = [&](const Message& message) {
        // The limit of three ends the test with a wrong count, where otherwise it might never end.
        if (message.window != main_ || message.kind != kTimer || ++ticks > 3) return;
        queue::Wait();  // until the next tick is due
    };
    desktop_.Tick();
    EXPECT_EQ(ticks, 1);
}

TEST_F(WindowTest, InputGoesToTheFocusTheCaptureOrTheChildUnderThePointer) {
    const Window child = Open({.client_size = Size{20, 20}, .position = Point{50, 40}, .parent = main_});
    react_ = [&](const Message& message) {
        // From the press on, the child has both the capture and the focus.
        if (message.kind == kButtonDown) message.window.CaptureMouse(), message.window.TakeFocus();
        if (message.kind == kButtonUp) message.window.ReleaseMouse();
    };
    desktop_.Type(main_, U"a");
    desktop_.PressButton(main_, {55, 41});
    // Outside the child, which gets it all the same through its capture: 0,0 in the main window is
    // -50,-40 from the child at 50,40.
    desktop_.ReleaseButton(main_, {0, 0});
    desktop_.MovePointer(main_, {1, 1});
    desktop_.Type(main_, U"b");
    queue::DispatchPending();

    std::vector<std::pair<Window, Point>> seen;
    for (const Message& message : log_) seen.emplace_back(message.window, message.point);
    EXPECT_THAT(seen,
                ElementsAre(std::pair(main_, Point()), std::pair(child, Point{5, 1}), std::pair(child, Point{-50, -40}),
                            std::pair(main_, Point{1, 1}), std::pair(child, Point())));
    // The main window is at 10,20 and its frame adds 4 and 24, so its client area starts at 14,44.
    // The child lies 50,40 further on and has no frame.
    EXPECT_EQ(child.OuterRect(), (Rect{64, 84, 84, 104}));
}

TEST_F(WindowTest, AHandlerMayDestroyItsWindowAndTheChildrenGoToo) {
    const Window child = Open({.parent = main_});
    child.SetTimer(5);
    react_ = [&](const Message&) { main_.Destroy(); };
    // The first letter destroys the window, so the second is never delivered. Nor does the timer
    // of the child fire; both windows report only their end.
    desktop_.Type(main_, U"ab");
    desktop_.Tick();
    EXPECT_THAT(TakeKinds(), ElementsAre(kCharacter, kDestroy, kDestroy));
    EXPECT_FALSE(main_ || child);
    // A handle to a destroyed window may still be asked and gives an empty answer.
    EXPECT_EQ(main_.OuterRect(), Rect());
    EXPECT_FALSE(Window::Create({.parent = main_}, nullptr));
}

TEST_F(WindowTest, SizeLimitsBindTheUserButNotTheProgram) {
    main_.SetSizeLimits({100, 10}, {100, 80});
    const auto drag_to = [&](Size size) {
        desktop_.Resize(main_, size);
        queue::DispatchPending();
        return main_.ClientSize();
    };
    EXPECT_EQ(drag_to({300, 5}), (Size{100, 10}));
    // The frame takes 8 by 28 here, which leaves 200 by 200, beyond the limits set above.
    main_.SetOuterSize({208, 228});
    EXPECT_EQ(log_.back().size, (Size{200, 200}));
    EXPECT_EQ(drag_to({100, 50}), (Size{100, 50}));
    EXPECT_EQ(drag_to({200, 200}), (Size{100, 80}));
}

TEST_F(WindowTest, OnlyChangedPixelsTravelToTheDisplay) {
    Canvas canvas = *Canvas::Create({100, 80});
    main_.Present(canvas);
    EXPECT_THAT(desktop_.TakePresented(), ElementsAre(canvas.Bounds()));
    main_.Present(canvas);
    EXPECT_THAT(desktop_.TakePresented(), IsEmpty());

    canvas.At(5, 2) = canvas.At(9, 3) = canvas.At(99, 79) = Rgb(1, 2, 3);
    main_.Present(canvas);
    // The right and bottom edges are exclusive. The two close pixels share one rectangle from 5,2
    // to 10,4, while the far corner travels alone.
    EXPECT_THAT(desktop_.TakePresented(), ElementsAre(Rect{5, 2, 10, 4}, Rect{99, 79, 100, 80}));
    EXPECT_EQ(desktop_.Pixels(main_).At(9, 3), Rgb(1, 2, 3));
}

TEST_F(WindowTest, AMessageBoxIsAnsweredByKeyMouseCloseOrQuit) {
    const auto press = [&](std::vector<Key> keys) {
        return Ask([&](Window box) {
            for (const Key key : keys) desktop_.PressKey(box, key);
        });
    };
    EXPECT_EQ(press({Key::kEnter}), DialogAnswer::kYes);
    EXPECT_EQ(press({Key::kEscape}), DialogAnswer::kNo);
    EXPECT_EQ(press({Key::kTab, Key::kEnter}), DialogAnswer::kNo);
    EXPECT_EQ(Ask([&](Window box) {
                  const Size size = box.ClientSize();
                  const Point no{size.width - 30, size.height - 20};
                  const Point yes = no - Point{100, 0};
                  desktop_.PressButton(box, no);
                  // Letting go away from the button must not count as an answer, so the click on
                  // Yes that follows decides.
                  desktop_.ReleaseButton(box, {1, 1});
                  desktop_.Click(box, yes);
              }),
              DialogAnswer::kYes);
    EXPECT_EQ(Ask([&](Window box) { desktop_.Input({.kind = kClose, .window = box}); }), DialogAnswer::kNo);
    // The quit ends the box with a No but stays in the queue, so that the outer loop sees it too.
    EXPECT_EQ(Ask([](Window) { queue::PostQuit(3); }), DialogAnswer::kNo);
    EXPECT_EQ(queue::Peek()->kind, kQuit);
    EXPECT_THAT(desktop_.Windows(), ElementsAre(main_));
}

TEST_F(WindowTest, BehindAMessageBoxWindowsPaintButTakeNoInput) {
    Ask([&](Window box) {
        log_.clear();
        // Key and close are meant for the window behind the box and must be dropped; only the
        // paint gets through.
        desktop_.PressKey(main_, Key::kEnter);
        desktop_.Input({.kind = kClose, .window = main_});
        main_.Invalidate();
        queue::DispatchPending();
        EXPECT_THAT(TakeKinds(), ElementsAre(kPaint));
        // Answers the box, as Ask would otherwise not return.
        desktop_.PressKey(box, Key::kEnter);
    });
}

}  // namespace
}  // namespace platform
