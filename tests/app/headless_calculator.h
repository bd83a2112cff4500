// The calculator in its pane window on a desktop without a display: lines go in as keys, and cells come out.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "app/my_pane_manager.h"
#include "gui/input_codes.h"
#include "gui/terminal/terminal_control.h"
#include "gui/windows/pane_window.h"
#include "platform/headless_desktop.h"

namespace test {

class HeadlessCalculator {
public:
    using Scope = tovix::MyPaneManager::Scope;

    // `home` is the folder that holds `modules` and `library`.
    explicit HeadlessCalculator(const std::string& home) : manager(ZTools::ZPath(home, true)) {
        constexpr ZTools::ZPoint kSize{574, 354};
        ZTools::ZWindowObject::RegisterWindowClass();
        if (manager.Initialize("") != ZTools::kOk) throw std::runtime_error("the calculator does not start");
        window.Create(ZTools::kWindowResizable, "", &kSize, nullptr);
        window.SetPaneManager(&manager);
        manager.SetSize(kSize.x, kSize.y);
        manager.Open();
        window.Show(platform::ShowCommand::kShow);
        desktop.Tick();
    }

    ~HeadlessCalculator() {
        manager.Close();
        window.Destroy();
        manager.Uninitialize();
        ZTools::ZWindowObject::UnregisterWindowClass();
    }

    const ZTools::TerminalScreen& Screen() const {
        return static_cast<const ZTools::ZTerminalControl*>(manager.GetFocusView())->GetScreen();
    }

    void Type(std::string_view keys) {
        for (const char key : keys) manager.KeyDown(static_cast<unsigned char>(key));
    }

    // Enters a line into an emptied terminal. The line is handed over whole, so it may hold line ends and is not
    // echoed.
    void Enter(std::string_view line, Scope scope = Scope::kExpression) {
        if (std::exchange(scope_, scope) != scope) Type("\t");
        manager.KeyDown(ZTools::kKeyHome | ZTools::kKeyShift);
        manager.OnTextMessage(line, manager.GetFocusView());
    }

    // What the terminal shows, without the blanks and empty rows at the ends.
    std::string Text() const {
        std::string text;
        for (int row = 0; row < Screen().BufferRows(); ++row) {
            for (const ZTools::TerminalCell& cell : Screen().GetRow(row)) text += static_cast<char>(cell.character);
            text.erase(text.find_last_not_of(' ') + 1);
            text += '\n';
        }
        return text.erase(text.find_last_not_of('\n') + 1);
    }

    platform::HeadlessDesktop desktop;
    tovix::MyPaneManager manager;
    ZTools::ZPaneWindow window;

private:
    Scope scope_ = Scope::kExpression;
};

}  // namespace test
