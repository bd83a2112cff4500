/*
 * Draws shapes, text, bevels, text shadows and icon cells into small bitmaps and compares the
 * pixels with expected pictures, red values or the rectangle that encloses what was drawn. The
 * fixture holds one drawing context, and calling Start again gives it a blank bitmap while
 * settings such as the font and text colours stay. That lets a test run a table of cases, or
 * compare two drawings, with the same context.
 */
#include "gui/drawing/draw_context.h"

#include <gmock/gmock.h>

#include "gui/drawing/icon.h"
#include "tests/support/picture.h"

namespace ZTools {
namespace {

using platform::Rect;
using platform::Rgb;
using test::InkOf;
using test::Picture;
using test::PictureOf;

constexpr ZColor kWhite(255, 255, 255);

class DrawContextTest : public testing::Test {
protected:
    void Start(int width, int height) {
        ASSERT_EQ(context_.Create(width, height, kBitmapDevice), 0);
        context_.SetColor(kWhite);
    }

    // The device context is released at the end of the statement. Holding it longer would get in
    // the way of copying, which is refused while one is handed out.
    const platform::Canvas& Pixels() { return ScopedDC(context_)->Target(); }

    // The red channels of a row.
    std::vector<int> Reds(int y) {
        std::vector<int> reds;
        for (int x = 0; x < Pixels().Width(); ++x) reds.push_back(platform::Red(Pixels().At(x, y)));
        return reds;
    }

