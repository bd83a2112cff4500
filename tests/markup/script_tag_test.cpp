/*
 * Runs script elements through a markup host and checks the return codes, message boxes and log
 * they leave. Scripts report back through the native Probe::Mark, which appends to the shared
 * `trail`, so the order in which units ran can be read from one string. A test writes its sources
 * first and then calls Start, which parses a script element and creates its branch; creating the
 * branch compiles and runs the script. Changes to `initializer_` or `package_` have to come before
 * the Start that should see them.
 */
#include "markup/script/script_tag.h"

#include "foundation/package.h"
#include "markup/node_ref.h"
#include "markup/script/runtime_initializer.h"
#include "native_class.h"
#include "tests/markup/host_fixture.h"
#include "tests/support/module_archive.h"
#include "zilapi.h"

namespace ZTools {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// At namespace scope because the lambda behind Mark captures nothing. It grows over all tags of a
// test until something clears it.
std::string trail;

// Mark returns an int so that a script can call it in the initialiser of a global variable and so
// leave a trace without a main function.
const zarvel::NativeMember kProbeMembers[] = {
    {"function int Mark(const string text);",
     [](std::string_view text) {
         trail += text;
         return 0;
     }},
};
const zarvel::NativeClass kProbeClass({.name = "Probe", .members = kProbeMembers});

class ScriptTags : public HostFixture {
protected:
    // The init script imports Probe for the units that follow, which is why the tests' scripts use
    // it without an import. The host gets the address of `initializer_` under the default name, so
    // a tag without an initializer attribute finds it, with whatever a test has added since.
    ScriptTags() {
        trail.clear();
        initializer_.type_procs.push_back(zarvel::NativeProc<kProbeClass>);
        initializer_.AddInitScript("import Probe;");
        EXPECT_EQ(host_.RegisterType(NewInstance<ScriptTag>), 0);
        host_.RegisterExternalObject(kListenerInterface, kDefaultRuntimeInitializer, &initializer_);
    }

    // Declares and creates a script tag; its name is s0, s1 and so on.
    int Start(const std::string& attributes, const std::string& text = "") {
        // The number goes up even if the tag then fails, so the names in error texts count the
        // calls to Start: the third call makes s2.
        const std::string name = "s" + std::to_string(tags_++);
        // Boxes of earlier calls are dropped; a test sees those of its latest Start.
        boxes_.clear();
        // The source stands in a markup comment so that its quotes and angle brackets are not read
        // as markup. It must not contain the end mark of a comment itself.
        ZML_TRY(Parse("<script name='" + name + "' " + attributes + "><text><!--" + text + "--></text></script>"));
        return host_.CreateBranch(name.c_str());
    }

