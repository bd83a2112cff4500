/*
 * Builds small markup documents around a scroll view, drives them with clicks, drags, wheel turns
 * and resizing, and compares rectangles, offsets and pixels with exact numbers. The fixture puts
 * the view inside a resizable box, so a new window size reaches it through the ordinary alignment.
 * Offsets are read from the client that holds the content, not from the bars. Many steps start
 * from the offset that the step before has left, so their order within a test matters.
 */
#include "../document_fixture.h"

namespace ZTools::test {
namespace {

class ScrollViewTest : public DocumentTest {
protected:
    void OpenScrollView(const std::string& attributes, const std::string& content, ZPoint size = {200, 100}) {
        OpenViews("<colorbox flags='canresize'><scrollview name='s' align='resizeabs' flags='canresize' border='1' " +
                      attributes + ">" + content + "</scrollview></colorbox>",
                  "", size);
    }

    ScrollView& View() { return Find<ScrollView>("s"); }
    ZPoint Offset() { return View().GetClient()->GetScrollOffset(); }
    void Resize(int width, int height) {
        desktop.Resize(Window(), {width, height});
        desktop.Tick();
    }
};

TEST_F(ScrollViewTest, LaysOutClientAndBars) {
    OpenScrollView("backcolor='#102030'", "", {574, 354});
    // The border takes 1 on each side and a bar takes 8 plus a gap of 1, so the client ends at 574
    // - 10 = 564 and 354 - 10 = 344.
    EXPECT_EQ(View().GetClient()->GetRect(), (ZRect{1, 1, 564, 344}));
    EXPECT_EQ(View().GetHorizontalBar()->GetRect(), (ZRect{1, 345, 564, 353}));
    EXPECT_EQ(View().GetVerticalBar()->GetRect(), (ZRect{565, 1, 573, 344}));
    EXPECT_EQ(PixelAt(100, 100), 0x102030U);
    EXPECT_NEAR(platform::Green(PixelAt(568, 100)), 79, 1);
    EXPECT_EQ(PixelAt(572, 100), 0U);
    desktop.MovePointer(Window(), {568, 100});
    EXPECT_NEAR(platform::Green(PixelAt(568, 100)), 98, 1);

    View().ResizeTo(100, 50);
    EXPECT_EQ(View().GetClient()->GetRect(), (ZRect{1, 1, 90, 40}));
}

TEST_F(ScrollViewTest, BarsComeAndGoAsTheyAreNeeded) {
    OpenScrollView("autohide='yes'", "<colorbox name='content' size='195,98'/>");
    EXPECT_EQ(View().GetClient()->GetRect(), (ZRect{1, 1, 199, 99}));

    Find("content").ResizeTo(195, 300);  // the vertical bar takes the room that the width needs
    desktop.Tick();
    // The vertical bar cuts the width from 198 to 189, less than the 195 needed, so the horizontal
    // bar appears as well. The client is then 89 high, and position 1000 stops at 300 - 89 = 211.
    EXPECT_EQ(View().GetClient()->GetRect(), (ZRect{1, 1, 190, 90}));
    View().GetVerticalBar()->SetPosition(1000);
    EXPECT_EQ(Offset(), (ZPoint{0, 211}));

    Resize(300, 202);
    EXPECT_FALSE(View().GetHorizontalBar()->IsOpen());
    // With 200 of 300 in sight, the old offset of 211 must fall to 100.
    EXPECT_EQ(Offset(), (ZPoint{0, 100}));
    Find("content").ResizeTo(10, 10);
    EXPECT_EQ(CountStalePixels(), 0);
    EXPECT_FALSE(View().GetVerticalBar()->IsOpen());
    EXPECT_EQ(Offset(), ZPoint());
}

TEST_F(ScrollViewTest, ScrollsByClickDragAndWheel) {
    OpenScrollView("wheelunits='14' hashscroll='no'", "<colorbox size='50,1000' style='normal'/>", {200, 102});
    desktop.Click(Window(), {195, 90});
    desktop.Click(Window(), {195, 90});
    desktop.Click(Window(), {195, 25});  // on the thumb
    desktop.Click(Window(), {195, 90}, platform::kRightButton);
    desktop.Tick();
    // The track shows 100 of 1000 in 100 pixels, so the thumb is 10 high and a click on the track
    // moves one page of 100. At offset 200 the thumb covers rows 21 to 30, hence the third click
    // changes nothing, and neither does the right button.
    EXPECT_EQ(Offset().y, 200);
    desktop.Click(Window(), {195, 5});
    // The click has gone a page back to 100. Moving the thumb down by 30 pixels adds 30 * 1000 /
    // 100 = 300, whatever the sideways movement.
    Drag({195, 15}, {100, 45});
    EXPECT_EQ(Offset().y, 400);
    Drag({195, 90}, {195, 80});  // on the track
    EXPECT_EQ(Offset().y, 400);
    EXPECT_FALSE(manager.IsEditing());

    manager.MouseWheel(0, {10, 10}, 2);
    EXPECT_EQ(Offset().y, 372);
    EXPECT_EQ(CountStalePixels(), 0);
    // The result must be limited before it becomes an integer, since converting so large a float
    // to int is undefined.
    manager.MouseWheel(0, {10, 10}, 1e30F);
    EXPECT_EQ(Offset().y, 0);
}

TEST_F(ScrollViewTest, RevealsTheLocator) {
    OpenScrollView("", "<probe name='p' size='1000,1000'/>");
    Find("p").Send<ParentLocatorMoved>(ZRect{300, 500, 308, 514});
    // The client is 189 by 89 and the far edges of the locator just fit: 308 - 189 = 119 and 514 -
    // 89 = 425.
    EXPECT_EQ(Offset(), (ZPoint{119, 425}));
    Find("p").Send<ParentLocatorMoved>(ZRect{114, 500, 122, 514});
    // Going left, a cell of 8 is kept in sight before the locator: 114 - 8 = 106.
    EXPECT_EQ(Offset(), (ZPoint{106, 425}));
    EXPECT_EQ(View().GetHorizontalBar()->GetScrollPosition(), 106);

    Resize(200, 27);  // 16 pixels leave no room for a whole cell more
    Find("p").Send<ParentLocatorMoved>(ZRect{114, 100, 122, 114});
    // A whole cell above would give 100 - 14 = 86 and hide the lower edge of the locator, so 114 -
    // 16 = 98 wins.
    EXPECT_EQ(Offset().y, 98);
}

TEST_F(ScrollViewTest, FollowsATerminalsCursor) {
    OpenScrollView("autohide='yes'", "<terminalcontrol name='t' cols='20' rows='25' flags='wantall,candoall'/>");
    Deliver<PaneSetText>(Find("t"), std::string(20, '\n'));
    desktop.Tick();
    EXPECT_EQ(View().GetClient()->GetRect(), (ZRect{1, 1, 190, 99}));
    // Twenty line feeds put the cursor on the 21st row of 14 pixels, and its lower edge meets the
    // bottom of the 98 visible pixels.
    EXPECT_EQ(Offset().y, 1 + 21 * 14 - 98);
    EXPECT_EQ(CountStalePixels(), 0);

    Resize(200, 60);  // the line being typed stays in sight when the view becomes lower
    EXPECT_EQ(View().GetClient()->GetHeight(), 58);
    EXPECT_EQ(Offset().y, 1 + 21 * 14 - 58);
    EXPECT_EQ(CountStalePixels(), 0);
}

TEST_F(ScrollViewTest, NestsDeeply) {
    std::string content = "<probe name='core' align='resizeabs' flags='canresize'/>";
    for (int depth = 0; depth < 45; ++depth) {
        content.insert(0, "<scrollview align='resizeabs' flags='canresize' border='1' autohide='yes'>");
        content += "</scrollview>";
    }
    OpenScrollView("autohide='yes'", content);
    // With the outer view there are 46 borders of 1 on each side, and no bar takes room at any
    // depth.
    EXPECT_EQ(AbsoluteRect(Find("core")), (ZRect{46, 46, 154, 54}));
}

TEST(ScrollBarTest, ThumbGeometry) {
    HScrollBar bar;
    bar.ResizeTo(100, 8);
    ZRect thumb;
    EXPECT_FALSE(bar.ComputeThumb(100, 100, 0, thumb));
    ASSERT_TRUE(bar.ComputeThumb(1000, 100, 900, thumb));
    EXPECT_EQ(thumb, (ZRect{90, 0, 100, 8}));
    ASSERT_TRUE(bar.ComputeThumb(100000, 10, 0, thumb));
    // The true length would be a fraction of a pixel, so the minimum of 3 applies.
    EXPECT_EQ(thumb, (ZRect{0, 0, 3, 8}));

    float position = 0;
    // A thumb as long as its track has no travel from which a position could be worked out.
    EXPECT_FALSE(bar.PositionFromThumb(1000, 999, {0, 0, 100, 8}, position));
    ASSERT_TRUE(bar.PositionFromThumb(1000, 100, {45, 0, 55, 8}, position));
    // The thumb travels 100 - 10 = 90 while the content travels 1000 - 100 = 900, so 45 stands for
    // 450.
    EXPECT_EQ(position, 450);
}

TEST_F(ScrollViewTest, ABarFollowsItsParameters) {
    OpenViews("<hscrollbar name='bar' parameter='parameters.total,parameters.page,parameters.at'/>",
              "<float name='total' range='0,1024' value='512'/><float name='page' range='0,1024' value='128'/>"
              "<float name='at' range='0,1024' value='256'/>");
    auto& bar = Find<HScrollBar>("bar");
    EXPECT_EQ(bar.GetScrollPosition(), 96);
    bar.SetTotalSize(192);
    // The bar writes back to its parameters: a total of 192 leaves 192 - 128 = 64 as the furthest
    // position, so the old 96 is cut to 64.
    EXPECT_EQ(manager.FindParameter("total")->GetFloatValue(), 192);
    EXPECT_EQ(manager.FindParameter("at")->GetFloatValue(), 64);
}

}  // namespace
}  // namespace ZTools::test
