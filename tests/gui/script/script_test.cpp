/*
 * Runs scripts inside a document and checks both directions between them and the document manager.
 * Handlers in a script leave lines in notes through the native class Test, while Ask sends a line
 * to the console probe and takes back its reply. OpenScript registers the native classes and the
 * init script before it opens the document, so handlers already run during opening. Through
 * on_pause a test can act on the manager in the middle of a running script.
 */
#include "../document_fixture.h"
#include "gui/script/script_classes.h"
#include "natives/conventions.h"

namespace ZTools::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

Lines notes;
// Must be set before a script calls Pause: an empty std::function throws std::bad_function_call.
std::function<void()> on_pause;

const natives::NativeMember kTestMembers[] = {
    {"function Note(const string text);", [](const std::string& text) { notes.push_back(text); }},
    {"function Pause();", [] { on_pause(); }},
};
const natives::NativeClass kTestClass({.name = "Test", .members = kTestMembers});

constexpr char kImports[] = "class NativeControl; import Application;";

// Parameters without an index take the next one: after gain at 3 come my_text at 4 and choice at
// 5. The one at 1000 does not appear in the reply to "list all".
constexpr char kParameters[] =
    "<float name='gain' range='0,8' value='2' format='%.1f' displayname='Gain' index='3'/>"
    "<string name='my_text' value=' padded '/><stringlist name='choice'/><string name='far' index='1000'/>";

class ScriptTest : public DocumentTest {
protected:
    void OpenScript(const std::string& script) {
        notes.clear();
        manager.AddNativeType(ApplicationProc);
        manager.AddNativeType(natives::NativeProc<kTestClass>);
        manager.AddInitScript(("import Test; using Test;" + script).c_str());
        // Both surfaces have a view named console, so Ask still finds one after a switch to
        // surface 1.
        OpenDocument(Document(
            Surface("<colorbox name='root'><probe name='console'/>"
                    "<colorbox name='box' pos='30,40' color='#0000ff' flags='candoall,wantfocus'/></colorbox>") +
                Surface("<probe name='console'/>", "1"),
            kParameters, "<scripts><script name='main'/></scripts>"));
    }

    // What the console answers to a line.
    std::string Ask(const std::string& line) {
        auto& console = Find<Probe>("console");
        EXPECT_EQ(console.Send<ParentTextMessage>(line + "\n"), kEventHandled);
        // Emptying the probe's text keeps one reply from showing up in the next.
        return std::exchange(console.text, {});
    }

    static Lines TakeNotes() { return std::exchange(notes, {}); }
};