    ZDrawContext context_;
};

TEST_F(DrawContextTest, ShapesAreMovedByTheOriginAndCutByTheClipRectangle) {
    Start(8, 5);
    context_.SetOrigin({1, 1});
    // The clip rectangle is in bitmap coordinates, so the origin does not move it, and it is cut
    // to the 8 by 5 bitmap. Column 7 therefore stays empty below.
    context_.SetClipRect({-5, -5, 7, 50});
    EXPECT_EQ(context_.GetClipRect(), (ZRect{0, 0, 7, 5}));
    context_.FrameRect({0, 0, 3, 3});
    context_.FrameRect({-1, -1, 0, 0});
    context_.FrameRect({4, 0, 4, 5});
    context_.FillRect({5, 0, 20, 2});
    // The end point is left out: with the origin added, the pixels 1 to 3 of row 4 are set and
    // pixel 4 is not.
    context_.Line({0, 3}, {3, 3});
    context_.SetPixel({5, 3});
    EXPECT_EQ(PictureOf(Pixels()), (Picture{"#.......",  //
                                            ".###..#.",  //
                                            ".#.#..#.",  //
                                            ".###....",  //
                                            ".###..#."}));
}

TEST_F(DrawContextTest, GammaAppliesToColoursSetAfterItButNotToFill) {
    Start(3, 1);
    const ZColor grey(128, 128, 128);
    context_.SetColor(grey);
    context_.SetGamma(2);
    context_.Fill(grey);
    context_.SetPixel({0, 0});
    context_.SetColor(grey);
    // Only this pixel uses a colour set after the gamma: 255 * (128 / 255)^(1/2) is about 181.
    // GetColor still answers with the uncorrected grey.
    context_.SetPixel({1, 0});
    EXPECT_EQ(Reds(0), (std::vector{128, 181, 128}));
    EXPECT_EQ(context_.GetColor(), grey);
}

TEST_F(DrawContextTest, ResizeKeepsTheSettingsAndResetsTheClipRectangle) {
    context_.FillRect({0, 0, 5, 5});
    context_.DrawText({0, 0, 5, 5}, "no bitmap yet");
    Start(2, 1);
    context_.SetClipRect({0, 0, 1, 1});
    context_.FillRect({0, 0, 9, 9});
    // Asking for the size it already has gives -1 and leaves the pixels alone. The real change
    // below lifts the clip rectangle, so that the whole row can be filled.
    EXPECT_EQ(context_.Resize(2, 1), -1);
    EXPECT_EQ(PictureOf(Pixels()), Picture{"#."});
    EXPECT_EQ(context_.Resize(3, -4), 0);
    context_.FillRect({0, 0, 9, 9});
    EXPECT_EQ(PictureOf(Pixels()), Picture{"###"});
}

TEST_F(DrawContextTest, BevelRingsFadeInwardsAndLeaveTwoCornersInTheBaseColour) {
    struct Case {
        int flags;
        std::vector<int> top_row;
        std::vector<int> middle_row;
    };
    // The edge colour is the base plus or minus a share that shrinks ring by ring. The large edge
    // has three rings with 37.5, 25 and 12.5 percent of 100, rounded down to 137, 125, 112 on the
    // light side and 87, 75, 62 on the dark side. Where light and dark sides meet, the corner
    // keeps 100; with only one pair of sides drawn, its corners are shaded as well.
    const Case cases[] = {
        {kBevelRaised | kBevelLargeEdge, {137, 137, 137, 137, 137, 137, 100}, {137, 125, 112, 100, 87, 75, 62}},
        {kBevelSunken | kBevelStrongestShading, {50, 50, 50, 50, 50, 50, 100}, {50, 100, 100, 100, 100, 100, 150}},
        {kBevelOutline, {0, 0, 0, 0, 0, 0, 0}, {0, 100, 100, 100, 100, 100, 0}},
        {kBevelOutline | kBevelDarken | kBevelMediumShading, {0, 0, 0, 0, 0, 0, 0}, {0, 75, 100, 100, 100, 75, 0}},
        {kBevelBrighten | kBevelTopLeftOnly | kBevelSoftShading,
         {112, 112, 112, 112, 112, 112, 112},
         {112, 100, 100, 100, 100, 100, 100}},
        {kBevelRaised | kBevelBottomRightOnly | kBevelMediumEdge,
         {100, 100, 100, 100, 100, 81, 62},
         {100, 100, 100, 100, 100, 81, 62}},
    };
    const ZColor base(100, 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Start(7, 7);
        context_.SetColor(base);
        context_.FillBevel({0, 0, 7, 7}, c.flags);
        EXPECT_EQ(Reds(0), c.top_row);
        EXPECT_EQ(Reds(3), c.middle_row);
        EXPECT_EQ(context_.GetColor(), base);
    }
    // Three rings do not fit into a single pixel, and the surplus must not spill over its
    // neighbours.
    Start(7, 7);
    context_.Bevel({3, 3, 4, 4}, kBevelRaised | kBevelLargeEdge);
    EXPECT_EQ(InkOf(Pixels()), (Rect{3, 3, 4, 4}));
}

// The opaque background shows where the lines of text stand.
TEST_F(DrawContextTest, TextFlagsPlaceTheText) {
    // A character cell is 7 by 14. On a single line the newline takes a cell too, so five cells
    // are 35 wide, and centring gives 10 + (60 - 35) / 2 = 22. Vertical centring also puts the
    // text on one line. Bottom alignment alone has no effect on two lines, which start at the top.
    const std::pair<int, Rect> cases[] = {
        {kTextLeft | kTextTop | kTextSingleLine, {10, 10, 45, 24}},
        {kTextLeft | kTextCenter | kTextVCenter, {22, 23, 57, 37}},
        {kTextRight | kTextBottom | kTextSingleLine, {35, 36, 70, 50}},
        {kTextBottom, {10, 10, 24, 38}},
    };
    context_.SetFont(kFontSmallFixed);
    context_.SetFont(13);
    context_.SetBackColor(kWhite);
    for (const auto& [flags, ink] : cases) {
        Start(80, 60);
        context_.SetTextFlags(flags);
        context_.DrawText({10, 10, 70, 50}, "\u00E9-\n--");
        EXPECT_EQ(InkOf(Pixels()), ink) << flags;
    }
    Start(80, 60);
    context_.SetTextFlags(kTextWordBreak);
    context_.DrawText({0, 0, 30, 20}, "--- ---");
    // The text breaks into two lines of three cells, 21 wide and 28 high, and the rectangle cuts
    // the height to 20.
    EXPECT_EQ(InkOf(Pixels()), (Rect{0, 0, 21, 20}));
    Start(80, 60);
    context_.ExtTextOutW({0, 0}, {2, 0, 10, 60}, u"----");
    EXPECT_EQ(InkOf(Pixels()), (Rect{2, 0, 10, 14}));

    ZRect extent;
    context_.TextExtent("\xC3\xA9...", 3, extent);
    // The length counts characters and not bytes: the accented letter takes two bytes, yet three
    // cells of 7 are measured.
    EXPECT_EQ(extent, (ZRect{0, 0, 21, 14}));
}

TEST_F(DrawContextTest, ShadowTextDrawsTwiceAndRestoresTheSettings) {
    Start(40, 20);
    context_.SetTextColor({0, 0, 255});
    context_.ShadowText({0, 0, 30, 18}, "H", {255, 0, 0});
    const Rect both = InkOf(Pixels());
    Start(40, 20);
    context_.DrawText({0, 0, 30, 18}, "H");
    const Rect plain = InkOf(Pixels());
    EXPECT_EQ(both, (Rect{plain.left, plain.top, plain.right + 1, plain.bottom + 1}));
    EXPECT_EQ(context_.GetBkMode(), kBkOpaque);
    EXPECT_EQ(context_.GetTextColor(), ZColor(0, 0, 255));
}

TEST_F(DrawContextTest, IconCellsBlendOverTheBackgroundAndBrightenOnHover) {
    ZBitmap bitmap;
    bitmap.Create(3, 1, kBitmapMasked);
    bitmap.Fill({64, 64, 64});
    bitmap.GetMask()[2] = 0;
    ZIcon icon;
    icon.SetBitmap(&bitmap);
    icon.SetSize(2, 1);
    icon.SetStateOffset(kIconNormal, {1, 0});
    icon.SetHoverGamma(255);

    Start(5, 1);
    context_.Fill({10, 10, 10});
    context_.SetOrigin({1, 0});
    context_.DrawImageCell(icon, {0, 0}, kIconPressed);
    context_.DrawImageCell(icon, {2, 0}, kIconHover);
    // Even an opaque mask byte of 255 lets 1/256 of the background through: (64 * 255 + 10) / 256
    // gives 63. The second pixel of each cell has mask 0 and stays 10.
    EXPECT_EQ(Reds(0), (std::vector{10, 63, 10, 127, 10}));
}

TEST_F(DrawContextTest, NothingIsCopiedThroughADeviceContextThatIsHandedOut) {
    Start(2, 1);
    ZDrawContext other;
    other.Create(2, 1, kBitmapPixels);
    other.GetBits()[1] = Rgb(9, 9, 9);
    other.SetOrigin({1, 0});
    {
        const ScopedDC held(other);
        context_.DrawBitmap(other, {0, 0, 2, 1}, {});
        EXPECT_EQ(Reds(0), (std::vector{0, 0}));
    }
    // DrawBitmap ignores the origin of its source and gives 0, 9. BlitTo adds that origin, so it
    // reads from pixel 1 and sets the first pixel to 9, with nothing left to put over the second.
    context_.DrawBitmap(other, {0, 0, 2, 1}, {});
    other.BlitTo(context_, {0, 0, 2, 1}, {});
    EXPECT_EQ(Reds(0), (std::vector{9, 9}));
}

}  // namespace
}  // namespace ZTools
