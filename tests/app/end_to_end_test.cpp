// The real executable on a real desktop: typed at with xdotool, and read back through the clipboard.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <regex>

#include "tests/support/virtual_desktop.h"

namespace {

namespace fs = std::filesystem;
using test::Eventually;
using testing::HasSubstr;
using testing::Not;

// Patterns for the window's title, hence the escaped brackets. The title names the scope, so
// finding it tells that the switch has happened.
constexpr const char* kExpressionTitle = "^TOVIX 0.9 \\[expression\\]$";
constexpr const char* kGlobalTitle = "^TOVIX 0.9 \\[global\\]$";
constexpr int kFailedStart = 5;

// Runs a copy of the program in a folder of its own. A test writes its files into home_, calls
// Start, and then types lines and waits for the screen to end as expected. window_ is the main
// window's id and stays the same when the scope changes. Waiting goes through Eventually, because
// the program and the window manager answer in their own time.
class Calculator : public testing::Test {
protected:
    void Launch() {
        // The copy stands beside the files a test writes. It is kept when a test starts the
        // program again.
        fs::copy_file(TOVIX_EXECUTABLE, home_.Path("tovix"), fs::copy_options::skip_existing);
        program_.emplace(std::vector<std::string>{home_.Path("tovix")}, home_.Path("log"));
    }

    void Start() {
        Launch();
        window_ = desktop_.Activate(kExpressionTitle);
        // An assertion only leaves the function it is in, so tests wrap Start in
        // ASSERT_NO_FATAL_FAILURE to stop with it.
        ASSERT_NE(window_, "") << home_.Read("log");
    }

    // All rows, without the blanks at their ends.
    std::string Screen() {
        // Drags from the first row to the last to select the text, then clicks the right button,
        // which puts it on the clipboard.
        desktop_.Xdotool({"mousemove", "--window", window_, "4", "4", "mousedown", "1", "mousemove", "--window",
                          window_, "560", "350", "mouseup", "1", "click", "3"});
        return std::regex_replace(desktop_.Clipboard(), std::regex(" +\n"), "\n");
    }

    testing::AssertionResult ScreenEndsWith(const std::string& text) {
        std::string screen;
        // A program that has ended stops the wait at once, and the second check makes that a
        // failure even if the screen looked right.
        if (Eventually([&] { return (screen = Screen()).ends_with(text) || !program_->IsRunning(); }) &&
            program_->IsRunning()) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "the screen shows:\n" << screen << "\nthe log:\n" << home_.Read("log");
    }

    void Enter(const std::string& line) { desktop_.Type(line + "\n"); }

    testing::AssertionResult Answers(const std::string& line, const std::string& answer) {
        Enter(line);
        // The line is part of what is expected, so an equal answer to an earlier line does not
        // pass for this one.
        return ScreenEndsWith(line + "\n" + answer);
    }

    void SwitchTo(const char* title) {
        desktop_.Press("Tab");
        ASSERT_EQ(desktop_.Activate(title), window_);
    }

    void AnswerBox(const std::string& title, const char* key) {
        ASSERT_NE(desktop_.Activate("^" + title + "$"), "") << home_.Read("log");
        desktop_.Press(key);
        // Waits until the box is gone, so that the next keys do not go to it.
        ASSERT_TRUE(Eventually([&] { return desktop_.FindWindow("^" + title + "$").empty(); }));
    }

    void ExpectExit(int code) { EXPECT_EQ(program_->Wait(), code) << home_.Read("log"); }

    // Members are destroyed in reverse, so the program goes before the folder and the desktop it
    // uses.
    test::VirtualDesktop desktop_;
    test::TempFolder home_;
    std::optional<test::ChildProcess> program_;
    std::string window_;
};

TEST_F(Calculator, OpensWithItsBannerAndAnswersItsKeys) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_THAT(desktop_.Xdotool({"getwindowgeometry", window_}), HasSubstr("574x354"));
    // Only the height gives, and only down to one row.
    desktop_.Xdotool({"windowsize", window_, "800", "5"});
    EXPECT_TRUE(Eventually([&] { return desktop_.Xdotool({"getwindowgeometry", window_}).ends_with("574x18"); }));
    desktop_.Xdotool({"windowsize", window_, "574", "900"});
    // The height it opens with is also the greatest: 900 is cut back to 354.
    EXPECT_TRUE(Eventually([&] { return desktop_.Xdotool({"getwindowgeometry", window_}).ends_with("574x354"); }));
    EXPECT_TRUE(
        ScreenEndsWith("Found and successfully loaded 0 modules\nPress TAB to toggle input scope\n"
                       "Enter expression to evaluate here"));
    SwitchTo(kGlobalTitle);
    EXPECT_TRUE(ScreenEndsWith("Enter functions or variables here"));
    SwitchTo(kExpressionTitle);

