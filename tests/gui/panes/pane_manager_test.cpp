/*
 * Drives a pane manager the way a window and its desktop would and checks what reaches the views.
 * Tests open a small markup document, send mouse, key or system events, and compare either the log
 * written by probe views or the pixels painted by colour boxes. Some requests, such as a change of
 * surface or a tooltip, take effect only in a later idle step, so ticking the desktop is part of
 * those tests. A tooltip factory has to be set before the document is opened, because the pane is
 * made then.
 */
#include <chrono>
#include <thread>

#include "../document_fixture.h"

namespace ZTools::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using PaneManagerTest = DocumentTest;

TEST(DirtyRegionTest, MergesWhatOverlapsAndNothingElse) {
    DirtyRegion region;
    for (const ZRect& rect :
         {ZRect{0, 0, 10, 10}, {10, 0, 20, 10}, {50, 50, 55, 55}, {50, 60, 70, 70}, {60, 50, 70, 65}}) {
        // The first two rectangles share only the edge x = 10 and stay apart. The last one
        // overlaps the fourth, and their union 50, 50, 70, 70 now covers the third, so merging has
        // to be repeated until nothing overlaps.
        region.Add(rect);
    }
    EXPECT_THAT(region.Take(), UnorderedElementsAre(ZRect{0, 0, 10, 10}, ZRect{10, 0, 20, 10}, ZRect{50, 50, 70, 70}));
    EXPECT_THAT(region.Take(), IsEmpty());
}

TEST_F(PaneManagerTest, RefusesStepsOutOfOrder) {
    ASSERT_EQ(manager.Initialize(Document(Surface("<probe/>"), "").c_str()), kOk);
    EXPECT_EQ(manager.OpenWindow(), kErrUnspecified);
    EXPECT_EQ(manager.CloseSurface(), kErrUnspecified);
    ASSERT_EQ(manager.Open(), kOk);
    EXPECT_EQ(manager.OpenSurface(), kErrUnspecified);
    EXPECT_EQ(manager.OpenWindow(), kErrUnspecified);
    // Open has already opened the surface and the window, so the single steps are refused, and so
    // is closing the surface on its own.
    EXPECT_EQ(manager.CloseSurface(), kErrUnspecified);
    EXPECT_EQ(manager.Close(), kOk);
    EXPECT_EQ(manager.Uninitialize(), kOk);
    EXPECT_EQ(manager.Initialize("<zml></zml>"), kZMLObjectNotDefined);
}

TEST_F(PaneManagerTest, SwitchesSurfacesInTheIdleStep) {
    OpenDocument(Document(Surface("<probe name='a'/>") + Surface("<probe name='b'/>", "1") +
                              Surface("<probe name='c'><probe name='d'/></probe>", "2"),
                          "<float name='system_currentsurface' range='-5,5' value='0'/>"));
    const auto after_a_tick = [this] {
        desktop.Tick();
        return manager.GetCurrentSurface();
    };
    // A number past the end means the last surface, 2. The surface shown stays the same until the
    // next tick.
    manager.SelectSurface(99);
    EXPECT_EQ(manager.GetCurrentSurface(), 0);
    manager.SelectSurface(0);  // the one shown: the switch asked for stands
    EXPECT_EQ(after_a_tick(), 2);
    manager.SelectSurface(0);
    EXPECT_EQ(after_a_tick(), 0);

    // A switch through the parameter takes two ticks: the first turns the value into a request and
    // the second carries it out. 1.6 is rounded to 2, and -3, which the parameter's own range
    // allows, ends up as surface 0.
    manager.SetParameterString("System_CurrentSurface", "1.6");
    EXPECT_EQ(after_a_tick(), 0);
    EXPECT_EQ(after_a_tick(), 2);
    EXPECT_EQ(manager.GetSurfacePath(), "surfaces.2");
    EXPECT_EQ(manager.GetView("c.d"), &Find("d"));
    // Names are looked up in the current surface only, and "a" belongs to surface 0.
    EXPECT_EQ(manager.FindView("a"), nullptr);
    EXPECT_EQ(manager.GetRootView()->GetRect(), (ZRect{0, 0, 200, 100}));

    manager.SetParameterString("system_currentsurface", "-3");
    after_a_tick();
    EXPECT_EQ(after_a_tick(), 0);
}

