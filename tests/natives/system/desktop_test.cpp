#include <gtest/gtest.h>

#include "platform/window.h"
#include "tests/runner/native_library.h"
#include "tests/runner/script_host.h"
#include "tests/support/virtual_desktop.h"

namespace {

class OnADesktop : public testing::Test {
protected:
    void SetUp() override {
        host_.ImportHost();
        ASSERT_EQ(host_.Load("import Windows; import Process; Process p = null; WindowPtr w = null;"), 0);
    }

    void TearDown() override { platform::CloseDesktop(); }

    std::string ValueOf(const std::string& expression) {
        EXPECT_EQ(host_.Run("Print(" + expression + ");"), 0) << host_.TakeLog();
        return host_.TakeOutput();
    }

    // The window manager acts a moment after it is asked.
    bool Leads(const std::string& statement, const std::string& condition) {
        EXPECT_EQ(host_.Run(statement), 0) << host_.TakeLog();
        return test::Eventually([&] { return ValueOf("(" + condition + ") != 0") == "1\n" || HasFailure(); });
    }

    test::VirtualDesktop desktop_;
    test::ScriptHost host_{{}, test::RegisterNativeLibrary};
};

TEST_F(OnADesktop, ScriptsHandleTheWindowOfAnotherProgram) {
    // It tells its process id, as the toolkits of real programs do.
    const test::TempFolder folder;
    const std::string program = folder.Write("program", R"sh(
        (xprop -id "$(xdotool search --sync --name '^Other$')" -f _NET_WM_PID 32c -set _NET_WM_PID $$) &
        exec xev -name Other >/dev/null 2>&1)sh");
    const std::string start = "p = Process::Create(\"sh " + program + "\", WindowPtr::Show);";

    ASSERT_TRUE(Leads(start, "p.MainWindow.IsVisible"));
    EXPECT_TRUE(Leads("w = p.MainWindow; w.SetWindowRect(40, 50, 300, 200);",
                      "w.Left == 40 && w.Top == 50 && w.Width == 300 && w.Height == 200"));
    EXPECT_TRUE(Leads("w.ShowWindow(WindowPtr::Maximize);", "w.IsMaximized"));
    EXPECT_TRUE(Leads("w.ShowWindow(WindowPtr::Restore);", "!w.IsMaximized"));
    EXPECT_TRUE(Leads("w.ShowWindow(WindowPtr::Minimize);", "w.IsMinimized && w.IsVisible"));
    EXPECT_TRUE(Leads("w.BringToTop(); w.AlwaysOnTop(true);", "!w.IsMinimized"));
    EXPECT_TRUE(test::Eventually([&] {
        return test::RunProgram({"xprop", "-name", "Other", "_NET_WM_STATE"}).output.find("ABOVE") != std::string::npos;
    }));
    EXPECT_TRUE(Leads("w.ShowWindow(WindowPtr::Hide);", "w.IsValid && !w.IsVisible"));
    EXPECT_TRUE(Leads("w.ShowWindow(WindowPtr::Show);", "w.IsVisible"));
    EXPECT_TRUE(Leads("w.Close();", "!w.IsValid && p.ExitCode == 0"));

    ASSERT_TRUE(Leads(start, "p.MainWindow.IsVisible"));
    EXPECT_TRUE(Leads("p.MainWindow.Quit();", "p.ExitCode != Process::ExitCode_StillActive"));
}

TEST_F(OnADesktop, ScriptsReadTheClipboard) {
    EXPECT_EQ(ValueOf("Windows::GetClipboardHtml()"), "\n");
    desktop_.SetClipboard("<b>bold</b>", "text/html");
    EXPECT_EQ(ValueOf("Windows::GetClipboardHtml()"), "<b>bold</b>\n");
    desktop_.SetClipboard(std::string(3'000'000, 'x'), "text/html");
    EXPECT_EQ(ValueOf("Windows::GetClipboardHtml().length"), "3000000\n");
    desktop_.SetClipboard("café");
    EXPECT_EQ(ValueOf("Windows::GetClipboardText()"), "caf\xE9\n");
}

}  // namespace