    // False opens the loose folder; tests that pack their modules open it again with true.
    std::unique_ptr<ZPackage> package_ = ZPackage::Open(folder_.Path(), false);
    RuntimeInitializer initializer_;
    int tags_ = 0;
};

TEST_F(ScriptTags, RunStartUpTextsThenTheFileThenTheText) {
    folder_.Write("modules/main.zc", "import Helper; int file = Probe::Mark(\"file \" + Helper::Name());");
    folder_.Write("modules/Helper.zc", "class Helper { function string Name() { return \"package \"; } }");
    folder_.Write("shelf/Tool.zc", "class Tool { function string Name() { return \"library\"; } }");
    initializer_.library_folder = folder_.Path("shelf");
    initializer_.AddInitScript("int start = Probe::Mark(\"start \");");

    // Expected trail: "start " from the init script, "file package " from main.zc with Helper from
    // the modules, then "text library" with Tool from the library folder.
    ASSERT_EQ(Start("file='main.zc'", "import Library.Tool; int text = Probe::Mark(\"text \" + Tool::Name());"), 0);
    EXPECT_EQ(trail, "start file package text library");
    EXPECT_TRUE(boxes_.empty());
    EXPECT_FALSE(std::filesystem::exists("scriptdebug.log"));
    EXPECT_EQ(host_.DestroyBranch("s0"), 0);
}

// The file is asked for as Scripts/MAIN.zc but packed as scripts/main.zc, and its imports are
// looked up from the top of the modules, not from the folder of the importing file.
TEST_F(ScriptTags, ReadTheirDocumentTheirFileAndItsImportsFromAnArchive) {
    folder_.Write("modules/tags.zml", "<zml><script name='packed' file='Scripts/MAIN.zc'/></zml>");
    folder_.Write("modules/scripts/main.zc",
                  "import Helper;\r\nimport tools.Tool;\r\nint file = Probe::Mark(Helper::Name() + Tool::Name());");
    folder_.Write("modules/Helper.zc", "class Helper { function string Name() { return \"top \"; } }");
    folder_.Write("modules/tools/Tool.zc", "class Tool { function string Name() { return \"nested\"; } }");
    ASSERT_TRUE(test::PackModules(folder_));
    // With the loose copies gone, whatever runs must have come out of the archive.
    std::filesystem::remove_all("modules");
    // Written after packing, so Loose.zc is on the disk but not in the archive; both the file
    // attribute and the import below must miss it.
    folder_.Write("modules/Loose.zc", "class Loose {}");
    package_ = ZPackage::Open(folder_.Path(), true);

    ASSERT_EQ(Parse("<import file='tags.zml'/>"), 0);
    ASSERT_EQ(host_.CreateBranch("packed"), 0);
    EXPECT_EQ(trail, "top nested");

    EXPECT_EQ(Start("file='Loose.zc'"), -11);
    EXPECT_EQ(Start("", "import Loose;"), -1);
}

TEST_F(ScriptTags, ImportInAnyCaseFromTheFolderAsFromTheArchive) {
    folder_.Write("modules/MyLib.ZC", "class MyLib { function string Name() { return \"lib \"; } }");
    folder_.Write("modules/deep/er/Thing.zc", "class Thing { function string Name() { return \"thing \"; } }");
    // Of two names that differ only in case, the folder takes the one spelt as asked, else the first in byte order.
    folder_.Write("modules/twin.zc", "class Twin { function string Name() { return \"lower\"; } }");
    folder_.Write("modules/Twin.zc", "class Twin { function string Name() { return \"upper\"; } }");
    const std::string text =
        "import mylib; import deep.er.thing; import TWIN;"
        "int text = Probe::Mark(MyLib::Name() + Thing::Name() + Twin::Name());";
    // TWIN matches neither spelling exactly, so byte order decides: 'T' sorts before 't' and
    // Twin.zc gives "upper". The next tag asks for twin as spelt and gets "lower".
    ASSERT_EQ(Start("", text), 0);
    EXPECT_EQ(trail, "lib thing upper");
    ASSERT_EQ(Start("", "import twin; int text = Probe::Mark(Twin::Name());"), 0);
    EXPECT_EQ(trail, "lib thing upperlower");

    // One of the twins goes before packing, so the archive holds a single entry for that name and
    // the same text must give the same trail.
    std::filesystem::remove(folder_.Path("modules/twin.zc"));
    ASSERT_TRUE(test::PackModules(folder_));
    package_ = ZPackage::Open(folder_.Path(), true);
    ASSERT_TRUE(package_ && package_->IsArchive());
    trail.clear();
    ASSERT_EQ(Start("", text), 0);
    EXPECT_EQ(trail, "lib thing upper");
}

TEST_F(ScriptTags, RefuseBadProperties) {
    // Registered under the right interface but no RuntimeInitializer, hence a bad value (-1038),
    // while a name nobody registered is not found (-1027).
    ZEventListener stranger;
    host_.RegisterExternalObject(kListenerInterface, "stranger", &stranger);
    EXPECT_EQ(Start("initializer='stranger'"), -1038);
    EXPECT_EQ(Start("initializer='nobody'"), -1027);
    EXPECT_EQ(Start("log='perhaps'"), -1038);
    EXPECT_EQ(Start("file='missing.zc'"), -11);
    EXPECT_EQ(ScriptTag().Run(), -2);

    // The constructor has already added this class; a second registration makes the start fail
    // before any script text matters.
    initializer_.type_procs.push_back(zarvel::NativeProc<kProbeClass>);
    EXPECT_EQ(Start(""), -1);
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(ScriptTags, ShowCompilerErrorsWithTheirUnitAndWithoutWarnings) {
    const std::string warning = "option \"no-such-option=1\";";
    const std::string error = "int broken = missing;";
    // An ASSERT in the lambda leaves just the lambda, so the test goes on after it; hence
    // boxes_.at(0) below, which throws on an empty list.
    const auto expect_error_in = [this](const char* unit) {
        ASSERT_EQ(boxes_.size(), 2u);
        EXPECT_EQ(boxes_[0].title, "Zarvel Compiler Error");
        EXPECT_THAT(boxes_[0].text, AllOf(StartsWith("Error "), HasSubstr(unit), Not(HasSubstr("Warning"))));
        EXPECT_THAT(boxes_[1].text, EndsWith("Event:\tFinish\nError:\tUnspecified error"));
    };
    EXPECT_EQ(Start("log='yes'", warning + error), -1);
    expect_error_in(" in s0/anonymous text string (");
    EXPECT_THAT(folder_.Read("scriptdebug.log"), AllOf(HasSubstr("Warning "), HasSubstr(boxes_.at(0).text)));

    // Warnings alone neither fail the tag nor open a box. This call uses up the name s1.
    EXPECT_EQ(Start("", warning), 0);
    EXPECT_TRUE(boxes_.empty());

    folder_.Write("modules/bad.zc", error);
    EXPECT_EQ(Start("file='bad.zc'"), -1);
    expect_error_in(" in s2/bad.zc (");

    // Index 1, because the constructor's "import Probe;" is init script 0.
    initializer_.AddInitScript(error.c_str());
    EXPECT_EQ(Start(""), -1);
    expect_error_in(" in s3/init script/1 (");
}

TEST_F(ScriptTags, AppendASessionToTheLogInTheScriptDirectory) {
    const std::string start = "before\n------------------ Logging session started ------------------\n";
    folder_.Write("work/scriptdebug.log", "before\n");
    host_.SetScriptDirectory("work");
    ASSERT_EQ(Start("log=' Yes '", "option \"verbose=yes\"; string kept = \"handle\";"), 0);
    // The log is read while the runtime is still alive, so a message has to reach the file at once
    // and not when the session closes.
    ZILMessageLog(Get<ScriptTag>("script", "s0")->GetRuntime(), "at once");
    EXPECT_THAT(folder_.Read("work/scriptdebug.log"), AllOf(StartsWith(start), EndsWith("at once")));

    // "at once" has no line break, so the next words of the log follow it directly.
    ASSERT_EQ(host_.DestroyBranch("s0"), 0);
    // The runtime's last words come before the end of the session.
    EXPECT_THAT(folder_.Read("work/scriptdebug.log"),
                AllOf(HasSubstr("at onceCompiler terminated.\n"),
                      EndsWith("--- GC collected 1 handles, 0 left ---\n"
                               "-------------------- End logging session --------------------\n\n\n")));
}

// Marks before it divides, so the trail shows how often the function was really entered.
constexpr char kDivide[] = "function int Divide(int n) { Probe::Mark(\"called \"); return 1 / n; }";

TEST_F(ScriptTags, ReportAnExceptionOnceAndBlockTheRuntime) {
    ASSERT_EQ(Start("log='yes'", kDivide), 0);
    ZILState* runtime = Get<ScriptTag>("script", "s0")->GetRuntime();
    const ZILHandleRef divide(runtime, ZILGetFunction(runtime, "Divide"));
    ZILCall(runtime, divide.Get(), {0});
    // The first call has blocked the runtime, so this one must not enter the function: one "called
    // " in the trail and one box.
    ZILCall(runtime, divide.Get(), {0});

    EXPECT_EQ(trail, "called ");
    EXPECT_TRUE(runtime->blocked);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "ZIL Runtime Error");
    EXPECT_THAT(boxes_[0].text, testing::MatchesRegex("VIRTUAL MACHINE EXCEPTION AT [0-9]+: 1007 .+"));
    EXPECT_THAT(
        folder_.Read("scriptdebug.log"),
        AllOf(HasSubstr(boxes_[0].text + "\nTracing back last 10 calls on callstack:\n"), HasSubstr("Divide()\n"),
              HasSubstr("\nDisassembling code segment:\n\n"), HasSubstr("divl"), EndsWith("\n\n\n")));
}

TEST_F(ScriptTags, FailWhenTheInitialisationCodeThrows) {
    // Without a log the disassembly goes to stderr. The capture is ended before the ASSERT below,
    // which could otherwise leave the test with stderr still redirected.
    testing::internal::CaptureStderr();
    const int code = Start("", std::string(kDivide) + "int result = Divide(0);");
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Disassembling code segment:"));
    EXPECT_EQ(code, -1);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].title, "ZIL Runtime Error");
}

TEST_F(ScriptTags, AreFoundAsTheFirstChildOfAGroup) {
    ASSERT_EQ(Parse("<zmlgroup name='scripts'><script/></zmlgroup><box><dot/></box><dot/>"), 0);
    ScriptTag* tag = nullptr;
    // Gives the code of GetScriptTag for a path; `tag` is set on success.
    const auto find_in = [&](const char* path) {
        ZMLNodeRef group(&host_);
        group.Find(path);
        return group.GetScriptTag(&tag);
    };
    // The script element is parsed but has no instance until CreateBranch, hence -1051. Later, dot
    // has no child at all (-1027) and the first child of box is no script (-1047).
    EXPECT_EQ(find_in("scripts"), -1051);
    ASSERT_EQ(host_.CreateBranch("scripts"), 0);
    ASSERT_EQ(host_.CreateBranch("box"), 0);
    EXPECT_EQ(find_in("dot"), -1027);
    EXPECT_EQ(find_in("box"), -1047);
    ASSERT_EQ(find_in("scripts"), 0);
    EXPECT_NE(tag->GetRuntime(), nullptr);
}

}  // namespace
}  // namespace ZTools