TEST_F(PaneManagerTest, SystemParametersReachTheWindow) {
    OpenViews("<probe name='a'/>", "<float name='system_smoothdrag'/>");
    EXPECT_FALSE(pane_window.GetSmoothDrag());
    // The name is matched without regard to case, and the window gets the value in the idle step.
    Find("a").Send<SystemSetParameterString>(ParameterText{"SYSTEM_SMOOTHDRAG", "0.5"});
    desktop.Tick();
    EXPECT_TRUE(pane_window.GetSmoothDrag());
    EXPECT_FALSE(manager.IsEditing());

    SystemGetParameterString question(nullptr, {"system_smoothdrag", ""});
    manager.HandleEvent(&question);
    EXPECT_EQ(question.payload.value, "0.500000");
}

// "glass" is listed first and so lies in front, covering "outer", but lets clicks through. "inner"
// is wider than "outer" and is cut off at its edge. It refuses what it is offered, so input climbs
// to "outer". "stray" lies outside "loose" and can be reached only because "loose" does not clip
// its children.
constexpr char kNestedViews[] =
    "<probe name='root' flags='wantall,wantidle=no'>"
    "<probe name='outer' pos='10,10' size='80,80' flags='wantall,wantidle=no'>"
    "<probe name='glass' size='80,80' flags='wantall,wantidle=no,wantclickthru'/>"
    "<probe name='inner' pos='20,20' size='200,20' flags='wantclick,wantdrag' answer='no'/>"
    "</probe>"
    "<probe name='loose' pos='100,10' flags='canclipchildren=no'>"
    "<probe name='stray' pos='50,50' flags='wantclick,wanthover'/>"
    "</probe></probe>";

TEST_F(PaneManagerTest, InputClimbsToTheViewThatTakesIt) {
    OpenViews(kNestedViews);
    Find("outer").SetScrollOffset({5, 0});
    // The scroll offset moves the children of "outer" but not its own coordinates. "inner" starts
    // at 10 + 20 - 5 = 25, 30, so the click is at 5, 5 there and at 20, 25 in "outer".
    desktop.Click(Window(), {30, 35});
    desktop.Type(Window(), U"A");
    EXPECT_THAT(TakeLog(),
                ::testing::IsSupersetOf({"inner down 5,5", "outer down 20,25", "outer focus", "inner click 5,5",
                                         "outer click 20,25", "outer up", "outer key 65"}));

    manager.MouseDown(kMouseLeft, {30, 35});
    Find("outer").MoveTo({0, 0});
    // Drag positions are counted from where the view stood at the press, although it has moved
    // since: 150 - 10 = 140 and 5 - 10 = -5.
    manager.MouseDrag(kMouseLeft, {150, 5});
    manager.MouseUp();
    manager.MouseDrag(kMouseLeft, {0, 0});
    EXPECT_THAT(TakeLog(), ElementsAre("inner down 5,5", "outer down 20,25", "outer drag 140,-5", "outer up"));

    manager.MouseWheel(0, {30, 25}, 1);
    manager.MouseClick(kMouseLeft, {95, 25});  // on the part of "inner" that is cut off
    manager.MouseClick(kMouseLeft, {155, 65});
    EXPECT_THAT(TakeLog(), ElementsAre("outer wheel 30,25", "root click 95,25", "stray click 5,5"));
}

TEST_F(PaneManagerTest, HoverFollowsTheMouse) {
    OpenViews(kNestedViews);
    for (const ZPoint point : {ZPoint{35, 35}, {15, 15}, {155, 65}, {-1, 0}}) manager.MouseMove(point);
    EXPECT_THAT(TakeLog(), ElementsAre("outer enter", "outer leave", "stray enter", "stray leave"));
}

TEST_F(PaneManagerTest, ConvertsPlacesForAView) {
    OpenViews(kNestedViews);
    Find("outer").SetScrollOffset({5, 0});
    manager.MouseMove({100, 50});
    SystemGetAbsolutePoint point(&Find("inner"), {1, 2});
    SystemGetMousePosition mouse(&Find("inner"));
    SystemGetWindowRect window(nullptr);
    for (ZEvent* event : std::initializer_list<ZEvent*>{&point, &mouse, &window}) manager.HandleEvent(event);
    // The point is taken in the coordinates of the parent's children, so the view's own position
    // is not added: 1 + 10 - 5 = 6 and 2 + 10 = 12. The mouse position, in contrast, counts from
    // the corner of "inner" at 25, 30.
    EXPECT_EQ(point.payload, (ZPoint{6, 12}));
    EXPECT_EQ(mouse.payload, (ZPoint{75, 20}));
    EXPECT_EQ(window.payload, (ZRect{0, 0, 200, 100}));
}