    // The keys turn 1*3 into 1*, step before the star and delete it, which leaves 1 for the +2 to
    // follow.
    desktop_.Type("1*3");
    for (const char* key : {"BackSpace", "Left", "Delete"}) desktop_.Press(key);
    Enter("+2");
    EXPECT_TRUE(ScreenEndsWith("1+2\n3"));
    // Up brings back 1+2, and the 0 goes to its end: 1+20.
    desktop_.Press("Up");
    Enter("0");
    EXPECT_TRUE(ScreenEndsWith("3\n1+20\n21"));

    desktop_.Press("shift+Home");
    // The line break in the pasted text becomes a blank and does not enter the line; Return does
    // that.
    desktop_.SetClipboard("\"café\" +\n\"s\"");
    desktop_.Press("ctrl+v");
    desktop_.Press("Return");
    EXPECT_TRUE(ScreenEndsWith("\"café\" + \"s\"\ncafés"));
    EXPECT_THAT(Screen(), Not(HasSubstr("21")));

    Enter("  exit  ");
    ExpectExit(0);
}

// What the X server says of a window: the numbers of xwininfo's lines that start so.
std::vector<int> Described(const std::string& window, std::initializer_list<std::string> names) {
    const std::string info = test::RunProgram({"xwininfo", "-id", window}).output;
    std::vector<int> numbers;
    for (const std::string& name : names) {
        // A line that is not found gives -1. Otherwise atoi skips the blanks after the colon:
        // "Width: 574" gives 574.
        const size_t at = info.find(name + ":");
        numbers.push_back(at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size() + 1));
    }
    return numbers;
}

// The window manager's frame around a window: left, right, top and bottom.
std::vector<int> FrameExtents(const std::string& window) {
    const std::string property = test::RunProgram({"xprop", "-id", window, "_NET_FRAME_EXTENTS"}).output;
    std::vector<int> extents;
    const std::regex number("\\d+");
    // Reads the numbers after the equals sign, so "= 1, 1, 20, 1" gives those four. A window
    // without the property has no such sign; the range is then empty, and so is the answer.
    for (std::sregex_iterator
             match(property.begin() + std::min(property.find('='), property.size()), property.end(), number),
         end;
         match != end; ++match) {
        extents.push_back(std::stoi(match->str()));
    }
    return extents;
}

// The frame goes where a script puts it and takes the size that it asks for, also beyond what dragging allows.
TEST_F(Calculator, MovesAndSizesItsWindowAsAScriptAsks) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto where = [this] {
        return Described(window_, {"Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"});
    };
    EXPECT_TRUE(Answers("{ SetWindowSize(new Point(700, 420)); ResultOut(1); }", "1"));
    EXPECT_TRUE(Answers("{ SetWindowPos(new Point(30, 40)); ResultOut(2); }", "2"));
    EXPECT_TRUE(Answers("\"\" + GetWindowPos().X + \",\" + GetWindowPos().Y", "30,40"));
    EXPECT_TRUE(Answers("\"\" + GetWindowSize().X + \"x\" + GetWindowSize().Y", "700x420"));
    const std::vector<int> frame = FrameExtents(window_);
    ASSERT_EQ(frame.size(), 4U);
    // The script speaks of the frame, xwininfo of the window inside it. With a frame of 1, 1, 20
    // and 1 the window is at 31,60 and measures 698 by 399.
    const std::vector<int> client{30 + frame[0], 40 + frame[2], 700 - frame[0] - frame[1], 420 - frame[2] - frame[3]};
    EXPECT_EQ(where(), client);

    // Null leaves the window as it is.
    EXPECT_TRUE(Answers("{ SetWindowPos(null); SetWindowSize(null); ResultOut(3); }", "3"));
    EXPECT_TRUE(Answers("\"\" + GetWindowPos().X + \",\" + GetWindowSize().Y", "30,420"));
    EXPECT_EQ(where(), client);
}

