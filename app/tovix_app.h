// The application: owns the main window, the pane window inside it, the pane manager and the module package.
#pragma once

#include <memory>

#include "app/my_pane_manager.h"
#include "app/window_rules.h"
#include "foundation/package.h"
#include "gui/windows/app_object.h"
#include "gui/windows/pane_window.h"

namespace tovix {

// What Initialize and Terminate answer for any failure.
inline constexpr int E_FAIL = static_cast<int>(0x80004005);

class TovixApp : public ZTools::ZAppObject {
public:
    // A failure leaves no pane manager and no window.
    int Initialize(std::string_view command_line, platform::ShowCommand show) override;
    int Terminate() override;
    int HandleMessage(const platform::Message& message) override;
    void OnActivate(bool active, bool minimized) override;

private:
    void EnterExecutableFolder();
    void ReadWindowVariables();
    void OpenMainWindow(platform::ShowCommand show);
    void OnCreate();
    void OnDestroy();
    bool MayClose() const;

    // In the order in which they come; each needs those before it.
    std::unique_ptr<ZTools::ZPackage> package_;
    std::unique_ptr<MyPaneManager> manager_;
    std::unique_ptr<ZTools::ZPaneWindow> pane_window_;
    WindowRules rules_;
};

}  // namespace tovix
