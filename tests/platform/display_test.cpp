// The desktop layer on a real X display with a window manager.

#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>

#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/screen.h"
#include "tests/support/picture.h"
#include "tests/support/virtual_desktop.h"

namespace platform {
namespace {

using enum MessageKind;

// The handler paints the whole client area in this colour, so finding it on the screen shows that
// the window is there, uncovered and painted.
constexpr Pixel kFill = Rgb(200, 100, 50);
constexpr Size kSize{300, 200};

// Holds one window on a virtual desktop and logs each message it gets. Tests act as the user
// through user_, then run the queue until the log or the screen shows the effect.
class DisplayTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenDesktop());
        window_ = Window::Create(
            {.style = WindowStyle::kNoMaximize, .title = "probe", .client_size = kSize, .position = Point{100, 80}},
            [this](const Message& message) { Handle(message); });
        // Read before the window is shown, so that tests can compare this early answer with the
        // place the window really gets.
        promised_rect_ = window_.OuterRect();
        // The width is fixed at 300, while the height may vary from 50 to 200.
        window_.SetSizeLimits({kSize.width, 50}, kSize);
        ASSERT_TRUE(window_.Show(ShowCommand::kShow));
        id_ = user_.Activate("^probe$");
        // Tests start only once the window is active and painted, so typed keys reach it and the
        // log holds at least one activation.
        ASSERT_TRUE(RunUntil([&] { return Count(kActivate) > 0 && Count(kPaint) > 0; }));
    }
    void TearDown() override { CloseDesktop(); }

    // Logs first, then reacts. A test that starts a timer must set on_timer_ beforehand, since
    // calling an empty std::function throws. Painting uses the current client size, so the fill
    // also covers a window that has grown.
    void Handle(const Message& message) {
        log_.push_back(message);
        if (message.kind == kTimer) on_timer_();
        if (message.kind != kPaint) return;
        Canvas canvas = *Canvas::Create(window_.ClientSize());
        Painter(canvas).Fill(canvas.Bounds(), kFill);
        window_.Present(canvas);
    }

    // The queue is dispatched before each look at the condition, because the awaited messages
    // arrive only that way. While DispatchPending returns false the condition does not count as
    // met.
    static bool RunUntil(const std::function<bool()>& condition) {
        return test::Eventually([&] { return queue::DispatchPending() && condition(); });
    }

    std::vector<Message> Logged(MessageKind kind) const {
        std::vector<Message> messages;
        std::copy_if(log_.begin(), log_.end(), std::back_inserter(messages), [&](auto& m) { return m.kind == kind; });
        return messages;
    }
    size_t Count(MessageKind kind) const { return Logged(kind).size(); }

    // Reads one pixel of the screen itself, not of the canvas, at a point given in client
    // coordinates. A window passed as hidden is left out of the grab.
    Pixel ScreenPixel(Point client, Window hidden = {}) const {
        return GrabScreen(Rect::At(window_.ClientToScreen(client), {1, 1}), hidden)->At(0, 0);
    }

    test::VirtualDesktop user_;
    Window window_;
    std::string id_;
    Rect promised_rect_;
    std::vector<Message> log_;
    std::function<void()> on_timer_;
};

TEST_F(DisplayTest, KeysAndTheMouseArrive) {
    user_.Type("a+B");
    user_.Xdotool({"key", "ctrl+c", "ctrl+1", "Tab", "BackSpace", "Escape", "shift+Home", "F2", "Return"});
    user_.Xdotool({"mousemove", "--window", id_, "30", "40", "click", "3", "click", "5"});
    // The wheel click is sent last, so its arrival stands for that of all the input before it.
    ASSERT_TRUE(RunUntil([&] { return Count(kWheel) > 0; }));

    std::u32string typed;
    for (const Message& message : Logged(kCharacter)) typed += message.character;
    // Ctrl+C arrives as the control character \x03, while Ctrl+1, Home and F2 type nothing.
    EXPECT_TRUE(typed == U"a+B\x03\t\b\x1B\r");
    const std::vector<Message> downs = Logged(kKeyDown);
    EXPECT_EQ(Logged(kKeyUp).back().key, Key::kEnter);
    EXPECT_EQ(downs.front().key, Key{'A'});
    EXPECT_EQ(downs.front().scan_code, 30);
    // Counted from the end, the last three keys pressed are Home, F2 and Return, whatever modifier
    // presses come before them.
    EXPECT_EQ(downs.end()[-3].key, Key::kHome);
    EXPECT_EQ(downs.end()[-3].state, kShiftKey);
    EXPECT_EQ(downs.end()[-2].key, Key::kF2);

    ASSERT_EQ(Count(kButtonDown), 1u);
    EXPECT_EQ(Logged(kButtonDown)[0].state, kRightButton);
    // The state tells what is still held after the event, so releasing the only button leaves
    // zero.
    EXPECT_EQ(Logged(kButtonUp).at(0).state, 0u);
    // Button 5 turns into one notch of the wheel and not a button press, which is why only one
    // press was counted above.
    EXPECT_EQ(Logged(kWheel)[0].notches, -1.0f);
    EXPECT_EQ(Logged(kWheel)[0].point, (Point{30, 40}));
    EXPECT_EQ(PointerPosition(), window_.ClientToScreen({30, 40}));
    user_.Xdotool({"mousemove", "0", "0"});
    EXPECT_TRUE(RunUntil([] { return !PointerPosition(); }));
}

