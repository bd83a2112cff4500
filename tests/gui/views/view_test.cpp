/*
 * Checks the geometry, properties and named values of bare views first, then controls bound to
 * parameters, and at last the pixels that colour boxes paint. The bare views need no document and
 * are linked by hand, while the later tests open markup through the document fixture. Limits and
 * error codes get as much attention as the normal results. Pixel tests use greys, so that one
 * channel tells the whole colour.
 */
#include <climits>

#include "../document_fixture.h"

namespace ZTools::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ViewTest, ChildrenFollowByTheirAlignMode) {
    // The parent grows from 100 by 100 to 110 by 120 and then covers 1,2 to 111,122, while the
    // child starts as 10,10 to 30,30. Edge modes use the parent's own edges, so "right" gives 111
    // - 20 = 91. Centre modes use its size, so "vcenter" gives (120 - 20) / 2 = 50. The "abs"
    // modes take over the parent's whole size, the other resize modes add the growth. "Center"
    // shows that case does not matter.
    const struct {
        const char* align;
        ZRect rect;
    } cases[] = {
        {"none", {10, 10, 30, 30}},           {"left", {1, 10, 21, 30}},         {"top", {10, 2, 30, 22}},
        {"right", {91, 10, 111, 30}},         {"bottom", {10, 102, 30, 122}},    {"topleft", {1, 2, 21, 22}},
        {"bottomright", {91, 102, 111, 122}}, {"vcenter", {10, 50, 30, 70}},     {"hcenter", {45, 10, 65, 30}},
        {"Center", {45, 50, 65, 70}},         {"vresize", {10, 10, 30, 50}},     {"hresize", {10, 10, 40, 30}},
        {"resize", {10, 10, 40, 50}},         {"hadjust", {20, 10, 40, 30}},     {"vadjust", {10, 30, 30, 50}},
        {"adjust", {20, 30, 40, 50}},         {"vresizeabs", {10, 10, 30, 130}}, {"hresizeabs", {10, 10, 120, 30}},
        {"resizeabs", {10, 10, 120, 130}},
    };
    for (const auto& c : cases) {
        ZView parent;
        ZView child;
        // This view gets the same align mode but no flags, so it must neither move nor grow.
        ZView fixed;
        parent.SetFlags(kCanResize);
        parent.MoveTo({1, 2});
        parent.ResizeTo(100, 100);
        child.SetFlags(kCanDoAll);
        child.MoveTo({10, 10});
        for (ZView* view : {&child, &fixed}) {
            ASSERT_EQ(view->SetProperty("align", c.align, nullptr), kOk);
            parent.AddChild(view);
        }
        parent.ResizeBy(10, 20);
        EXPECT_EQ(child.GetRect(), c.rect) << c.align;
        EXPECT_EQ(fixed.GetRect(), (ZRect{0, 0, 20, 20})) << c.align;
    }
}

TEST(ViewTest, SizesStopAtZeroAndPositionsSaturate) {
    ZView parent;
    ZView child;
    parent.SetFlags(kCanDoAll);
    child.SetFlags(kCanDoAll);
    child.SetAlign(Align::kAdjust);
    parent.AddChild(&child);
    parent.ResizeBy(-50, INT_MIN);
    EXPECT_EQ(parent.GetRect(), ZRect());
    // The child follows the change that really took place, from 20 to 0, and not the -50 that was
    // asked for.
    EXPECT_EQ(child.GetPosition(), (ZPoint{-20, -20}));

    child.MoveTo({INT_MAX, INT_MIN});
    // Added as plain integers these would overflow; the position has to stay at the limit.
    child.MoveBy(INT_MAX, INT_MIN);
    child.ResizeTo(INT_MAX, -1);
    child.ResizeBy(INT_MAX, 0);
    EXPECT_EQ(child.GetRect(), ZRect::At({kMaxCoordinate, -kMaxCoordinate}, {kMaxCoordinate, 0}));
}