TEST_F(PaneManagerTest, APopupTakesAllInputUntilItCloses) {
    OpenViews(kNestedViews);
    Find("root").TakeFocus();
    Find("inner").Send<SystemOpenPopup>();
    TakeLog();
    // The popup gets this press although it lies far outside, and the event does not climb to
    // "outer" when "inner" refuses it. The later click even reaches the part that is normally cut
    // off.
    manager.MouseDown(kMouseLeft, {0, 0});
    manager.MouseUp();
    manager.MouseClick(kMouseLeft, {150, 35});
    EXPECT_THAT(TakeLog(), ElementsAre("inner down -30,-30", "root blur", "inner up", "inner click 120,5"));

    Find("inner").Send<SystemClosePopup>();
    manager.MouseClick(kMouseLeft, {0, 0});
    EXPECT_THAT(TakeLog(), ElementsAre("root click 0,0"));
}

TEST_F(PaneManagerTest, ADestroyedViewIsForgotten) {
    OpenViews(kNestedViews);
    manager.MouseMove({15, 15});
    manager.MouseDown(kMouseLeft, {15, 15});
    // By now "outer" is the view under the mouse, the one holding the button, the popup, and one
    // with a pending size request. Destroying it must clear each of these, and it must not be sent
    // a leave event afterwards.
    Find("outer").Send<SystemOpenPopup>();
    Find("outer").RequestUpdateSize();
    Probe::log.clear();
    ASSERT_EQ(manager.GetScriptHost().DestroyBranch("surfaces.0.views.root.outer"), kOk);

    EXPECT_FALSE(manager.KeyDown('a'));
    EXPECT_FALSE(manager.MouseDrag(kMouseLeft, {0, 0}));
    manager.MouseUp();
    manager.MouseMove({15, 15});
    Find("root").Redraw();
    EXPECT_THAT(TakeLog(), ElementsAre("root enter"));
}

TEST_F(PaneManagerTest, IdleComesToOpenViewsChildrenFirstAndSizeRequestsOnce) {
    OpenViews(
        "<probe name='a' flags='wantidle'><probe name='b' flags='wantidle'/>"
        "<probe name='closed' flags='wantidle,wantautoopen=no'/></probe>");
    Find("b").RequestUpdateSize();
    Find("b").RequestUpdateSize();
    Find("b").Redraw();
    // Size requests come after the idle calls, and the two for "b" are merged into one. "closed"
    // is not open and hears nothing.
    EXPECT_THAT(TakeLog(), ElementsAre("b idle", "a idle", "b size"));
}

// The colours are small numbers, so a pixel tells directly which view painted it. Boxes listed
// first lie in front. "child" starts at 35, 35 and is cut at 40 by the edge of "under", while
// "hidden" would start at 70, 70 and is cut away entirely.
constexpr char kColoredViews[] =
    "<colorbox color='#000001'>"
    "<colorbox name='top' color='#000002' pos='10,10' flags='canzmove'/>"
    "<colorbox name='under' color='#000003' pos='20,20' flags='canzmove,wantfocus'>"
    "<colorbox name='child' color='#000004' pos='15,15'/><colorbox name='hidden' pos='50,50'/>"
    "</colorbox></colorbox>";

TEST_F(PaneManagerTest, PaintsInOrderWithinTheClip) {
    OpenViews(kColoredViews);
    EXPECT_EQ(PixelAt(25, 25), 2U);
    EXPECT_EQ(PixelAt(39, 39), 4U);
    EXPECT_EQ(PixelAt(40, 40), 1U);

    // "child" may not change its place in the order itself, so its parent moves to the front
    // instead and takes the focus. Moving it to the back takes the focus away again.
    MoveViewToFront(&Find("child"));
    EXPECT_EQ(PixelAt(25, 25), 3U);
    EXPECT_TRUE(Find("under").HasFocus());
    MoveViewToBack(&Find("under"));
    EXPECT_EQ(PixelAt(25, 25), 2U);
    EXPECT_FALSE(Find("under").HasFocus());

    // As a popup the child is no longer cut by its parent, so it also covers 50, 50.
    Find("child").Send<SystemOpenPopup>();
    Find("child").Redraw();
    EXPECT_EQ(PixelAt(50, 50), 4U);
}

TEST_F(PaneManagerTest, AsksForOneRedrawAndOnlyForWhatCanBeSeen) {
    OpenViews(kColoredViews);
    Find("hidden").Redraw();
    EXPECT_THAT(TakeWindowEvents(), IsEmpty());
    Find("child").Redraw();
    Find("top").Redraw();
    EXPECT_THAT(TakeWindowEvents(), ElementsAre(SysWindowRedraw::kCode));
}

