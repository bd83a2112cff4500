/*
 * Parses small trees of markup and checks how the host turns them into living objects, finds them
 * again and takes them apart. The test objects write every event into a shared journal, can be
 * told to refuse one particular event, and are counted while alive. Parsing only defines the
 * nodes; objects exist from the creation of a branch until its destruction, and many error codes
 * depend on that difference. Failures are judged by the journal and by the count, which must
 * return to what it was.
 */
#include "markup/node_ref.h"
#include "markup/object.h"
#include "tests/markup/host_fixture.h"

namespace ZTools {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using Branches = HostFixture;

constexpr char kTree[] = "<box name='top' text='T' size='80,25'><dot name='a'/><dot name='b'/></box>";

// A parent is initialized before its children are made, but finishes only after all of them have.
// The size is set before the text although the markup has them the other way round, so the order
// of properties is not that of the source.
const std::vector<std::string> kCreation = {
    "top: Create Interface='interface_shape' Type='box' Name='top'",
    "top: BeginInitialize",
    "top: SetProperty Property='size' Value='80,25'",
    "top: SetProperty Property='text' Value='T'",
    "top: EndInitialize",
    "a: Create Interface='interface_shape' Type='dot' Name='a'",
    "top: ChildCreate Interface='interface_shape' Type='dot'",
    "a: BeginInitialize",
    "a: EndInitialize",
    "top: ChildFinish Interface='interface_shape' Type='dot'",
    "a: Finish",
    "b: Create Interface='interface_shape' Type='dot' Name='b'",
    "top: ChildCreate Interface='interface_shape' Type='dot'",
    "b: BeginInitialize",
    "b: EndInitialize",
    "top: ChildFinish Interface='interface_shape' Type='dot'",
    "b: Finish",
    "top: Finish",
};
constexpr char kChildDestroy[] = "top: ChildDestroy Interface='interface_shape' Type='dot'";

TEST_F(Branches, AreCreatedAndDestroyedInOrder) {
    ASSERT_EQ(Parse(kTree), 0);
    // Defined but not yet created, which gives a different code from the -1027 for an unknown
    // path.
    EXPECT_EQ(host_.DestroyBranch("top"), -1051);
    ASSERT_EQ(host_.CreateBranch("top"), 0);
    EXPECT_THAT(Recorder::journal, ElementsAreArray(kCreation));
    EXPECT_EQ(host_.CreateBranch("top"), -1050);
    EXPECT_EQ(host_.CreateBranch("nothing"), -1027);

    Recorder::journal.clear();
    EXPECT_EQ(host_.DestroyBranch("top"), 0);
    EXPECT_THAT(Recorder::journal,
                ElementsAre(kChildDestroy, "b: Destroy", kChildDestroy, "a: Destroy", "top: Destroy"));
    EXPECT_EQ(Recorder::alive, 0);
}

TEST_F(Branches, UnwindFromTheBottomWhenAnObjectFails) {
    ASSERT_EQ(Parse(kTree), 0);
    Recorder::refused = "b: EndInitialize";
    EXPECT_EQ(host_.CreateBranch("top"), Recorder::kRefusal);

    // The events run as usual up to and including the refused one. Then everything made so far is
    // destroyed, among it the object that refused and never finished.
    std::vector<std::string> expected = Recorder::UpToRefusal(kCreation);
    expected.insert(expected.end(), {kChildDestroy, "b: Destroy", kChildDestroy, "a: Destroy", "top: Destroy"});
    EXPECT_THAT(Recorder::journal, ElementsAreArray(expected));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "ZMLScriptHost Runtime Error");
    EXPECT_EQ(boxes_[0].text,
              "A scriptable object returned an error:\n\nName:\tb\nType:\tinterface_shape::dot\nEvent:\tEndInitialize\n"
              "Error:\tIllegal property value");
}

TEST_F(Branches, LeaveNothingBehindWhicheverEventFails) {
    ASSERT_EQ(Parse(kTree), 0);
    for (const std::string& event : kCreation) {
        boxes_.clear();
        Recorder::refused = event;
        EXPECT_EQ(host_.CreateBranch("top"), Recorder::kRefusal) << event;
        EXPECT_EQ(Recorder::alive, 0) << event;
        // When a parent refuses an event about its child, no message box is shown. The tree can be
        // created again in each round because a failed creation leaves no node marked as living.
        EXPECT_EQ(boxes_.size(), event.starts_with("top: Child") ? 0u : 1u) << event;
    }
}