TEST_F(Calculator, EvaluatesExpressions) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Division of ints can give a fraction, numbers may exceed 32 bits, and a shift binds tighter
    // than |: 240 | 4 is 244. The long fractions are rounded to 15 significant digits without
    // zeros at the end, which is why the root of 2 stops one digit early.
    const std::pair<const char*, const char*> cases[] = {
        {"7/2", "3.5"},
        {"2*PI", "6.28318530717959"},
        {"Sqrt(2)", "1.4142135623731"},
        {"0xF0 | 1<<2", "244"},
        {"5000000000/2", "2500000000"},
        {"\"to\" + \"vix\"", "tovix"},
        {"{ for (int i = 1; i < 4; i++) Write(i); ResultOut(\"!\"); }", "123!"},
    };
    for (const auto& [line, answer] : cases) EXPECT_TRUE(Answers(line, answer));

    // Taller than the terminal, and still taken whole.
    std::string sum = "0";
    for (int i = 0; i < 3000; ++i) sum += "+1";
    desktop_.SetClipboard(sum);
    desktop_.Press("ctrl+v");
    desktop_.Press("Return");
    EXPECT_TRUE(ScreenEndsWith("1\n3000"));
}

TEST_F(Calculator, KeepsWhatTheGlobalScopeDeclares) {
    ASSERT_NO_FATAL_FAILURE(Start());
    SwitchTo(kGlobalTitle);
    EXPECT_TRUE(Answers("function float Twice(float x) { return x * 2; }", "OK"));
    EXPECT_TRUE(Answers("class Tally { float total; method Tally() { total = 0; } }", "OK"));
    EXPECT_TRUE(Answers("Tally sum = new Tally();", "OK"));
    EXPECT_TRUE(Answers("cofunction int Count() { for (int i = 1; ; i++) yield i; }", "OK"));
    EXPECT_TRUE(Answers("Count next = new Count();", "OK"));
    SwitchTo(kExpressionTitle);
    EXPECT_TRUE(Answers("next()", "1"));
    // next() has given 1 before and gives 2 here; twice that is 4.
    EXPECT_TRUE(Answers("{ sum.total += Twice(next()); ResultOut(sum.total); }", "4"));
    SwitchTo(kGlobalTitle);
    EXPECT_TRUE(Answers("float later = sum.total + next();", "OK"));
    SwitchTo(kExpressionTitle);
    // later became 4 + 3 = 7, and next() now gives 4: 70 + 4. An initialiser run a second time
    // would have moved the count on.
    EXPECT_TRUE(Answers("later * 10 + next()", "74"));
}

TEST_F(Calculator, LoadsModulesAndImports) {
    home_.Write("modules/sub/handlers.TOVIX", R"(
        int idled = 0;
        string opened = "no";
        function Open(Application app) { opened = "yes"; }
        function Idle(Application app) { idled = 1; })");
    home_.Write("modules/imports.tovix", "import Library.shelf; import near;");
    home_.Write("modules/.hidden.tovix", "does not compile");
    home_.Write("modules/near.zc", "function string Near() { return \"folder\"; }");
    home_.Write("library/shelf.zc", "function string Shelf() { return \"library\"; }");
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(Answers("opened + idled + Shelf() + Near()", "yes1libraryfolder"));
    // The two are handlers.TOVIX and imports.tovix: upper case and subfolders count, the hidden
    // file and the imported .zc files do not.
    EXPECT_THAT(Screen(), HasSubstr("loaded 2 modules"));
    desktop_.Press("alt+F4");
    ExpectExit(0);

    const std::string packed = home_.Write("near.zc", "function string Near() { return \"package\"; }");
    ASSERT_EQ(test::RunProgram({"7z", "a", "-t7z", home_.Path("modules.zpac"), packed}).exit_code, 0);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(Answers("Near()", "package"));
}

// Neither is waited for: the pipe in the package's place is no package, and the module that is a pipe is not read.
TEST_F(Calculator, OpensBesideAPackageAndAModuleThatArePipes) {
    ASSERT_EQ(mkfifo(home_.Path("modules.zpac").c_str(), 0600), 0);
    home_.Write("modules/near.zc", "function string Near() { return \"folder\"; }");
    ASSERT_EQ(mkfifo(home_.Path("modules/pipe.tovix").c_str(), 0600), 0);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(Answers("6 * 7", "42"));
    EXPECT_THAT(Screen(), HasSubstr("loaded 0 modules"));
    SwitchTo(kGlobalTitle);
    // The import fails although modules/near.zc exists: the pipe is not passed over in favour of
    // the folder.
    EXPECT_TRUE(Answers("import near;", "Error 1251: 'near' - Unable to resolve specified import"));
}

TEST_F(Calculator, DoesNotStartWithAModuleThatDoesNotCompile) {
    home_.Write("modules/broken.tovix", "function Broken() { return missing; }");
    // Launch and not Start, since the calculator's window is not going to open: two boxes come in
    // turn and the program ends.
    Launch();
    AnswerBox("Zarvel Compiler Error", "Return");
    AnswerBox("ZMLScriptHost Runtime Error", "Return");
    ExpectExit(kFailedStart);
}

