// A markup document in a pane window on a desktop without a display: what the ZML and terminal targets share.
#pragma once

#include <string>

#include "gui/script/script_pane_manager.h"
#include "gui/terminal/terminal_control.h"
#include "gui/views/color_box.h"
#include "gui/views/scroll_view.h"
#include "gui/windows/pane_window.h"
#include "platform/dialog.h"
#include "platform/headless_desktop.h"

namespace ZTools::fuzz {

// Takes its document as text, and knows the view types of the calculator's window.
class DocumentManager : public ZSSPaneManagerBase {
private:
    int LoadDocument(const char* source) override { return GetScriptHost().ParseText(source); }
    int RegisterTypes() override {
        ZML_TRY(ZSSPaneManagerBase::RegisterTypes());
        for (const ZMLFactory factory : {NewInstance<ColorBox>, NewInstance<ScrollView>, NewInstance<HScrollBar>,
                                         NewInstance<VScrollBar>, NewInstance<ZTerminalControl>}) {
            ZML_TRY(GetScriptHost().RegisterType(factory));
        }
        return kOk;
    }
};

// Message boxes are answered at once, and windows vanish with the object.
class Document {
public:
    Document() { ZWindowObject::RegisterWindowClass(); }
    ~Document() {
        pane_window.Destroy();
        ZWindowObject::UnregisterWindowClass();
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Parses the text and, when that succeeds, shows it in a window. False when either fails.
    bool Open(const std::string& text, ZPoint size = {200, 100}) {
        if (manager.Initialize(text.c_str()) != kOk) return false;
        if (pane_window.Create(kWindowResizable, "fuzz", &size, nullptr) != kOk) return false;
        pane_window.SetPaneManager(&manager);
        manager.SetSize(size.x, size.y);
        if (manager.Open() != kOk) return false;
        pane_window.Show(platform::ShowCommand::kShow);
        desktop.Tick();
        return true;
    }

    platform::Window Window() const { return pane_window.GetWindow(); }

    platform::ScopedDialogPresenter presenter{[](const platform::Dialog&) { return platform::DialogAnswer::kOk; }};
    platform::HeadlessDesktop desktop;
    DocumentManager manager;
    ZPaneWindow pane_window;
};

}  // namespace ZTools::fuzz
