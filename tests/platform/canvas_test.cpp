#include "platform/canvas.h"

#include <gmock/gmock.h>

#include <climits>

#include "platform/font.h"
#include "tests/support/picture.h"

namespace platform {
namespace {

using test::InkOf;
using test::Picture;
using test::PictureOf;
using testing::ElementsAre;

constexpr Pixel kInk = Rgb(255, 255, 255);

const Font& CellFont() { return Font::Get({"Courier New", 11, 400, true}); }

TEST(Canvas, RefusesSizesItCannotHold) {
    for (const Size size : {Size{0, 1}, Size{1, -1}, Size{-1, -1}, Size{65536, 65536}, Size{INT_MAX, INT_MAX}}) {
        EXPECT_FALSE(Canvas::Create(size));
    }
}

TEST(Painter, LinesLeaveOutTheirEndPoint) {
    Canvas canvas = *Canvas::Create({7, 4});
    Painter(canvas).Line({0, 0}, {6, 2}, kInk);
    Painter(canvas).Line({3, 3}, {0, 3}, kInk);
    Painter(canvas).Line({6, 3}, {6, 0}, kInk);
    EXPECT_EQ(PictureOf(canvas), (Picture{"##.....",  //
                                          "..###.#",  //
                                          ".....##",  //
                                          ".###..#"}));
}

TEST(Painter, EllipsesTouchTheirRectangleAndHaveNoGaps) {
    Canvas canvas = *Canvas::Create({16, 5});
    Painter(canvas).Ellipse({0, 0, 9, 5}, kInk, false);
    Painter(canvas).Ellipse({10, 0, 15, 5}, kInk, true);
    Painter(canvas).Ellipse({15, 4, 16, 5}, kInk, false);
    EXPECT_EQ(PictureOf(canvas), (Picture{"..#####....###..",  //
                                          "##.....##.#####.",  //
                                          "#.......#.#####.",  //
                                          "##.....##.#####.",  //
                                          "..#####....###.#"}));
}

TEST(Painter, CopiesWithinOneCanvasAndSkipsWhatTheSourceLacks) {
    Canvas canvas = *Canvas::Create({4, 4});
    canvas.At(0, 0) = canvas.At(1, 1) = canvas.At(3, 0) = kInk;
    Painter(canvas).Copy({0, 0, 4, 4}, canvas, {-1, -1});
    EXPECT_EQ(PictureOf(canvas), (Picture{"#..#", ".#..", "..#.", "...."}));
}

TEST(Painter, ExtremeCoordinatesStayInsideTheClipRectangle) {
    Canvas canvas = *Canvas::Create({8, 8});
    const Canvas source = canvas;
    Painter painter(canvas);
    painter.SetClip({2, 2, 6, 6});
    const int values[] = {INT_MIN, -1, 4, INT_MAX - 1, INT_MAX};
    for (const int a : values) {
        for (const int b : values) {
            for (const int c : values) {
                const Rect rect{a, b, c, c};
                painter.Copy(rect, source, {b, a});
                painter.Line({a, b}, {c, a}, kInk);
                painter.Ellipse(rect, kInk, a == b);
                painter.Fill(rect, kInk);
                CellFont().DrawInBox(painter, rect, u"two words", kWrapWords | kAlignRight | kNoClip, {kInk, kInk});
            }
        }
    }
    EXPECT_EQ(InkOf(canvas), painter.Clip());
}

TEST(Font, EveryCharacterOfTheTerminalFontFillsOneCell) {
    for (const std::u16string_view text : {u"_", u"|", u"\u00E9", u"\u20AC", u"\x1B", u"\u4E2D", u"\U0001F600"}) {
        EXPECT_EQ(CellFont().Measure(text), (Size{7, 14}));
    }
    Canvas canvas = *Canvas::Create({40, 14});
    CellFont().Draw(Painter(canvas), {}, u"\r\n\x1B\x81", {kInk});
    EXPECT_TRUE(InkOf(canvas).IsEmpty());
}

TEST(Font, BreaksAtLineEndsAtBlanksAndInsideWordsThatDoNotFit) {
    const std::u16string_view text = u"one two three\r\n\nabcdefghij";
    EXPECT_THAT(CellFont().BreakLines(text, std::nullopt), ElementsAre(u"one two three", u"", u"abcdefghij"));
    EXPECT_THAT(CellFont().BreakLines(text, 7 * 7), ElementsAre(u"one two", u"three", u"", u"abcdefg", u"hij"));
    EXPECT_THAT(CellFont().BreakLines(u"ab", -5), ElementsAre(u"a", u"b"));
}

}  // namespace
}  // namespace platform
