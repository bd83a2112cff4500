/*
 * Sends simulated keys, buttons, pointer moves and posted events to a pane window and checks what
 * reaches its pane manager. The manager here writes each input down as text and reports it as not
 * handled, so the window's own reaction can be seen too. Input and events take effect when the
 * desktop ticks, which happens whenever the notes are fetched. Fetching also empties them, so each
 * expectation covers only what came after the previous one. The manager can also run a callback in
 * the middle of a call, which serves to delete the window at awkward moments.
 */
#include "gui/windows/pane_window.h"

#include <functional>

#include "gui/events/pane_events.h"
#include "gui/panes/pane_manager.h"
#include "gui/windows/app_object.h"
#include "tests/gui/windows/window_fixture.h"

namespace ZTools {
namespace {

using platform::Key;
using platform::MessageKind;
using platform::Rgb;
using testing::ElementsAre;
using testing::IsEmpty;

// Notes the input it gets, and paints in one colour or with the background.
class RecordingManager : public ZPaneManager {
public:
    // Idle steps are not noted, as they would turn up in every list, but they still run the
    // callback.
    void Idle() override { during_call(); }
    void Activate(bool, bool) override {}
    void Resize(int width, int height) override { Note(Formatted("resize %dx%d", width, height)); }
    void Draw(ZDrawContext* target, ZDrawContext* background) override {
        const ZRect all = ZRect::At({}, target->GetSize());
        target->Fill(color);
        // A translucent window passes in what lies behind it, and this then covers the whole fill.
        if (background) target->DrawBitmap(*background, all, {});
        target->Dither(all);
    }
    bool KeyDown(int key) override { return Note(Formatted("key %X", key)); }
    bool MouseClick(int flags, ZPoint p) override { return Note(Formatted("click %d %d,%d", flags, p.x, p.y)); }
    bool MouseDown(int flags, ZPoint p) override { return Note(Formatted("down %d %d,%d", flags, p.x, p.y)); }
    bool MouseDrag(int flags, ZPoint p) override { return Note(Formatted("drag %d %d,%d", flags, p.x, p.y)); }
    void MouseUp() override { Note("up"); }
    void MouseMove(ZPoint p) override { Note(Formatted("move %d,%d", p.x, p.y)); }
    bool MouseWheel(int flags, ZPoint p, float notches) override {
        return Note(Formatted("wheel %d %d,%d %g", flags, p.x, p.y, notches));
    }

    std::vector<std::string> calls;
    std::function<void()> during_call = [] {};
    ZColor color{12, 2, 0};

private:
    // The call is noted before the callback runs, because the callback may destroy the window that
    // is calling. The result false means that the input was not used.
    bool Note(const ZString& call) {
        calls.push_back(call.Str());
        during_call();
        return false;
    }
};

// A main window that is filled by a pane window.
class HostApp : public ZAppObject {
public:
    void OnActivate(bool active, bool minimized) override {
        // Activation can arrive before the pane window is made, or after a test has deleted it.
        if (pane) pane->OnActivate(active, minimized);
    }
    std::unique_ptr<ZPaneWindow> pane;
};

class PaneWindowTest : public WindowFixture {
protected:
    using WindowFixture::WindowFixture;
    PaneWindowTest() = default;

    void Open(int type = kWindowResizable, bool translucent = false) {
        ASSERT_EQ(app_.Create(type, "host", &kSize, nullptr), 0);
        window_ = app_.GetWindow();
        app_.pane = std::make_unique<ZPaneWindow>();
        app_.pane->SetPaneManager(&manager_);
        app_.pane->SetTranslucent(translucent);
        // No size is given, so the child fills the client area of the host, which explains the
        // single resize to 200 by 100 below.
        ASSERT_EQ(app_.pane->Create(kWindowResizable, nullptr, nullptr, nullptr, window_), 0);
        app_.pane->Show(platform::ShowCommand::kShow);
        app_.Show(platform::ShowCommand::kShow);
        EXPECT_THAT(Calls(), ElementsAre("resize 200x100"));
    }

    std::vector<std::string> Calls() {
        desktop_.Tick();
        return std::exchange(manager_.calls, {});
    }

