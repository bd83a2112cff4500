// A markup document in a pane window on a desktop without a display, and a view that records what reaches it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/input_codes.h"
#include "gui/script/script_pane_manager.h"
#include "gui/terminal/terminal_control.h"
#include "gui/views/color_box.h"
#include "gui/views/scroll_view.h"
#include "gui/windows/pane_window.h"
#include "platform/dialog.h"
#include "platform/headless_desktop.h"

namespace ZTools::test {

using Lines = std::vector<std::string>;

// The markup type "probe". It logs its calls as "name call details", and answers them as its property says.
class Probe : public ZControl {
public:
    // Shared by all probes, so that the order of calls across several views is kept.
    static inline Lines log;

    // Pane text is appended and tooltip text replaces what was there. Both events still go on to
    // the base class.
    int HandleEvent(ZEvent* event) override {
        if (event->GetCode() == PaneSetText::kCode) text += PayloadOf<PaneSetText>(event).Str();
        if (event->GetCode() == ToolTipSetText::kCode) text = PayloadOf<ToolTipSetText>(event).Str();
        return ZControl::HandleEvent(event);
    }
    // Any value other than "yes" makes the probe decline what it is offered; properties other than
    // "answer" are left to the base class.
    int SetProperty(const char* name, const char* value, ZMLParser* host) override {
        if (std::string_view(name) != "answer") return ZControl::SetProperty(name, value, host);
        answer_ = std::string_view(value) == "yes";
        return kOk;
    }
    int OnCreate() override { return AllocateParameters(0, 1); }
    void OnIdle() override { Log("idle"); }
    void UpdateSize(ZDrawContext&) override { Log("size"); }
    bool OnClick(int, ZPoint point) override { return Log("click", point); }
    bool OnMouseDown(int, ZPoint point) override { return Log("down", point); }
    bool OnMouseDrag(int, ZPoint point) override { return Log("drag", point); }
    void OnMouseUp() override { Log("up"); }
    bool OnMouseWheel(int, ZPoint point, float) override { return Log("wheel", point); }
    void OnMouseEnter() override { Log("enter"); }
    void OnMouseLeave() override { Log("leave"); }
    bool OnKey(int key) override { return Log("key " + std::to_string(key)); }
    void OnFocusIn() override { Log("focus"); }
    void OnFocusOut() override { Log("blur"); }
    bool OnParameterChanged(ZParameter*) override { return Log("changed"); }

    std::string text;

private:
    const char* GetDeclaration() const override {
        return "interface_zpane::probe flags? align? size? pos? parameter? answer? ( interface_zpane* )";
    }
    // The call is logged whatever the answer, so a test also sees the calls that a probe declines.
    // Handlers that return nothing simply drop the answer.
    bool Log(const std::string& call) {
        log.push_back(std::string(GetName()) + " " + call);
        return answer_;
    }
    bool Log(const std::string& call, ZPoint point) { return Log(call + " " + ::testing::PrintToString(point)); }

    bool answer_ = true;
};

// Takes its document as text, and knows every view type.
class DocumentManager : public ZSSPaneManagerBase {
public:
    using ZSSPaneManagerBase::GetScriptHost;

    // While on_line is set it replaces the base class's handling, and its result becomes the
    // result of the message.
    int OnTextMessage(const ZString& text, ZView* sender) override {
        return on_line ? on_line(text.Str()) : ZSSPaneManagerBase::OnTextMessage(text, sender);
    }

    std::function<int(const std::string&)> on_line;

private:
    // The source is the markup itself, not the name of a file, which is why OpenDocument passes
    // the whole document to Initialize.
    int LoadDocument(const char* source) override { return GetScriptHost().ParseText(source); }
    int RegisterTypes() override {
        ZML_TRY(ZSSPaneManagerBase::RegisterTypes());
        for (const ZMLFactory factory :
             {NewInstance<Probe>, NewInstance<ColorBox>, NewInstance<ScrollView>, NewInstance<HScrollBar>,
              NewInstance<VScrollBar>, NewInstance<ZTerminalControl>}) {
            ZML_TRY(GetScriptHost().RegisterType(factory));
        }
        return kOk;
    }
};

// Each test gets its own desktop, manager and window, but the probes' log is static and outlives
// them, so OpenDocument clears it.
class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() { ZWindowObject::RegisterWindowClass(); }
    ~DocumentTest() override {
        // Members are destroyed only after this body has run, so the window must be destroyed by
        // hand before its class is unregistered.
        pane_window.Destroy();
        ZWindowObject::UnregisterWindowClass();
    }