// An object that throws from its last creation step, to show that the host turns an exception into
// a returned error code.
struct Thrower : ZMLObject {
    const char* GetDeclaration() const override { return "i::thrower (...)"; }
    int OnFinish() override { throw ZError(kErrNotSupported); }
};

TEST_F(Branches, UnwindWhenAnObjectThrowsOrTakesNoChildren) {
    ASSERT_EQ(host_.RegisterType(NewInstance<Thrower>), 0);
    ASSERT_EQ(Parse("<box><thrower/></box><thrower><dot/></thrower>"), 0);
    EXPECT_EQ(host_.CreateBranch("box"), kErrNotSupported);
    // The parser accepts the child; only creation finds that this type takes none, and it fails
    // before the object can finish and throw.
    EXPECT_EQ(host_.CreateBranch("thrower"), -1039);
    EXPECT_EQ(Recorder::alive, 0);
}

TEST_F(Branches, AreDestroyedWholeDespiteErrorsButSpareWhatIsOwnedElsewhere) {
    ASSERT_EQ(Parse(kTree), 0);
    ASSERT_EQ(host_.CreateBranch("top"), 0);
    const std::unique_ptr<Recorder> kept(Get<Recorder>("dot", "top.a"));
    // The host must leave this object alone when it destroys the branch, since the test's own
    // pointer deletes it.
    kept->owned_elsewhere = true;
    Recorder::refused = "b: Destroy";
    EXPECT_EQ(host_.DestroyBranch("top"), Recorder::kRefusal);
    // The refusal is returned, but destruction goes on past it, so the spared object is the only
    // one left.
    EXPECT_EQ(Recorder::alive, 1);
}

TEST_F(Branches, WithinALivingBranchLeaveTheirParent) {
    ASSERT_EQ(Parse(kTree), 0);
    ASSERT_EQ(host_.CreateBranch("top"), 0);
    Recorder::journal.clear();
    EXPECT_EQ(host_.DestroyBranch("top.a"), 0);
    EXPECT_THAT(Recorder::journal, ElementsAre(kChildDestroy, "a: Destroy"));
}

TEST_F(Branches, AreNotCreatedOverALivingPart) {
    ASSERT_EQ(Parse(kTree), 0);
    ASSERT_EQ(host_.CreateBranch("top.b"), 0);
    // A single living child is enough to block its parent's creation, and the attempt neither
    // destroys that child nor leaves other objects behind.
    EXPECT_EQ(host_.CreateBranch("top"), -1050);
    EXPECT_EQ(Recorder::alive, 1);
}

TEST_F(Branches, TellTheirLivingDependentsOnce) {
    ASSERT_EQ(
        Parse("<dot name='base'/><box name='gone' needs='base'/><box name='stays' needs='BASE'/><box needs='x'/>"), 0);
    for (const char* path : {"base", "gone", "stays"}) ASSERT_EQ(host_.CreateBranch(path), 0);
    // What this box needs is not defined, so it cannot be created. Having no name, it is found by
    // its type.
    EXPECT_EQ(host_.CreateBranch("box"), -1027);
    ASSERT_EQ(host_.DestroyBranch("gone"), 0);

    Recorder::journal.clear();
    EXPECT_EQ(host_.DestroyBranch("base"), 0);
    // The box destroyed before is not told, while the living one is, although it wrote the name in
    // capitals.
    EXPECT_THAT(Recorder::journal,
                ElementsAre("stays: DependeeDestroy Interface='interface_shape' RefName='base'", "base: Destroy"));

    ZMLObjectNode* gone = nullptr;
    host_.FindObject("gone", &gone);
    ASSERT_EQ(host_.AddDependency("base", gone), 0);
    ASSERT_EQ(host_.CreateBranch("base"), 0);
    Recorder::journal.clear();
    // The added dependent is not alive and cannot be told, which gives -1051, yet the base is
    // destroyed all the same. The box that was told the first time does not hear of it again.
    EXPECT_EQ(host_.DestroyBranch("base"), -1051);
    EXPECT_THAT(Recorder::journal, ElementsAre("base: Destroy"));
}