TEST_F(PaneManagerTest, DrawsAViewIntoAnotherContext) {
    OpenViews(kColoredViews);
    ZDrawContext context;
    ASSERT_EQ(context.Create(30, 30, kBitmapPixels), kOk);
    context.SetOrigin({-20, -20});
    Find("top").Send<SystemDrawView>(ViewDrawing{&context, &Find("under")});
    // The origin shifts "under" from 20, 20 to the corner. In the window "top" covers this spot,
    // but only the requested view and its children are drawn. The context must come back with the
    // origin and clip rectangle it had.
    EXPECT_EQ(context.GetBits()[0] & 0xFFFFFF, 3U);
    EXPECT_EQ(context.GetBits()[15 * 30 + 15] & 0xFFFFFF, 4U);
    EXPECT_EQ(context.GetOrigin(), (ZPoint{-20, -20}));
    EXPECT_EQ(context.GetClipRect(), (ZRect{0, 0, 30, 30}));
}

// Makes the tooltip pane a colour box; the answer names the pane once one has been made.
ZView* const& ColorBoxToolTips(ZPaneManager& manager) {
    // The factory runs only when the document is opened, so callers get a reference to this
    // pointer and see the value it gets later. The manager owns the box; the pointer merely
    // watches it.
    static ZView* pane = nullptr;
    manager.SetToolTipFactory([]() -> std::unique_ptr<ZView> {
        auto box = std::make_unique<ColorBox>();
        pane = box.get();
        return box;
    });
    return pane;
}

TEST_F(PaneManagerTest, ShowsTheToolTipAtTheMouse) {
    ZView* const& pane = ColorBoxToolTips(manager);
    OpenViews(kColoredViews);
    manager.MouseMove({100, 50});
    Find("top").Send<SystemShowToolTip>("later");
    EXPECT_FALSE(pane->IsOpen());
    // Setting the text opens the waiting tooltip without further delay.
    Find("top").Send<SystemSetToolTipText>("now");
    EXPECT_EQ(PixelAt(105, 55), 0x808080U);

    manager.MouseMove({150, 50});
    Find("top").Send<SystemShowToolTip>("at once, since one is open");
    EXPECT_EQ(PixelAt(105, 55), 1U);
    EXPECT_EQ(PixelAt(155, 55), 0x808080U);
    manager.MouseDown(kMouseLeft, {0, 0});
    EXPECT_EQ(PixelAt(155, 55), 1U);
}

// The first tooltip comes after two seconds, and one asked for within 750 ms of hiding another after 200 ms.
TEST_F(PaneManagerTest, ShowsAToolTipLateAndTheNextOneSoon) {
    ZView* const& pane = ColorBoxToolTips(manager);
    OpenViews(kColoredViews);
    const auto open_after = [&](int milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        desktop.Tick();
        return pane->IsOpen();
    };
    ZView& owner = Find("top");

    owner.Send<SystemShowToolTip>("late");
    // The waits add up: 1500 ms is short of the two seconds, and 2200 ms is past them. These are
    // real sleeps, so a slow machine uses up the margin, which is smallest for the quick tooltip
    // below, where less than 200 ms may pass.
    EXPECT_FALSE(open_after(1500));
    EXPECT_TRUE(open_after(700));
    owner.Send<SystemHideToolTip>();
    owner.Send<SystemShowToolTip>("soon");
    EXPECT_FALSE(open_after(0));
    EXPECT_TRUE(open_after(300));

    // Once the quick period is over, or after hiding at once, the delay is two seconds again.
    owner.Send<SystemHideToolTip>();
    // 900 ms outlast the quick period of 750 ms, so 400 ms are too short for the next tooltip,
    // although the quick delay would have been over.
    open_after(900);
    owner.Send<SystemShowToolTip>("late again");
    EXPECT_FALSE(open_after(400));
    owner.Send<SystemSetToolTipText>("now");
    owner.Send<SystemHideToolTipNow>();
    owner.Send<SystemShowToolTip>("late once more");
    EXPECT_FALSE(open_after(400));
}

TEST_F(PaneManagerTest, AToolTipFactoryMustDeliver) {
    manager.SetToolTipFactory([] { return std::unique_ptr<ZView>(); });
    ASSERT_EQ(manager.Initialize(Document(Surface("<probe/>"), "").c_str()), kOk);
    // The factory's empty answer makes Open fail, while Initialize has still succeeded.
    EXPECT_EQ(manager.Open(), kErrCreationFailed);
}

}  // namespace
}  // namespace ZTools::test