TEST_F(ScriptTest, CallsTheHandlers) {
    OpenScript(kImports + std::string(R"(
        function Create(Application app) { Note("create " + app.GetNumberOfSurfaces()); }
        function Open(Application app) { Note("open " + app.InitialUpdate); }
        function Idle(Application app) { Note("idle " + app.InitialUpdate); }
        function Close(Application app) { Note("close " + app.FindView("box").visible); }
        function Destroy(Application app) { Note("destroy"); }
        function Activate(Application app, int active, int minimized) { Note("activate " + active + minimized); }
        function ParameterChanged(Application app, Parameter changed) {
            if (changed.GetName() == "gain") Note("gain " + changed.StringValue);
        })"));
    // Opening alone brings these four, with the initial value of gain reported between Open and
    // the first Idle. InitialUpdate is still 1 in that Idle and 0 in the next.
    EXPECT_THAT(TakeNotes(), ElementsAre("create 2", "open 1", "gain 2.0", "idle 1"));
    ZILCollectGarbage(manager.GetRuntime());
    manager.Activate(true, false);
    manager.Idle();
    EXPECT_EQ(manager.Close(), kOk);
    EXPECT_EQ(manager.Uninitialize(), kOk);
    // The handlers must still be found after the forced collection. Active 1 and minimized 0 are
    // joined as text, hence "10".
    EXPECT_THAT(TakeNotes(), ElementsAre("activate 10", "idle 0", "close 1", "destroy"));
}

TEST_F(ScriptTest, IdleIsNotEnteredWhileItRuns) {
    // Set before opening, which already runs Idle. Were the nested call let in, it would pause
    // again and recurse without end; the single note shows that it is turned away.
    on_pause = [this] { manager.Idle(); };
    OpenScript(kImports + std::string(R"(function Idle(Application app) { Pause(); Note("" + app.InitialUpdate); })"));
    EXPECT_THAT(TakeNotes(), ElementsAre("1"));

    // The error passes out through manager.Idle and skips the Note. The following Idle must run
    // again, so a handler that throws may not leave Idle blocked.
    on_pause = [] { throw ZError(-25); };
    EXPECT_THROW(manager.Idle(), ZError);
    on_pause = [] {};
    manager.Idle();
    EXPECT_THAT(TakeNotes(), ElementsAre("0"));
}

TEST_F(ScriptTest, HandlersRunWhenTheirClassesAreOnlyDeclared) {
    OpenScript(R"(class Application; class Parameter;
        function Open(Application app) { Note("open"); }
        function ParameterChanged(Application app, Parameter changed) { Note("changed"); })");
    ZILCollectGarbage(manager.GetRuntime());
    EXPECT_THAT(TakeNotes(), ::testing::IsSupersetOf({"open", "changed"}));
}

TEST_F(ScriptTest, IdleCollectsGarbageWhenItIsDue) {
    OpenScript("");
    double& last_collection = manager.GetRuntime()->last_collection_time;
    // Plants a made-up time of the last collection; Idle has collected if it replaced that time.
    const auto collects_after = [&](double time) {
        last_collection = time;
        manager.Idle();
        return last_collection != time;
    };
    // Before an interval is set, even -1e9 brings no collection. With 600000, -1 is too recent,
    // -1e9 is overdue, and 1e12, a time still ahead of the clock, counts as due too.
    EXPECT_FALSE(collects_after(-1e9));
    manager.SetGarbageCollectionInterval(600000);
    EXPECT_FALSE(collects_after(-1));
    EXPECT_TRUE(collects_after(-1e9));
    EXPECT_TRUE(collects_after(1e12));
}

TEST_F(ScriptTest, TheConsoleAnswersLines) {
    // The lines run in order on one document, so later replies show earlier effects: gain is 4.0
    // after "set Gain 4", and my_text is "a b" because the stray c is dropped and the unclosed
    // quote changes nothing. Gain also finds the parameter named gain.
    const struct {
        const char* line;
        const char* reply;
    } cases[] = {
        {"1+2", "3\n"},
        {"", ""},
        {"script: sender.SetText(\"hi\")", "hi"},
        {"SCRIPT:{ }", ""},
        {"get  Gain ", "float gain (\"Gain\") [3] = 2.0\n"},
        {"get \"my_text\"", "string my_text (\"\") [4] = padded\n"},
        {"get nothing", ""},
        {"set Gain 4", ""},
        {"set \"my_text\" \"a b\" c", ""},
        {"set my_text \"never closed", ""},
        {"list all",
         "float gain (\"Gain\") [3] = 4.0\nstring my_text (\"\") [4] = a b\nstringlist choice (\"\") [5] = \n"},
    };
    OpenScript(kImports);
    for (const auto& c : cases) EXPECT_EQ(Ask(c.line), c.reply) << c.line;
    EXPECT_THAT(Ask(" HELP please"), StartsWith("Available commands:\nhelp                 This help text\n"));
    EXPECT_THAT(Ask("1 +"), StartsWith("Error "));
    // A line that fails to compile must not spoil the next one.
    EXPECT_EQ(Ask("2*3"), "6\n");
    // Without a sender there is no view to reply to; the lines still count as handled and raise no
    // dialog.
    for (const char* line : {"help", "list", "get gain", "1", "script: sender.Show()"}) {
        EXPECT_EQ(manager.OnTextMessage(line, nullptr), kEventHandled);
    }
    EXPECT_THAT(dialogs, IsEmpty());
}

TEST_F(ScriptTest, WithoutAScriptOnlyTheCommandsWork) {
    OpenDocument(Document(Surface("<probe name='console'/>"), kParameters, "<scripts></scripts>"));
    EXPECT_EQ(manager.OnTextMessage("1+2", &Find("console")), kEventUnknown);
    EXPECT_THAT(Ask("get gain"), StartsWith("float gain"));
}

TEST_F(ScriptTest, ScriptsReadAndSetParameters) {
    OpenScript(kImports + std::string(R"(
        function string Lists(Application app) {
            array items = {"a", 1, "b"};
            app.SetListParameter("choice", items);
            app.SetListParameter("gain", items);
            string[] back = app.GetListParameter("choice");
            return "" + back.length + back[0] + back[1] + (app.GetListParameter("gain") == null);
        }
        function string Gain(Application app) {
            Parameter gain = app.GetParameterByIndex(3);
            gain.SetValueRange(0.0, 16.0);
            gain.Normalized = 0.5;
            gain.SetUnitString("dB");
            gain.SetDirty();
            return gain.GetType() + " " + gain.FloatValue + gain.GetUnitString() + " " + gain.IsDirty();
        })"));
    // The number 1 is left out of the stored list, so the length is 2, followed by a and b. The
    // last 1 says that gain, not being a list, gives null.
    EXPECT_EQ(Ask("Lists(self)"), "2ab1\n");
    // Half of the new range, 0 to 16, is 8.
    EXPECT_EQ(Ask("Gain(self)"), "float 8dB 1\n");
    EXPECT_EQ(Ask("script: self.SetParameter(\"GAIN\", \"3\"); self.SetParameter(\"none\", \"3\")"), "");
    EXPECT_EQ(Ask("self.GetParameter(\"gain\") + self.GetParameter(\"none\")"), "3.0\n");
    EXPECT_EQ(Ask("self.GetParameterByName(\"none\") == null"), "1\n");
}

TEST_F(ScriptTest, ScriptsMoveViews) {
    OpenScript(kImports + std::string(R"(
        function string Place(View v) { return "" + v.x + "," + v.y + " " + v.width + "x" + v.height + " " + v.visible + v.focus; })"));
    // Each case goes on from where the last one left the box: 30,40 becomes 50,60 and then 40,40.
    // The two digits at the end are visible and focus. Sizes are held between 0 and 1048576, and x
    // stops at the same upper limit, so adding 2147483647 to 40 does not overflow.
    const struct {
        const char* calls;
        const char* place;
    } cases[] = {
        {"v.MoveTo(50, 60); v.ResizeBy(5, 10);", "50,60 25x30 10\n"},
        {"v.MoveBy(-10, -20); v.ResizeTo(7, 8); v.MoveToFront();", "40,40 7x8 11\n"},
        {"v.MoveToBack(); v.Hide();", "40,40 7x8 00\n"},
        {"v.Show(); v.ResizeTo(-1, 2147483647); v.MoveBy(2147483647, 0);", "1048576,40 0x1048576 10\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ask(std::string("script: View v = self.GetView(\"root.box\");") + c.calls), "");
        EXPECT_EQ(Ask("Place(self.FindView(\"box\"))"), c.place);
        EXPECT_EQ(CountStalePixels(), 0) << c.calls;
    }
    Ask("script: sender.MoveTo(9, 9); sender.ResizeTo(9, 9); self.FindView(\"none\").Show()");
    // The console is declared without the flags that box has and stays where it was. A view that
    // is not found takes calls without an error and reads as zeros.
    EXPECT_EQ(Ask("Place(sender) + \" \" + Place(self.FindView(\"none\"))"), "0,0 20x20 10 0,0 0x0 00\n");

    Ask("script: self.Minimize(); self.Quit()");
    EXPECT_THAT(TakeWindowEvents(), ElementsAre(SysWindowClose::kCode, SysWindowMinimize::kCode));
}

TEST_F(ScriptTest, ObjectsMayOutliveWhatTheyStandFor) {
    OpenScript(kImports + std::string("View kept = null; Parameter gain = null;"));
    EXPECT_EQ(Ask("script: kept = self.FindView(\"box\"); gain = self.GetParameterByName(\"gain\")"), "");
    // This runs while the script is inside Pause, so on return both sender and kept stand for
    // views of the surface that was left.
    on_pause = [this] {
        manager.SelectSurface(1);
        manager.Idle();
    };
    manager.OnTextMessage("script: Pause(); sender.SetText(\"lost\"); kept.MoveBy(1, 1)", &Find("console"));
    // Here kept.x reads 0 and the current surface is 1, which add up to 1. The text "lost" does
    // not reach the new console.
    EXPECT_EQ(Ask("kept.x + self.GetCurrentSurface()"), "1\n");

    manager.GetScriptHost().DestroyBranch("parameters");
    EXPECT_EQ(Ask("gain.StringValue"), "\n");
    EXPECT_THAT(dialogs, Contains(HasSubstr("ZIL Runtime Error")));
}

}  // namespace
}  // namespace ZTools::test
