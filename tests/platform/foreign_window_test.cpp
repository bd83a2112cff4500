/*
 * Starts real X programs on a virtual desktop and checks that their windows can be found by
 * process, asked to quit and given a first state. What ForeignWindow reports is compared with what
 * xprop and xwininfo say of the same window. The last tests count the threads of this process, to
 * see that the watch for a first window ends with the program or the display.
 */
#include "platform/foreign_window.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_desktop.h"

namespace platform {
namespace {

// What the X server says of a window, as xprop prints it.
std::string Property(const std::string& window, const std::string& name) {
    // The answer is text for people, so callers search it for parts; a missing property is
    // reported with the words "not found".
    return test::RunProgram({"xprop", "-id", window, name}).output;
}

// IsViewable means that the window and all its ancestors are mapped; a minimized or hidden window
// fails this.
bool IsMapped(const std::string& window) {
    return test::RunProgram({"xwininfo", "-id", window}).output.find("IsViewable") != std::string::npos;
}

// Any window with the title, shown or not.
std::string AnyWindow(const test::VirtualDesktop& desktop, const std::string& title) {
    std::string window;
    // An empty answer means no such window yet and the search goes on. If time runs out the result
    // is empty, which callers have to check.
    test::Eventually([&] { return !(window = desktop.Xdotool({"search", "--limit", "1", "--name", title})).empty(); });
    return window;
}

// xmessage, like most programs of the X toolkits, does not say which process it is.
std::string Message(const std::string& title) { return "xmessage -title " + title + " -timeout 60 hello"; }

TEST(ForeignWindow, IsFoundThroughTheClientThatMadeIt) {
    const test::VirtualDesktop desktop;
    const std::optional<Process> program = Process::Start(Message("Unclaimed"));
    const std::string window = AnyWindow(desktop, "^Unclaimed$");
    ASSERT_FALSE(window.empty());
    // Makes sure the window does not name its process, so it can only be found by way of the
    // client that made it.
    EXPECT_NE(Property(window, "_NET_WM_PID").find("not found"), std::string::npos);

    ForeignWindow found;
    EXPECT_TRUE(test::Eventually([&] { return (found = ForeignWindow::OfProcess(program->Id())).IsVisible(); }));
    // The next process number must find nothing, so a window is not just handed to whoever asks.
    EXPECT_FALSE(ForeignWindow::OfProcess(program->Id() + 1).Exists());
    found.Quit();
    EXPECT_TRUE(program->Wait(-1));
}

TEST(ForeignWindow, IsFoundByWhatItSaysWhereTheServerCannotTell) {
    // Without this extension the server cannot tell which process a client belongs to, which
    // leaves only the property _NET_WM_PID.
    const test::VirtualDesktop desktop({"-extension", "X-Resource"});
    const test::TempFolder folder;
    // Inside the parentheses $$ is still the number of the main shell, and exec lets xmessage keep
    // that number. So the property set in the background names the very process that shows the
    // window.
    const std::string program = folder.Write("program", R"sh(
        (xprop -id "$(xdotool search --sync --name '^Claimed$')" -f _NET_WM_PID 32c -set _NET_WM_PID $$) &
        exec xmessage -title Claimed -timeout 60 hello)sh");
    const std::optional<Process> claiming = Process::Start("sh " + program);
    const std::optional<Process> silent = Process::Start(Message("Silent"));
    // Waits until the silent window exists; otherwise finding nothing for it below could merely
    // mean that it was early.
    ASSERT_FALSE(AnyWindow(desktop, "^Silent$").empty());

    ForeignWindow found;
    EXPECT_TRUE(test::Eventually([&] { return (found = ForeignWindow::OfProcess(claiming->Id())).IsVisible(); }));
    EXPECT_FALSE(ForeignWindow::OfProcess(silent->Id()).Exists());
    found.Quit();
    EXPECT_TRUE(claiming->Wait(-1));
}

TEST(ForeignWindow, TheFirstWindowOfAProgramTakesTheStateItWasStartedWith) {
    const test::VirtualDesktop desktop;
    const struct {
        ShowCommand show;
        const char* title;
        const char* property;
        std::vector<std::string> says;
    } cases[] = {
        {ShowCommand::kMinimize, "Minimized", "WM_STATE", {"window state: Iconic"}},
        {ShowCommand::kMaximize,
         "Maximized",
         "_NET_WM_STATE",
         {"_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT"}},
        {ShowCommand::kShow, "Normal", "WM_STATE", {"window state: Normal"}},
    };
    for (const auto& row : cases) {
        const std::optional<Process> program = StartShowing(Message(row.title), row.show);
        const std::string window = AnyWindow(desktop, std::string("^") + row.title + "$");
        // Asks again on each try, because the state is set some time after the window appears. All
        // parts must be there, so a window maximized in one direction only does not pass.
        const auto says = [&] {
            const std::string answer = Property(window, row.property);
            return std::ranges::all_of(row.says,
                                       [&](const std::string& part) { return answer.find(part) != std::string::npos; });
        };
        EXPECT_TRUE(test::Eventually(says)) << row.title << ": " << Property(window, row.property);
        EXPECT_EQ(ForeignWindow::OfProcess(program->Id()).IsMinimized(), row.show == ShowCommand::kMinimize);
        EXPECT_EQ(ForeignWindow::OfProcess(program->Id()).IsMaximized(), row.show == ShowCommand::kMaximize);
    }
}

TEST(ForeignWindow, AHiddenFirstWindowStaysUnmappedUntilItsProgramShowsItAgain) {
    const test::VirtualDesktop desktop;
    const std::optional<Process> program = StartShowing(Message("Hidden"), ShowCommand::kHide);
    const std::string window = AnyWindow(desktop, "^Hidden$");
    ASSERT_FALSE(window.empty());
    // Long after its program has mapped it.
    EXPECT_TRUE(test::Eventually([&] {
        return !IsMapped(window) && Property(window, "WM_STATE").find("Normal") == std::string::npos &&
               ForeignWindow::OfProcess(program->Id()).Exists() == false;
    }));
    // Another program started meanwhile must show as usual, and its arrival must not bring the
    // hidden window back.
    const std::optional<Process> later = Process::Start(Message("Later"));
    ASSERT_FALSE(AnyWindow(desktop, "^Later$").empty());
    EXPECT_TRUE(test::Eventually([&] { return ForeignWindow::OfProcess(later->Id()).IsVisible(); }));
    EXPECT_FALSE(IsMapped(window));
    // The program is still running, so its window is hidden and not gone.
    EXPECT_FALSE(program->Wait(0));

    // When its program shows it again, it shows as the program says.
    desktop.Xdotool({"windowmap", window});
    // Hiding applies to the first appearance only; a later request to map the window is left
    // alone.
    EXPECT_TRUE(
        test::Eventually([&] { return IsMapped(window) && ForeignWindow::OfProcess(program->Id()).IsVisible(); }));
    EXPECT_FALSE(ForeignWindow::OfProcess(program->Id()).IsMinimized());
}

// Linux lists one entry for each thread of the process in this folder.
long Threads() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
}

TEST(ForeignWindow, TheWatchForAWindowEndsWithItsProgram) {
    const test::VirtualDesktop desktop;
    // Counted after the desktop is up, so that whatever it starts is already included.
    const long before = Threads();
    // This program ends without opening a window, so the watch would have nothing to find and must
    // stop when the program does.
    const std::optional<Process> program = StartShowing("true", ShowCommand::kMinimize);
    ASSERT_TRUE(program->Wait(-1));
    EXPECT_TRUE(test::Eventually([&] { return Threads() == before; }));
}

TEST(ForeignWindow, TheWatchForAWindowEndsWithTheDisplay) {
    // Held in an optional so that the display can be shut down while the program lives on.
    std::optional<test::VirtualDesktop> desktop(std::in_place);
    const long before = Threads();
    const std::optional<Process> program = StartShowing("sleep 60", ShowCommand::kMinimize);
    EXPECT_EQ(Threads(), before + 2);  // the watch, and the one that waits for the program
    desktop.reset();
    // The watch is gone, but the thread waiting for the program stays, as "sleep" is still
    // running.
    EXPECT_TRUE(test::Eventually([&] { return Threads() == before + 1; }));
    kill(program->Id(), SIGTERM);
}

}  // namespace
}  // namespace platform
