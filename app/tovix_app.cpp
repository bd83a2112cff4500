/*
 * Brings up the main window around a pane manager and takes both down again. Initialize starts the
 * manager first, because its variables give the window's sizes and style, and only then creates
 * the window. The create message puts the pane window inside; the destroy message closes the
 * manager, drops the pane window and posts the quit that ends the message loop. The manager must
 * outlive both windows, so Terminate releases it last.
 */
#include "app/tovix_app.h"

#include "markup/value_parsers.h"
#include "platform/dialog.h"

namespace tovix {

using namespace ZTools;

namespace {

constexpr ZMLNamedValue kWindowStyles[] = {
    {"default", kWindowResizable}, {"resizable", kWindowResizable}, {"nomaximize", kWindowNoMaximize},
    {"noresize", kWindowNoResize}, {"invisible", kWindowInvisible}, {"translucent", kWindowTranslucent},
};

constexpr const char* kBusyQuestion =
    "The application is currently busy and cannot be closed. You can try to force the application to quit by "
    "clicking \"YES\", but it may lead to unpredictable results.\n\nDo you want to try to force quit?";

}  // namespace

int TovixApp::Initialize(std::string_view command_line, platform::ShowCommand show) {
    const int error = CatchError([&] {
        ThrowIfFailed(ZAppObject::Initialize(command_line, show));
        EnterExecutableFolder();
        manager_ = std::make_unique<MyPaneManager>(ZPath(GetExecutablePath().GetFolder(), true));
        ThrowIfFailed(manager_->Initialize(""));
        ReadWindowVariables();
        rules_.Settle();
        OpenMainWindow(show);
    });
    if (error == kOk) return kOk;
    // Also fits a half-done start: without a manager it does nothing, and a window is destroyed
    // only if there is one.
    Terminate();
    return E_FAIL;
}

int TovixApp::Terminate() {
    if (!manager_) return kOk;
    // Has to come before the manager goes, as OnDestroy still calls it.
    if (GetWindow()) Destroy();
    const int error = manager_->Uninitialize();
    manager_.reset();
    return error == kOk ? kOk : E_FAIL;
}

void TovixApp::EnterExecutableFolder() {
    const ZPath folder(GetExecutablePath().GetFolder(), true);
    folder.MakeCurrentDirectory();
    if (!ZPackage::Current()) package_ = ZPackage::Open(folder.GetPath(), true);
}

void TovixApp::ReadWindowVariables() {
    const auto variable = [this](const char* name) {
        ZString value;
        manager_->GetVariable(name, value);
        value.Trim();
        return value;
    };
    const auto read_size = [&](const char* name, ZPoint& size) {
        // Parsed into a local first, so a value that does not parse leaves the default in rules_
        // whole. "574,18" gives x 574 and y 18.
        if (ZPoint read; ParseSizeValue(variable(name), read.x, read.y) == kOk) size = read;
    };
    read_size("initialwindowsize", rules_.initial);
    read_size("minwindowsize", rules_.minimum);
    read_size("maxwindowsize", rules_.maximum);
    if (int style = 0; ParseEnumValue(variable("windowstyle"), kWindowStyles, style) == kOk) rules_.style = style;
}

void TovixApp::OpenMainWindow(platform::ShowCommand show) {
    ThrowIfFailed(Create(rules_.style, "tovix", &rules_.initial, nullptr));
    GetWindow().SetSizeLimits({rules_.minimum.x, rules_.minimum.y}, {rules_.maximum.x, rules_.maximum.y});
    // The size is set before Open, so that the document opens at it, and the window is shown once
    // the views are there.
    manager_->SetSize(rules_.initial.x, rules_.initial.y);
    manager_->Open();
    Show(show);
}

int TovixApp::HandleMessage(const platform::Message& message) {
    switch (message.kind) {
        case platform::MessageKind::kCreate: OnCreate(); return kMessageHandled;
        case platform::MessageKind::kDestroy: OnDestroy(); return kMessageHandled;
        case platform::MessageKind::kResize:
            // A minimised window keeps its views as they were, ready for its return.
            if (pane_window_ && !GetWindow().IsMinimized()) pane_window_->GetWindow().SetClientSize(message.size);
            return kMessageHandled;
        // A refused close is reported as handled and goes no further, which keeps the window open.
        case platform::MessageKind::kClose: return MayClose() ? ZAppObject::HandleMessage(message) : kMessageHandled;
        default: return ZAppObject::HandleMessage(message);
    }
}

void TovixApp::OnActivate(bool active, bool minimized) {
    if (pane_window_) pane_window_->OnActivate(active, minimized);
}

void TovixApp::OnCreate() {
    pane_window_ = std::make_unique<ZPaneWindow>();
    pane_window_->SetPaneManager(manager_.get());
    pane_window_->Create(kWindowResizable, nullptr, nullptr, nullptr, GetWindow());
    pane_window_->Show(platform::ShowCommand::kShow);
    pane_window_->SetSmoothDrag(true);
}

void TovixApp::OnDestroy() {
    // The script's Close may want to remember where the window stands.
    if (GetWindow().IsMinimized()) Show(platform::ShowCommand::kRestore);
    manager_->Close();
    if (pane_window_) pane_window_->Destroy();
    pane_window_.reset();
    // RunMessageLoop and a waiting Sleep both watch for this.
    platform::queue::PostQuit(0);
}

// Asks only while an expression line is running; a yes closes the window in the middle of it.
bool TovixApp::MayClose() const { return manager_->CanClose() || platform::AskYesNo("Busy", kBusyQuestion); }

}  // namespace tovix
