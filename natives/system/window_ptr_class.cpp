#include "natives/system/system_classes.h"
#include "platform/foreign_window.h"

namespace natives {
namespace {

using platform::ForeignWindow;
using platform::ShowCommand;

void ShowWindow(ForeignWindow& self, int state) {
    if (const std::optional<ShowCommand> command = ShowCommandOf(state)) self.Show(*command);
}

const NativeMember kMembers[] = {
    {"accessor int Left ();", [](ForeignWindow& self) { return self.OuterRect().left; }},
    {"accessor int Top ();", [](ForeignWindow& self) { return self.OuterRect().top; }},
    {"accessor int Width ();", [](ForeignWindow& self) { return self.OuterRect().Width(); }},
    {"accessor int Height ();", [](ForeignWindow& self) { return self.OuterRect().Height(); }},
    {"accessor int IsMinimized ();", Method<&ForeignWindow::IsMinimized>},
    {"accessor int IsMaximized ();", Method<&ForeignWindow::IsMaximized>},
    {"accessor int IsVisible ();", Method<&ForeignWindow::IsVisible>},
    {"accessor int IsValid ();", Method<&ForeignWindow::Exists>},
    {"method ShowWindow (const int state);", ShowWindow},
    {"method SetWindowRect (const int x, const int y, const int w, const int h);",
     [](ForeignWindow& self, int x, int y, int w, int h) {
         self.SetOuterRect({x, y}, {w, h});
     }},
    {"method BringToTop ();", Method<&ForeignWindow::BringToTop>},
    {"method Close ();", Method<&ForeignWindow::Close>},
    {"method Quit ();", Method<&ForeignWindow::Quit>},
    {"method AlwaysOnTop (const int flag);", [](ForeignWindow& self, uint8_t flag) { self.SetAlwaysOnTop(flag); }},
    {"const int Show", ShowCommand::kShow},
    {"const int Hide", ShowCommand::kHide},
    {"const int Minimize", ShowCommand::kMinimize},
    {"const int Maximize", ShowCommand::kMaximize},
    {"const int Restore", ShowCommand::kRestore},
};

}  // namespace

std::optional<ShowCommand> ShowCommandOf(int state) {
    using enum ShowCommand;
    static constexpr ShowCommand kByState[] = {kHide,     kRestore,  kMinimize, kMaximize, kShow,    kShow,
                                               kMinimize, kMinimize, kShow,     kRestore,  kRestore, kMinimize};
    if (state < 0 || state >= std::ssize(kByState)) return std::nullopt;
    return kByState[state];
}

const NativeClass kWindowPtrClass({
    .name = "WindowPtr",
    .time_stamp = "04/13/12 17:46:04",
    .description =
        "A small class that wraps a native window handle and provides basic functions to manipulate the window.",
    .objects = MadeByBodies<ForeignWindow>(),
    .refuses = kRefusesNew,
    .members = kMembers,
});

}  // namespace natives