TEST_F(Calculator, SaysSoWhenThereIsNoDisplay) {
    const test::Outcome outcome = test::RunProgram({"env", "-u", "DISPLAY", TOVIX_EXECUTABLE});
    EXPECT_NE(outcome.exit_code, 0);
    EXPECT_THAT(outcome.output, HasSubstr("Cannot open a window"));
}

TEST_F(Calculator, AnswersEveryFaultyLineAndTakesItsCorrection) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(Answers("1+*2", "Error 1201: '*' - Unexpected token"));
    EXPECT_TRUE(Answers("1+2", "3"));
    EXPECT_TRUE(Answers("1 ` 2", "Error 1201: '`' - Unexpected token"));
    SwitchTo(kGlobalTitle);
    EXPECT_TRUE(Answers("function float F() { return x; }", "Error 1213: 'x' - Undefined identifier"));
    EXPECT_TRUE(Answers("function float F() { return 4; }", "OK"));
    SwitchTo(kExpressionTitle);
    EXPECT_TRUE(Answers("F()", "4"));

    fs::create_directory(home_.Path("dump.txt"));
    EXPECT_TRUE(Answers("dump", "Cannot write dump.txt"));
    fs::remove(home_.Path("dump.txt"));
    EXPECT_TRUE(Answers("dump", "OK"));
    EXPECT_THAT(home_.Read("dump.txt"), HasSubstr("ret"));

    Enter("1/0");
    AnswerBox("ZIL Runtime Error", "Return");
    desktop_.Activate(kExpressionTitle);
    EXPECT_TRUE(ScreenEndsWith("1/0\nDIVISION BY ZERO EXCEPTION"));
    EXPECT_TRUE(Answers("1+2", "Runtime blocked, cannot perform call to script function"));
    Enter("exit");
    ExpectExit(0);
}

TEST_F(Calculator, HoldsALineBackWhileAScriptTakesMessages) {
    home_.Write("modules/wait.tovix", R"(import Windows; import Process;
        function Wait() { while (Windows::GetFileSize("go") < 0) Process::DoEvents(); ResultOut("waited"); })");
    ASSERT_NO_FATAL_FAILURE(Start());
    Enter("{ Wait(); }");
    Enter("1+2");
    // The second line is shown as typed but has no answer while Wait runs.
    EXPECT_TRUE(ScreenEndsWith("{ Wait(); }\n1+2"));
    // An empty file is enough: its size of 0 is no longer below 0, which ends the loop.
    home_.Write("go", "");
    EXPECT_TRUE(ScreenEndsWith("1+2\nwaited\n3"));
}

TEST_F(Calculator, AsksBeforeClosingWhileALineRuns) {
    home_.Write("modules/close.tovix", R"(import Windows;
        function Close(Application app) { Windows::CreateDirectory("closed"); })");
    ASSERT_NO_FATAL_FAILURE(Start());
    // The 1 shows before the sleep ends, so the line is still running when the window is asked to
    // close.
    EXPECT_TRUE(Answers("{ ResultOut(1); Sleep(600000); }", "1"));
    desktop_.Press("alt+F4");
    AnswerBox("Busy", "Escape");
    ASSERT_EQ(desktop_.Activate(kExpressionTitle), window_);
    // Escape declines: the window stays, and the Close handler, which makes the folder, has not
    // run.
    EXPECT_FALSE(fs::exists(home_.Path("closed")));

    desktop_.Press("alt+F4");
    AnswerBox("Busy", "Return");
    ExpectExit(0);
    EXPECT_TRUE(fs::exists(home_.Path("closed")));
}

TEST_F(Calculator, EndsOnASignalWhileAScriptLoops) {
    home_.Write("modules/loop.tovix", R"(import Windows;
        function Loop() { Windows::CreateDirectory("looping"); while (true) {} })");
    for (const int signal : {SIGINT, SIGTERM}) {
        ASSERT_NO_FATAL_FAILURE(Start());
        Enter("{ Loop(); }");
        // remove answers true only once the folder exists, so this waits for the loop to begin and
        // also clears the way for the next round.
        ASSERT_TRUE(Eventually([&] { return fs::remove(home_.Path("looping")); }));
        program_->Signal(signal);
        // 128 plus the number: 130 for SIGINT, 143 for SIGTERM.
        ExpectExit(128 + signal);
        // The next Start must not find this round's window.
        ASSERT_TRUE(Eventually([&] { return desktop_.FindWindow(kExpressionTitle).empty(); }));
    }
}

}  // namespace