    static std::string Surface(const std::string& views, const std::string& name = "0") {
        return "<surface name='" + name + "'><views>" + views + "</views></surface>";
    }
    // The extra markup goes between the parameters and the surfaces.
    static std::string Document(const std::string& surfaces, const std::string& parameters,
                                const std::string& more = "") {
        return "<zml><parameters>" + parameters + "</parameters>" + more + "<surfaces>" + surfaces +
               "</surfaces></zml>";
    }

    // The manager is initialized before the window exists, then attached, sized and opened, and
    // only then is the window shown. A failed ASSERT leaves only this function, not the calling
    // test; the message carries the dialogs that appeared up to then.
    void OpenDocument(const std::string& document, ZPoint size = {200, 100}) {
        ASSERT_EQ(manager.Initialize(document.c_str()), kOk) << ::testing::PrintToString(dialogs);
        ASSERT_EQ(pane_window.Create(kWindowResizable, "test", &size, nullptr), kOk);
        pane_window.SetPaneManager(&manager);
        manager.SetSize(size.x, size.y);
        ASSERT_EQ(manager.Open(), kOk) << ::testing::PrintToString(dialogs);
        pane_window.Show(platform::ShowCommand::kShow);
        desktop.Tick();
        // The tick lets the first layout and painting finish, and clearing the log afterwards
        // means that a test sees only the calls it causes itself.
        Probe::log.clear();
    }
    void OpenViews(const std::string& views, const std::string& parameters = "", ZPoint size = {200, 100}) {
        OpenDocument(Document(Surface(views), parameters), size);
    }

    template <typename View = ZView>
    View& Find(const char* name) {
        auto* view = dynamic_cast<View*>(manager.FindView(name));
        // Also reached when the view exists but has another type. The exception ends the test, so
        // callers can use the reference without a check.
        if (!view) throw std::runtime_error(std::string("no such view: ") + name);
        return *view;
    }
    std::string ValueOf(const char* parameter) {
        ZString value;
        // The name must belong to a parameter of the open document, as the result is used
        // directly.
        manager.FindParameter(parameter)->GetStringValue(value);
        return value.Str();
    }

    platform::Window Window() const { return pane_window.GetWindow(); }

    // After a tick, so that what is pending has been painted.
    const platform::Canvas& Pixels() {
        desktop.Tick();
        return desktop.Pixels(Window());
    }
    // The mask drops the top byte, so that tests can compare with plain RGB values.
    platform::Pixel PixelAt(int x, int y) { return Pixels().At(x, y) & 0xFFFFFF; }

    // The number of pixels that painting everything again would change.
    int CountStalePixels() {
        // This has to be a copy: the repaint below draws on the desktop's canvas, and a reference
        // could end up compared with itself.
        const platform::Canvas before = Pixels();
        manager.AddDirtyRect({});
        Deliver<SysWindowRedraw>(manager);
        pane_window.PumpEvents();  // no tick, in which a cursor might blink
        platform::queue::DispatchPending();
        // Read straight from the desktop, since Pixels() would tick first.
        const platform::Canvas& after = desktop.Pixels(Window());
        int count = 0;
        for (int y = 0; y < after.Height(); ++y) {
            for (int x = 0; x < after.Width(); ++x) count += before.At(x, y) != after.At(x, y);
        }
        return count;
    }

    // The pointer jumps from start to end in a single move, and the only tick comes after the
    // release.
    void Drag(platform::Point from, platform::Point to) {
        desktop.PressButton(Window(), from);
        desktop.MovePointer(Window(), to);
        desktop.ReleaseButton(Window(), to);
        desktop.Tick();
    }

    // Calls made during the tick are still included. The log is left empty, so the next call
    // returns only what came later.
    Lines TakeLog() {
        desktop.Tick();
        return std::exchange(Probe::log, {});
    }

    // The codes of the window events that wait in the manager's queue, which they leave.
    std::vector<int> TakeWindowEvents() {
        std::vector<int> codes;
        for (ZEventRef event; manager.GetEvent(event);) codes.push_back(event->GetCode());
        return codes;
    }

    // The order of these members matters: the desktop is built first and destroyed last, so it
    // outlives the manager and the window that use it.
    platform::HeadlessDesktop desktop;
    DocumentManager manager;
    ZPaneWindow pane_window;
    Lines dialogs;

private:
    // Declared last, so that the list it writes to exists before it and outlives it. Answering at
    // once keeps an error dialog from holding up the test, and its title and text remain for
    // failure messages.
    platform::ScopedDialogPresenter presenter_{[this](const platform::Dialog& dialog) {
        dialogs.push_back(dialog.title + ": " + dialog.text);
        return platform::DialogAnswer::kOk;
    }};
};

}  // namespace ZTools::test
