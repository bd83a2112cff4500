#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

// What the X server says of the window with the title, whether shown or not.
std::string Property(const std::string& title, const std::string& name) {
    return test::RunProgram({"xprop", "-name", title, name}).output;
}

bool IsMapped(const std::string& title) {
    return test::RunProgram({"xwininfo", "-name", title}).output.find("IsViewable") != std::string::npos;
}

TEST_F(OnADesktop, ScriptsFindTheWindowOfAProgramThatDoesNotSayItsProcess) {
    ASSERT_TRUE(
        Leads("p = Process::Create(\"xmessage -title Silent hello\", WindowPtr::Show);", "p.MainWindow.IsValid"));
    EXPECT_NE(Property("Silent", "_NET_WM_PID").find("not found"), std::string::npos);
    EXPECT_TRUE(Leads("p.MainWindow.Quit();", "p.ExitCode != Process::ExitCode_StillActive"));
}

TEST_F(OnADesktop, ProgramsStartInTheWindowStateTheyAreGiven) {
    const struct {
        const char* start;
        const char* title;
        const char* property;
        const char* says;
        const char* then;
    } cases[] = {
        {"p = Process::Create(\"xmessage -title Small hello\", WindowPtr::Minimize);", "Small", "WM_STATE",
         "window state: Iconic", "p.MainWindow.IsMinimized"},
        {"p = Process::Create(\"xmessage -title Large hello\", WindowPtr::Maximize);", "Large", "_NET_WM_STATE",
         "_NET_WM_STATE_MAXIMIZED_", "p.MainWindow.IsMaximized"},
        {"p = Process::Create(\"xmessage -title Plain hello\", 1);", "Plain", "WM_STATE", "window state: Normal",
         "!p.MainWindow.IsMinimized && !p.MainWindow.IsMaximized"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(host_.Run(row.start), 0) << host_.TakeLog();
        EXPECT_TRUE(test::Eventually([&] {
            return Property(row.title, row.property).find(row.says) != std::string::npos;
        })) << row.title
            << ": " << Property(row.title, row.property);
        EXPECT_TRUE(Leads("", row.then)) << row.title;
    }
    EXPECT_EQ(ValueOf("Windows::Execute(\"xmessage -title Aside hello\", Windows::kExecuteMinimized)"), "-1\n");
    EXPECT_TRUE(test::Eventually([&] { return Property("Aside", "WM_STATE").find("Iconic") != std::string::npos; }));
}

TEST_F(OnADesktop, AProgramRunHiddenShowsNoWindowAndAnswersItsExitCode) {
    // Until the program ends, the window is looked at from beside the waiting script.
    std::atomic<bool> ended = false;
    bool seen = false;
    bool mapped_at_last = true;
    std::thread looking([&] {
        while (!ended) {
            const bool exists = Property("Quiet", "WM_CLASS").find("xmessage") != std::string::npos;
            const bool mapped = IsMapped("Quiet");
            if (exists && !ended) std::tie(seen, mapped_at_last) = std::pair(true, mapped);
        }
    });
    const std::string code = ValueOf(
        "Windows::Execute(\"xmessage -title Quiet -timeout 2 hello\", Windows::kExecuteWait | Windows::kExecuteHide)");
    ended = true;
    looking.join();
    EXPECT_EQ(code, "0\n");
    EXPECT_TRUE(seen);
    EXPECT_FALSE(mapped_at_last);
}

TEST_F(OnADesktop, ScriptsReadTheClipboard) {
    EXPECT_EQ(ValueOf("Windows::GetClipboardHtml()"), "\n");
    desktop_.SetClipboard("<b>bold</b>", "text/html");
    EXPECT_EQ(
        ValueOf("Windows::GetClipboardHtml()"),
        "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000186\r\nStartFragment:0000000139\r\n"
        "EndFragment:0000000150\r\n<html><body>\r\n<!--StartFragment--><b>bold</b><!--EndFragment-->\r\n</body>\r\n"
        "</html>\n");
    desktop_.SetClipboard("café");
    EXPECT_EQ(ValueOf("Windows::GetClipboardText()"), "caf\xE9\n");
}

}  // namespace