    template <typename Event, typename... Arguments>
    void Post(Arguments... arguments) {
        manager_.PostEvent(MakeEvent<Event>(nullptr, arguments...));
    }

    platform::Pixel Shown(int x) { return desktop_.Pixels(window_).At(x, 0); }

    // Declared before the application, so that it is destroyed after the pane window that points
    // to it.
    RecordingManager manager_;
    HostApp app_;
    platform::Window window_;
};

TEST_F(PaneWindowTest, KeysBecomeToolkitCodes) {
    Open();
    desktop_.PressKey(window_, Key::kHome, platform::kShiftKey);
    desktop_.PressKey(window_, Key::kF2, platform::kLeftControlKey);
    desktop_.PressKey(window_, Key{'C'}, platform::kLeftControlKey);
    desktop_.PressKey(window_, Key::kPause);
    desktop_.Type(window_, U"a\u00E9\u20AC\u4E2D");
    // Shift adds 80000 and Control 100000 to the code of a special key, while Control with C
    // becomes the control character 3. Pause gives nothing. Text arrives as single bytes: the euro
    // sign becomes 80, and a character without such a byte becomes 3F, a question mark.
    EXPECT_THAT(Calls(), ElementsAre("key 80500", "key 101200", "key 3", "key 61", "key E9", "key 80", "key 3F"));

    desktop_.Input({.kind = MessageKind::kKeyDown, .window = window_, .key = Key::kControl});
    desktop_.PressKey(window_, Key::kDelete, platform::kLeftAltKey);
    desktop_.PressKey(window_, Key::kF12);
    // Control comes from its own key message and Alt from the state of the key press, and they add
    // up to 100000 + 200000 + B00. F12 afterwards carries neither.
    EXPECT_THAT(Calls(), ElementsAre("key 300B00", "key 1C00"));
}

TEST_F(PaneWindowTest, ModifiersAreForgottenWhenTheWindowComesBack) {
    Open();
    desktop_.Input({.kind = MessageKind::kKeyDown, .window = window_, .key = Key::kShift});
    Post<SysWindowMinimize>();
    Calls();
    EXPECT_TRUE(window_.IsMinimized());
    EXPECT_FALSE(app_.pane->IsActive());
    app_.Show(platform::ShowCommand::kRestore);
    desktop_.PressKey(window_, Key::kUp);
    // Shift was never released here, as happens when the release goes to another window. Had it
    // been remembered, the code would be 80100.
    EXPECT_THAT(Calls(), ElementsAre("key 100"));
}

TEST_F(PaneWindowTest, AReleaseWhereThePressWasMakesAClick) {
    Open();
    desktop_.Click(window_, {5, 6});
    desktop_.Click(window_, {7, 8}, platform::kRightButton);
    // Only the left button reports its press; the right one shows up first as a click, on release.
    EXPECT_THAT(Calls(), ElementsAre("down 1 5,6", "click 1 5,6", "up", "click 4 7,8", "up"));

    desktop_.PressButton(window_, {5, 6});
    // The pointer is followed beyond the window's edge while the button is held.
    desktop_.MovePointer(window_, {-9, 6});
    EXPECT_THAT(Calls(), ElementsAre("down 1 5,6", "drag 1 -9,6"));
    // This is the point of the press again, but the drag in between has already ruled out a click.
    desktop_.ReleaseButton(window_, {5, 6});
    desktop_.PressButton(window_, {5, 6}, platform::kMiddleButton);
    // The event cancels the pending click, so the release of the middle button reports nothing but
    // "up".
    Post<SysWindowInvalidateClick>();
    EXPECT_THAT(Calls(), ElementsAre("up"));
    desktop_.ReleaseButton(window_, {5, 6}, platform::kMiddleButton);
    desktop_.Input({.kind = MessageKind::kWheel,
                    .window = window_,
                    .point = {1, 2},
                    .notches = -0.5f,
                    .state = platform::kShiftKey});
    EXPECT_THAT(Calls(), ElementsAre("up", "wheel 8 1,2 -0.5"));
}

TEST_F(PaneWindowTest, ThePointerLeavingIsReportedOnce) {
    Open();
    desktop_.MovePointer(window_, {199, 99});
    Post<SysWindowCheckMousePosition>();
    EXPECT_THAT(Calls(), ElementsAre("move 199,99", "move 199,99"));
    // The window is 200 wide, so 199 is its last column and 200 lies outside. Far negative
    // coordinates tell the manager that the pointer is over nothing.
    desktop_.MovePointer(window_, {200, 99});
    EXPECT_THAT(Calls(), ElementsAre("move -32000,-32000"));
    EXPECT_THAT(Calls(), IsEmpty());
}

TEST_F(PaneWindowTest, ABorderlessWindowIsDraggedByItsBackground) {
    Open(kWindowInvisible);
    const platform::Rect before = window_.OuterRect();
    desktop_.PressButton(window_, {5, 5});
    desktop_.MovePointer(window_, {25, 2});
    // The window has moved along with the pointer, so the pointer is at 5,5 within it once more.
    // The manager left the press unused, and the window then keeps the drag and the release to
    // itself.
    desktop_.ReleaseButton(window_, {5, 5});
    EXPECT_THAT(Calls(), ElementsAre("down 1 5,5"));
    EXPECT_EQ(window_.OuterRect(), before.MovedBy({20, -3}));
}

TEST_F(PaneWindowTest, WindowEventsRepaintAndClose) {
    Open();
    EXPECT_FALSE(app_.pane->SetDitherMode(true));
    manager_.color = {1, 2, 3};
    Calls();
    // A tick alone does not repaint: the new colour stays unseen until the redraw event asks for
    // it.
    EXPECT_EQ(Shown(199), Rgb(12, 2, 0));
    Post<SysWindowRedraw>();
    Post<SysWindowSmoothDrag>(true);
    Calls();
    EXPECT_EQ(Shown(199), Rgb(1, 2, 3));
    EXPECT_TRUE(app_.pane->GetSmoothDrag());
    Post<SysWindowQuit>();
    Calls();
    EXPECT_FALSE(window_);
}

TEST_F(PaneWindowTest, ATranslucentWindowDrawsOverTheScreenBehindIt) {
    Open(kWindowTranslucent, true);
    EXPECT_EQ(Shown(0), platform::HeadlessScreen().wallpaper);
}

TEST_F(PaneWindowTest, AnyCallIntoTheManagerMayDeleteTheWindow) {
    // A click makes three calls, the drag three more, and the seventh is the idle step.
    for (int last_call = 1; last_call <= 7; ++last_call) {
        Open();
        app_.pane->SetSmoothDrag(true);
        int calls = 0;
        manager_.during_call = [&] {
            // After the deletion no further call may arrive, so the count must stop at exactly
            // this number.
            if (++calls == last_call) app_.pane.reset();
        };
        desktop_.Click(window_, {1, 1});
        desktop_.PressButton(window_, {1, 1});
        desktop_.MovePointer(window_, {2, 2});
        desktop_.ReleaseButton(window_, {2, 2});
        Calls();
        EXPECT_EQ(calls, last_call);
        // The callback refers to a local variable of this round and must be gone before the next
        // one.
        manager_.during_call = [] {};
        app_.Destroy();
        // Destroying the main window leaves a quit message, which has to be taken out or it would
        // end the next round.
        EXPECT_EQ(platform::queue::Take()->kind, MessageKind::kQuit);
    }
}

class LowColorPaneWindowTest : public PaneWindowTest {
protected:
    LowColorPaneWindowTest() : PaneWindowTest({.info = {{640, 480}, 16, 6}}) {}
};

TEST_F(LowColorPaneWindowTest, DithersUntilToldNotTo) {
    Open();
    // The screen cannot show 12,2,0 evenly, so neighbouring pixels get 16,4,0 and 8,0,0, which
    // average to it.
    EXPECT_EQ(Shown(0), Rgb(16, 4, 0));
    EXPECT_EQ(Shown(1), Rgb(8, 0, 0));
    Post<SysWindowDitherMode>(false);
    Calls();
    EXPECT_EQ(Shown(0), Rgb(12, 2, 0));
    EXPECT_FALSE(app_.pane->SetDitherMode(false));
}

}  // namespace
}  // namespace ZTools