TEST_F(DisplayTest, TheWindowIsWhereItSaysAndKeepsToItsLimits) {
    EXPECT_GT(promised_rect_.Height(), kSize.height);
    EXPECT_EQ(window_.OuterRect(), promised_rect_);
    window_.MoveTo({400, 300});
    // For a client area of 300 by 200 these are the first and the last pixel, so the whole window
    // must have arrived and been painted.
    EXPECT_TRUE(RunUntil([&] { return ScreenPixel({0, 0}) == kFill && ScreenPixel({299, 199}) == kFill; }));
    EXPECT_EQ(window_.OuterRect().Corner(), (Point{400, 300}));

    user_.Xdotool({"windowsize", id_, "500", "10"});
    // The user asked for 500 by 10: the width is cut to the upper limit and the height raised to
    // the lower one.
    EXPECT_TRUE(RunUntil([&] { return window_.ClientSize() == Size{300, 50}; }));
    // The program itself may go past the limits that bind the user.
    window_.SetClientSize({420, 260});
    EXPECT_TRUE(RunUntil([&] { return window_.ClientSize() == Size{420, 260} && ScreenPixel({419, 259}) == kFill; }));
}

TEST_F(DisplayTest, MinimisingRestoringAndClosingAreReported) {
    window_.Show(ShowCommand::kMinimize);
    // Taking the last activation is valid because SetUp has waited for one.
    EXPECT_TRUE(RunUntil([&] { return Logged(kActivate).back().minimized; }));
    user_.Xdotool({"windowactivate", id_});
    EXPECT_TRUE(RunUntil([&] { return Logged(kActivate).back().active && ScreenPixel({5, 5}) == kFill; }));
    user_.Press("alt+F4");
    EXPECT_TRUE(RunUntil([&] { return Count(kClose) == 1; }));
}

TEST_F(DisplayTest, AGrabCanLookBehindTheWindow) {
    // Behind the window there must be something other than its fill. The next check makes sure
    // that the grab leaves the window where it was, visible and not minimized.
    EXPECT_NE(ScreenPixel({5, 5}, window_), kFill);
    EXPECT_TRUE(RunUntil([&] { return ScreenPixel({5, 5}) == kFill && window_.OuterRect() == promised_rect_; }));
    EXPECT_FALSE(window_.IsMinimized());
}

TEST_F(DisplayTest, TheClipboardIsSharedWithOtherPrograms) {
    user_.SetClipboard("from \u00E9lsewhere");
    EXPECT_TRUE(RunUntil([] { return ClipboardText() == "from \u00E9lsewhere"; }));

    ASSERT_TRUE(SetClipboardText("\u20AC 5\nline"));
    const test::TempFolder folder;
    test::ChildProcess reader({"xclip", "-selection", "clipboard", "-out"}, folder.Path("pasted"));
    // The reader gets the text from this process, so the queue has to run while the reader does;
    // simply blocking until it ends would leave its request unanswered.
    EXPECT_TRUE(RunUntil([&] { return !reader.IsRunning(); }));
    EXPECT_EQ(folder.Read("pasted"), "\u20AC 5\nline");
}

TEST_F(DisplayTest, AQuestionIsAWindowThatTakesEnter) {
    // Runs while AskYesNo is waiting, from the timer of the main window. The timer is stopped
    // first so that the keys are sent once only.
    on_timer_ = [&] {
        window_.SetTimer(0);
        user_.Activate("^Busy$");
        user_.Press("Return");
    };
    window_.SetTimer(1);
    EXPECT_TRUE(AskYesNo("Busy", "Go on?"));
}

TEST_F(DisplayTest, InterruptAndTerminateKeepEndingTheProcess) {
    // std::signal returns the handler it replaces, so this shows that opening the desktop left the
    // default one in place.
    for (const int signal : {SIGINT, SIGTERM}) EXPECT_EQ(std::signal(signal, SIG_DFL), SIG_DFL);
}

// Does without the fixture, as that would open a desktop. The error has to mention the variable or
// the display name that failed.
TEST(MissingDisplay, IsReportedAndNothingElseHappens) {
    unsetenv("WAYLAND_DISPLAY");
    for (const char* display : {"", ":nowhere"}) {
        setenv("DISPLAY", display, 1);
        std::string error;
        EXPECT_FALSE(OpenDesktop(&error));
        EXPECT_THAT(error, testing::ContainsRegex("DISPLAY|:nowhere"));
    }
    // With no desktop, windows and the clipboard report failure, while dispatching an empty queue
    // still succeeds.
    EXPECT_FALSE(Window::Create({}, nullptr));
    EXPECT_FALSE(SetClipboardText("lost"));
    EXPECT_TRUE(queue::DispatchPending());
}

}  // namespace
}  // namespace platform
