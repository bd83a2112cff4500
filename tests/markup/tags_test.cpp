/*
 * Parses small documents and checks the codes, names, properties and variables that the built-in
 * elements leave in the host: var, const, alias, definegroup and import. Import by file goes
 * through the package, where names are relative to the modules folder, while import by path reads
 * a folder on the disk under the script directory. Names are compared without regard to case, so
 * many tests declare in one case and look up in another.
 */
#include "foundation/package.h"
#include "markup/limits.h"
#include "tests/markup/host_fixture.h"

namespace ZTools {
namespace {

using testing::HasSubstr;

class MarkupTags : public HostFixture {
protected:
    // Supplies the root element itself. The path it returns can be given to ParseFile or to an
    // import.
    std::string WriteDocument(const std::string& name, const std::string& body) {
        return folder_.Write(name, "<zml>" + body + "</zml>");
    }
    std::string Variable(const char* name) {
        // The preset text stays if the variable is not found, which tells an undefined variable
        // from an empty one.
        ZString value = "(undefined)";
        host_.GetVariable(name, value);
        return value.Str();
    }

    const std::unique_ptr<ZPackage> package_ = ZPackage::Open(folder_.Path(), false);
};

TEST_F(MarkupTags, RefuseWhatIsMissingOrUnknown) {
    // The cases share one host, so a refused element must leave nothing behind: had a bad alias
    // 'a' been kept, the later "<a/>" would no longer give -1025.
    const std::pair<const char*, int> cases[] = {
        {"<var value='1'/>", -1035},
        {"<var name='x' other='1'/>", -1029},
        {"<alias name='a' type='ball'/>", -1025},
        {"<alias name='a' type='box' other='1'/>", -1029},
        {"<alias name='dot' type='box'/>", -1026},
        {"<alias name='a-b' type='box'/>", -1046},
        {"<alias type='box'/>", -1046},
        {"<a/>", -1025},
        {"<definegroup name='g'/>", -1035},
        {"<definegroup name='g' types='a,b'/>", -1038},
        {"<definegroup name='box' types='dot'/>", -1026},
        {"<import/>", -1035},
        {"<import path='missing'/>", -6},
        {"<import path='.' depth='0'/>", -1038},
        {"<import file='missing.zml'/>", -11},
        {"<import file='folder/'/>", -4},
        {"<box name='a.b'/>", -1046},
    };
    for (const auto& [body, code] : cases) EXPECT_EQ(Parse(body), code) << body;
}

TEST_F(MarkupTags, VariablesChangeAndConstantsDoNot) {
    // $(x) is replaced when the const element is read, so c keeps "1" after x becomes "2". As x
    // began as a variable, it can still be set afterwards, whereas c refuses a var element.
    ASSERT_EQ(Parse("<var name='X' value='1'/><const name='c' value='$(x)'/><const name='x' value='2'/>"), 0);
    EXPECT_EQ(Variable("x"), "2");
    EXPECT_EQ(Variable("C"), "1");
    EXPECT_EQ(Parse("<var name='c' value='3'/>"), -1059);
    // SetVariable stores the text as it is, without replacing $(c).
    EXPECT_EQ(host_.SetVariable("X", "$(c)", false), 0);
    EXPECT_EQ(Variable("x"), "$(c)");
    EXPECT_EQ(Variable("y"), "(undefined)");
}

TEST_F(MarkupTags, AnAliasHasDefaultsOfItsOwn) {
    // The default of 9 belongs to the alias: a value on the element overrides it, and box itself
    // still has no size.
    ASSERT_EQ(Parse("<alias name='Big' type='BOX' size='9'/><big/><big name='other' size='8'/><box/>"), 0);
    EXPECT_EQ(Property("big", "size"), "9");
    EXPECT_EQ(Property("other", "size"), "8");
    EXPECT_EQ(Property("box", "size"), "(no value)");
    ASSERT_EQ(host_.CreateBranch("big"), 0);
    EXPECT_EQ(Recorder::journal.at(0), "big: Create Interface='interface_shape' Type='big' Name='big'");
}

TEST_F(MarkupTags, AnElementIsNamedAfterItsTypeWhileThatNameIsFree) {
    // The first dot takes the name "dot", the second finds it taken and stays unnamed, which shows
    // as the double space in the list. A name given outright and already taken is an error
    // instead.
    ASSERT_EQ(Parse("<box><dot/><dot/><dot name='MyDot'/></box>"), 0);
    EXPECT_EQ(ChildNames("box"), "dot  mydot ");
    EXPECT_FALSE(host_.IsDefined("box."));
    EXPECT_EQ(Parse("<dot name='box'/>"), -1028);

    // External objects occupy names at the top level, whatever the case, but not inside a box.
    host_.RegisterExternalObject("interface_x", "Outside", nullptr);
    EXPECT_EQ(Parse("<dot name='outside'/>"), -1028);
    EXPECT_EQ(Parse("<box><dot name='outside'/></box>"), 0);
}

TEST_F(MarkupTags, AFileIsImportedFromThePackageWhereTheTagStands) {
    WriteDocument("modules/parts/dots.zml", "<dot name='$(n)'/><size>$(n)</size>");
    // The imported file sees the variables as they are where the tag stands: n is a for the first
    // import and c for the second. The size is set twice and the last value stays.
    WriteDocument("modules/main.zml",
                  "<box><var name='n' value='a'/><import file='parts/dots.zml'/><dot name='b'/>"
                  "<var name='n' value='c'/><import file='parts\\dots.zml'/></box>");
    ASSERT_EQ(host_.ParseFile("main.zml"), 0);
    EXPECT_EQ(ChildNames("box"), "a b c ");
    EXPECT_EQ(Property("box", "size"), "c");
}

TEST_F(MarkupTags, AFolderIsImportedFromTheDiskToItsDepth) {
    // Depth 1, the default, reaches a.zml and depth 2 also b/b.ZML, while c.zml would need 3. The
    // hidden file and the text file hold dots too, so reading either by mistake would show in the
    // child names.
    WriteDocument("skin/parts/a.zml", "<dot name='a'/>");
    WriteDocument("skin/parts/b/b.ZML", "<dot name='b'/>");
    WriteDocument("skin/parts/b/c/c.zml", "<dot name='c'/>");
    WriteDocument("skin/parts/.hidden.zml", "<dot name='hidden'/>");
    WriteDocument("skin/parts/notes.txt", "<dot name='notes'/>");
    host_.SetScriptDirectory("skin");
    EXPECT_THAT(host_.GetScriptDirectory(), testing::AllOf(testing::StartsWith("\\"), testing::EndsWith("\\skin")));

    // Neither a parse that works nor one that fails may change the current directory of the
    // process.
    const auto before = std::filesystem::current_path();
    ASSERT_EQ(
        Parse("<box name='one'><import path='parts'/></box><box name='two'><import path='parts/' depth='2'/></box>"),
        0);
    EXPECT_EQ(ChildNames("one"), "a ");
    EXPECT_EQ(ChildNames("two"), "a b ");
    EXPECT_EQ(Parse("<ball/>"), -1025);
    EXPECT_EQ(std::filesystem::current_path(), before);

    // A missing directory is reported by the next Parse, even of an empty body.
    host_.SetScriptDirectory("missing");
    EXPECT_EQ(Parse(""), -6);
}

TEST_F(MarkupTags, AFileThatImportsItselfFailsWithABoxForEachFile) {
    WriteDocument("modules/a.zml", "<import file='b.zml'/>");
    WriteDocument("modules/b.zml", "<import file='a.zml'/>");
    // The second round shows that the failure has cleared the list of files being imported; a
    // leftover entry would change the code or the number of boxes.
    for (int round = 0; round < 2; ++round) {
        boxes_.clear();
        EXPECT_EQ(host_.ParseFile("a.zml"), -1056);
        ASSERT_EQ(boxes_.size(), 2u);
        // The innermost file comes first: b.zml holds the import that closes the circle, and a.zml
        // then reports that its own import failed.
        EXPECT_THAT(boxes_[0].text, testing::AllOf(HasSubstr("File:\tb.zml"), HasSubstr("import recursion detected")));
        EXPECT_THAT(boxes_[1].text,
                    testing::AllOf(HasSubstr("File:\ta.zml"), HasSubstr("Error importing script file")));
    }
}

// Needs a file system that keeps the two names apart. If the recursion check ignored case,
// PART.zml importing part.zml would look like a file importing itself.
TEST_F(MarkupTags, FilesWhoseNamesDifferInCaseAreTwoFiles) {
    const std::string lower = WriteDocument("part.zml", "<dot/>");
    const std::string upper = WriteDocument("PART.zml", "<import file='" + lower + "'/>");
    EXPECT_EQ(host_.ParseFile(upper.c_str()), 0);
    EXPECT_TRUE(host_.IsDefined("dot"));
}

TEST_F(MarkupTags, ImportsNestToALimit) {
    for (int i = 0; i < kZMLMaxImportDepth; ++i) {
        WriteDocument("modules/" + std::to_string(i) + ".zml", "<import file='" + std::to_string(i + 1) + ".zml'/>");
    }
    WriteDocument("modules/" + std::to_string(kZMLMaxImportDepth) + ".zml", "");
    // With a limit of 3, starting at 0.zml would open four files inside one another, 0 to 3, which
    // is one too many; starting at 1.zml opens three.
    EXPECT_EQ(host_.ParseFile("0.zml"), -1056);
    EXPECT_EQ(host_.ParseFile("1.zml"), 0);
}

}  // namespace
}  // namespace ZTools