TEST(ViewTest, ContentReachesAsFarAsUnclippedDescendants) {
    ZView views[3];
    views[0].AddChild(&views[1]);
    views[1].AddChild(&views[2]);
    views[1].MoveTo({10, 10});
    views[2].MoveTo({50, -50});
    ZPoint size;
    views[0].GetContentSize(size.x, size.y);
    // The middle view reaches 10 + 20 = 30 and by default cuts off its own child.
    EXPECT_EQ(size, (ZPoint{30, 30}));
    views[1].SetFlags(0);
    views[0].GetContentSize(size.x, size.y);
    // Without flags the middle view no longer clips, so the innermost one counts up to 10 + 50 +
    // 20 = 80. Vertically it ends at 10 - 50 + 20 = -20 and adds nothing.
    EXPECT_EQ(size, (ZPoint{80, 30}));
}

TEST(ViewTest, PropertiesAndNamedValuesAnswerTheirCodes) {
    ZView view;
    // Spaces around the list are ignored, and "=no" clears a flag instead of setting it.
    EXPECT_EQ(view.SetProperty("flags", " canZMove,canResize,wantDraw=no ", nullptr), kOk);
    EXPECT_EQ(view.GetFlags(), 0x3D00U);
    EXPECT_EQ(view.SetProperty("align", "middle", nullptr), kZMLIllegalValue);
    EXPECT_EQ(view.SetProperty("pos", "5", nullptr), kZMLIllegalValue);
    EXPECT_EQ(view.SetProperty("colour", "5", nullptr), kZMLUnknownProperty);
    EXPECT_EQ(view.RemoveChild(&view), kErrUnspecified);

    ZView::NamedValue entry;
    EXPECT_EQ(view.SetNamedValue("a-b", 1), kErrIllegalParameter);
    EXPECT_EQ(view.SetNamedValue("a_1", 7), kOk);
    // A second set does not overwrite, which is why 7 is read back below. Unlike align modes,
    // these names are case sensitive.
    EXPECT_EQ(view.SetNamedValue("a_1", 8), kErrAlreadyExists);
    EXPECT_EQ(view.GetNamedValue("A_1", entry), kErrNotFound);
    EXPECT_EQ(view.GetNamedValue("a_1", entry), kOk);
    EXPECT_EQ(entry.value, 7U);
    EXPECT_EQ(view.RemoveNamedValue("a_1"), kOk);
    EXPECT_EQ(view.RemoveNamedValue("a_1"), kErrNotFound);
}

using ControlTest = DocumentTest;