TEST_F(Branches, AreLookedUpByPathAndInterface) {
    ZEventListener outside;
    host_.RegisterExternalObject("Interface_X", "Outside", &outside);
    ASSERT_EQ(Parse(std::string(kTree) + "<dot name='idle'/><var name='v' value='B'/>"), 0);
    ASSERT_EQ(host_.CreateBranch("top"), 0);
    // A wrong type gives -1047, a node without a living object -1048, an unknown path -1027 and an
    // undefined variable -1043. Names ignore case, even when they come from a variable: $(v) is
    // "B" and finds b.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"Interface_Shape", "Top.A", 0}, {"dot", "top.$(v)", 0},           {"interface_x", "OUTSIDE", 0},
        {"box", "top.a", -1047},         {"dot", "outside", -1047},        {"dot", "idle", -1048},
        {"dot", "top.c", -1027},         {"interface_zmlroot", "", -1027}, {"dot", "$(w)", -1043},
    };
    for (const auto& [interface_name, path, code] : cases) {
        // Starts out as a valid pointer, so that a failed call is seen to set it to null.
        IEventListener* object = &outside;
        EXPECT_EQ(host_.GetObject(interface_name, path, &object), code) << path;
        EXPECT_EQ(object != nullptr, code == 0) << path;
    }
    IEventListener* child = nullptr;
    EXPECT_EQ(host_.GetChildObject("dot", "$(v)", Get<Recorder>("box", "top")->node, &child), 0);
    EXPECT_EQ(child, Get<Recorder>("dot", "top.b"));
}

TEST_F(Branches, AreSearchedChildrenFirstAndThenDepthFirst) {
    ASSERT_EQ(Parse("<box><box name='a'><box><dot name='x'/><dot name='y'/></box></box>"
                    "<box name='y'><dot name='y'/></box><dot name='x'/></box>"),
              0);
    IEventListener* found = nullptr;
    EXPECT_EQ(host_.FindDescendantObject("dot", "x", "box", &found), -1048);
    ASSERT_EQ(host_.CreateBranch("box"), 0);
    EXPECT_EQ(host_.FindDescendantObject("dot", "X", "box", &found), 0);
    // Depth first alone would have met box.a.box.x earlier, but the direct children are tried
    // before anything deeper.
    EXPECT_EQ(found, Get<Recorder>("dot", "box.x"));
    EXPECT_EQ(host_.FindDescendantObject("dot", "y", "box", &found), 0);
    // The direct child named y is a box and does not match the type. The search then goes down
    // into a, which comes before that box.
    EXPECT_EQ(found, Get<Recorder>("dot", "box.a.box.y"));
    EXPECT_EQ(host_.FindDescendantObject("dot", "z", "box", &found), -1027);
}

TEST_F(Branches, AreWalkedByPosition) {
    ASSERT_EQ(Parse("<box><dot/><dot/></box>"), 0);
    ZMLNodeRef group(&host_);
    ASSERT_EQ(group.Find("box"), 0);
    ZString path;
    EXPECT_EQ(group.GetChildPath(0, path), 0);
    EXPECT_EQ(path, "box.dot");
    // Both dots are unnamed and share the path box.dot, and they count as one child, so index 1 is
    // already past the end.
    for (const int index : {-1, 1, 2}) EXPECT_EQ(group.GetChildPath(index, path), -1027) << index;
    EXPECT_THROW(ZMLNodeRef(nullptr), ZError);
}

TEST_F(Branches, EndWithTheHostWhichCanStartAgain) {
    ASSERT_EQ(Parse(std::string(kTree) + "<var name='v' value='1'/>"), 0);
    ASSERT_EQ(host_.CreateBranch("top"), 0);
    EXPECT_EQ(host_.Uninitialize(), 0);
    EXPECT_THAT(Recorder::journal, Contains("top: Destroy"));
    EXPECT_EQ(Parse(""), -1036);
    EXPECT_FALSE(host_.IsDefined("top"));

    ASSERT_EQ(host_.Initialize(), 0);
    // A restarted host knows neither the types registered before nor the old variables and nodes,
    // so the name "top" is free again.
    EXPECT_EQ(Parse("<box/>"), -1025);
    EXPECT_EQ(Parse("<zmlgroup name='$(v)'/>"), -1043);
    EXPECT_EQ(Parse("<zmlgroup name='top'/>"), 0);
}

}  // namespace
}  // namespace ZTools
