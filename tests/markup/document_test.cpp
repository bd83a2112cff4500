/*
 * Takes one document through parsing, creation and destruction, and compares the events its
 * objects hear with complete lists. Parsing only declares the elements; CreateBranch brings the
 * objects to life and DestroyBranch ends them. The recorders share one static journal, so a test
 * clears it before the next phase. Failures are checked by the returned code and by the message
 * boxes caught in boxes_.
 */
#include "foundation/package.h"
#include "tests/markup/host_fixture.h"

namespace ZTools {
namespace {

using testing::ElementsAreArray;

// A document that uses every kind of tag at once, with a part from another file.
class Document : public HostFixture {
protected:
    // The base constructor has run by now, so the host already knows box and dot. A tag without a
    // name takes that of its type, which makes all.top.dot the dot written in main.zml; the
    // imported one becomes second through the variable part.
    Document() {
        folder_.Write("modules/parts.zml", "<zml><!-- imported --><dot name='$(part)'/></zml>");
        // Top gets the size 80,25, since names ignore case and width finds Width. Its text element
        // wins over the plain of the alias, and the doubly escaped entity is decoded only once.
        folder_.Write("modules/main.zml",
                      "<?xml version='1.0'?>\r\n"
                      "<ZML>\r\n"
                      "  <const name='Width' value='80'/>\r\n"
                      "  <var name='size' value='$(width),25'/>\r\n"
                      "  <var name='part' value='second'/>\r\n"
                      "  <alias name='panel' type='box' text='plain'/>\r\n"
                      "  <definegroup name='shapes' types='interface_shape*'/>\r\n"
                      "  <shapes name='all'>\r\n"
                      "    <box needs='all.top.dot'/>\r\n"
                      "    <panel name='Top' size='$(size)'>\r\n"
                      "      <text> two\r\n   words &amp;lt; <!--<kept>--></text>\r\n"
                      "      <dot/>\r\n"
                      "      <import file='parts.zml'/>\r\n"
                      "    </panel>\r\n"
                      "  </shapes>\r\n"
                      "</zml>");
    }

    // Opened before the constructor's body writes the files, and destroyed before the base
    // destructor uninitializes the host.
    const std::unique_ptr<ZPackage> package_ = ZPackage::Open(folder_.Path(), false);
};

// A parent hears ChildCreate before the child is initialized and ChildFinish before the child's
// own Finish. The box names all.top.dot before that object exists, so the host has to accept a
// dependency on a path that leads nowhere yet.
const std::vector<std::string> kCreation = {
    "box: Create Interface='interface_shape' Type='box' Name='box'",
    "box: BeginInitialize",
    "box: SetProperty Property='needs' Value='all.top.dot'",
    "box: EndInitialize",
    "box: Finish",
    "top: Create Interface='interface_shape' Type='panel' Name='top'",
    "top: BeginInitialize",
    "top: SetProperty Property='size' Value='80,25'",
    "top: SetProperty Property='text' Value='two words &lt;<kept>'",
    "top: EndInitialize",
    "dot: Create Interface='interface_shape' Type='dot' Name='dot'",
    "top: ChildCreate Interface='interface_shape' Type='dot'",
    "dot: BeginInitialize",
    "dot: EndInitialize",
    "top: ChildFinish Interface='interface_shape' Type='dot'",
    "dot: Finish",
    "second: Create Interface='interface_shape' Type='dot' Name='second'",
    "top: ChildCreate Interface='interface_shape' Type='dot'",
    "second: BeginInitialize",
    "second: EndInitialize",
    "top: ChildFinish Interface='interface_shape' Type='dot'",
    "second: Finish",
    "top: Finish",
};

// Children go last first, and a dependent hears of its dependee before the dependee goes.
const std::vector<std::string> kDestruction = {
    "top: ChildDestroy Interface='interface_shape' Type='dot'",
    "second: Destroy",
    "top: ChildDestroy Interface='interface_shape' Type='dot'",
    "box: DependeeDestroy Interface='interface_shape' RefName='dot'",
    "dot: Destroy",
    "top: Destroy",
    "box: Destroy",
};

TEST_F(Document, IsBuiltAndTakenDownInTheStatedOrder) {
    ASSERT_EQ(host_.ParseFile("main.zml"), 0);
    EXPECT_TRUE(boxes_.empty());
    ASSERT_EQ(host_.CreateBranch("All"), 0);
    EXPECT_THAT(Recorder::journal, ElementsAreArray(kCreation));

    Recorder::journal.clear();
    ASSERT_EQ(host_.DestroyBranch("all"), 0);
    EXPECT_THAT(Recorder::journal, ElementsAreArray(kDestruction));
    EXPECT_EQ(Recorder::alive, 0);

    // The declarations stay, so the branch can live again.
    Recorder::journal.clear();
    ASSERT_EQ(host_.CreateBranch("all"), 0);
    EXPECT_THAT(Recorder::journal, ElementsAreArray(kCreation));
}

TEST_F(Document, UnwindsWhenAPartFailsWithOneBoxForTheFailure) {
    ASSERT_EQ(host_.ParseFile("main.zml"), 0);
    Recorder::refused = "second: Finish";
    EXPECT_EQ(host_.CreateBranch("all"), Recorder::kRefusal);

    // UpToRefusal looks for an entry equal to refused, while HandleEvent compares only the start,
    // so refused must be a whole entry here. By second's Finish all four recorders exist, hence
    // the full destruction list follows although top has not finished.
    std::vector<std::string> expected = Recorder::UpToRefusal(kCreation);
    expected.insert(expected.end(), kDestruction.begin(), kDestruction.end());
    EXPECT_THAT(Recorder::journal, ElementsAreArray(expected));
    EXPECT_EQ(Recorder::alive, 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "ZMLScriptHost Runtime Error");
    EXPECT_EQ(boxes_[0].text,
              "A scriptable object returned an error:\n\nName:\tsecond\nType:\tinterface_shape::dot\nEvent:\tFinish\n"
              "Error:\tIllegal property value");
}

TEST_F(Document, ReportsAFaultInAnImportedPartForBothFiles) {
    folder_.Write("modules/parts.zml", "<zml>\r\n  <dot name='$(part)'>\r\n</zml>");
    EXPECT_EQ(host_.ParseFile("main.zml"), -1056);
    ASSERT_EQ(boxes_.size(), 2u);
    // Both places lie just past the tag: six characters of end tag give column 7, and six blanks
    // plus the 26 characters of the import tag give column 33.
    EXPECT_EQ(boxes_[0].text,
              "An error was detected while parsing the script:\n\nFile:\tparts.zml\nLine:\t3\nColumn:\t7\n"
              "Error:\tMismatching end-tag");
    EXPECT_EQ(boxes_[1].text,
              "An error was detected while parsing the script:\n\nFile:\tmain.zml\nLine:\t14\nColumn:\t33\n"
              "Error:\tError importing script file");

    // Variables and types stay, the element around the import does not.
    ZString size;
    EXPECT_EQ(host_.GetVariable("SIZE", size), 0);
    EXPECT_EQ(size, "80,25");
    EXPECT_TRUE(host_.IsKnownTag("panel"));
    EXPECT_FALSE(host_.IsDefined("all"));
    EXPECT_EQ(Recorder::alive, 0);
}

}  // namespace
}  // namespace ZTools