TEST_F(ControlTest, TellsTheOtherListenersOfAChange) {
    OpenViews("<probe name='a' parameter='parameters.gain'><probe name='b' parameter='parameters.gain'/></probe>",
              "<float name='gain' range='0,8' format='%.0f' unit='dB'/>");
    auto& a = Find<Probe>("a");
    a.SetParameterValue(2, 0);
    a.SetParameterNormalized(0.25F, 0);
    a.SetParameterValue(1, 1);
    // Just one of the three calls changes anything: 0.25 of the range 0 to 8 is again 2, and the
    // control has no parameter at index 1. The control that makes the change is not told itself.
    EXPECT_THAT(TakeLog(), ElementsAre("b changed"));
    a.SetParameterWideString(u"4", 0);
    ZWideString shown;
    Find<Probe>("b").GetParameterDisplayWideString(shown, 0);
    EXPECT_EQ(ZString(shown), "4dB");
    EXPECT_THAT(TakeLog(), ElementsAre("b changed"));
    EXPECT_EQ(a.AddParameter(a.GetParameter(0)), kZMLCannotAttach);

    ASSERT_EQ(manager.GetScriptHost().DestroyBranch("parameters"), kOk);
    // Destroying the parameters detaches them from the controls, which stay alive and get no
    // change notice.
    EXPECT_FALSE(a.HasParameter(0));
    EXPECT_EQ(manager.FindParameter("gain"), nullptr);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(ControlTest, ABadParameterListFailsTheSurface) {
    const struct {
        const char* view;
        int error;
    } cases[] = {
        {"<probe parameter='parameters.a,parameters.a'/>", kZMLTooManyArguments},
        {"<terminalcontrol parameter=' '/>", kZMLTooFewArguments},
        {"<scrollview><probe parameter='parameters.b'/></scrollview>", kZMLObjectNotDefined},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(manager.Initialize(Document(Surface(c.view), "<float name='a'/>").c_str()), kOk);
        // The markup itself is accepted and the list fails when the surface is opened, even from
        // inside a scroll view. Uninitialize must follow the failure so that the next case can
        // initialize the same manager.
        EXPECT_EQ(manager.Open(), c.error) << c.view;
        EXPECT_EQ(manager.Uninitialize(), kOk);
    }
}

class ColorBoxTest : public DocumentTest {
protected:
    // A box from 10,10 to 50,50 on a background of 200 in each channel.
    void OpenBox(const std::string& attributes) {
        OpenViews("<colorbox color='#c8c8c8'><colorbox name='box' pos='10,10' size='40,40' " + attributes +
                  "/></colorbox>");
    }
    int GreyAt(int x, int y) { return platform::Green(PixelAt(x, y)); }
};

TEST_F(ColorBoxTest, BevelsAndCastsAShadow) {
    OpenBox("color='#646464' style='normal' shadowsize='4'");
    EXPECT_EQ(GreyAt(30, 30), 100);
    // The left edge is lighter than the face of 100 and the right edge darker.
    EXPECT_NEAR(GreyAt(10, 30), 137, 1);
    EXPECT_NEAR(GreyAt(49, 30), 62, 1);
    // The shadow covers columns 50 to 53 and fades outwards, so 54 shows plain background again.
    EXPECT_LT(GreyAt(50, 30), GreyAt(52, 30));
    EXPECT_EQ(GreyAt(30, 50), GreyAt(50, 30));
    EXPECT_LT(GreyAt(50, 50), 200);
    EXPECT_EQ(GreyAt(54, 30), 200);
}

TEST_F(ColorBoxTest, ATranslucentOutlineLeavesItsInsideAlone) {
    OpenBox("color='#000000' opacity='50' fill='no'");
    // Half of black over 200 gives 100 on the outline, while the inside must not be blended at
    // all.
    EXPECT_EQ(GreyAt(10, 30), 100);
    EXPECT_EQ(GreyAt(30, 30), 200);
}

// Percent to a weight of 255, rounded: 50 is 128 and so exactly half, 99.9 is opaque and 99.7 is not.
TEST_F(ColorBoxTest, OpacityIsAPercentage) {
    const struct {
        const char* opacity;
        int grey;
    } cases[] = {{"50", 100}, {"99.9", 200}, {"99.7", 198}, {"0.1", 0}, {"-20", 0}, {"400", 200}};
    std::string boxes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A box starts every 25 pixels and is sampled 10 pixels in. At 99.7 percent the weight is
        // 254, and 200 * 254 / 256 gives 198.
        boxes +=
            "<colorbox pos='" + std::to_string(25 * i) + ",10' color='#c8c8c8' opacity='" + cases[i].opacity + "'/>";
    }
    OpenViews("<colorbox color='#000000'>" + boxes + "</colorbox>");
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(GreyAt(25 * i + 10, 20), cases[i].grey) << cases[i].opacity;
}

TEST_F(ColorBoxTest, IsDraggedWithoutLeavingATrace) {
    OpenBox("opacity='60' shadowsize='5' style='sunken,largeedge' flags='wantdrag,canmove'");
    Drag({20, 20}, {45, 30});
    // The pointer moves by 25,10 and takes the box along from 10,10.
    EXPECT_EQ(Find("box").GetPosition(), (ZPoint{35, 20}));
    EXPECT_EQ(CountStalePixels(), 0);
    // This rectangle cuts through both the box and its shadow. Blending either one over its old
    // pixels, without restoring the background first, would darken the area and count as stale.
    manager.AddDirtyRect({60, 40, 78, 63});
    Deliver<SysWindowRedraw>(manager);
    EXPECT_EQ(CountStalePixels(), 0);
}

TEST_F(ColorBoxTest, AHugeBoxCostsOnlyWhatIsSeen) {
    // Size and shadow add up to 4000000000, more than a 32-bit int can hold, so the drawing has to
    // be limited to the visible part.
    OpenViews(
        "<colorbox color='#c8c8c8'><colorbox size='2000000000,2000000000' shadowsize='2000000000' "
        "color='#000000' opacity='50'/></colorbox>");
    EXPECT_NEAR(GreyAt(0, 0), 100, 1);
}

}  // namespace
}  // namespace ZTools::test
