/*
 * Checks the blending, gradient, shadow, blur, smooth line and dithering functions against exact
 * channel values, so a change in rounding shows up as well as a wrong formula. The fixture fills a
 * small bitmap with one grey, a test draws on it, and one channel is read back as rows of numbers.
 * Blending divides by 256 and rounds down, which is why white drawn at full strength gives 254 in
 * several tables.
 */
#include "gui/drawing/ext_draw_context.h"

#include <gmock/gmock.h>

#include <climits>

namespace ZTools {
namespace {

using platform::Pixel;
using platform::Rgb;
using Rows = std::vector<std::vector<int>>;

constexpr ZColor kWhite(255, 255, 255);
constexpr Pixel kFourthByte = 0xAB000000;

class ExtDrawContextTest : public testing::Test {
protected:
    void Start(int width, int height, int grey) {
        ASSERT_EQ(context_.Create(width, height, kBitmapDevice), 0);
        context_.Fill({grey, grey, grey});
    }

    // Walks the pixels with one pointer, so rows must follow each other without gaps. This context
    // gives out its bits although the device kind was asked for.
    Rows Channel(int (*channel)(Pixel) = platform::Red) {
        Rows rows(context_.GetHeight());
        const Pixel* pixel = context_.GetBits();
        for (std::vector<int>& row : rows) {
            for (int x = 0; x < context_.GetWidth(); ++x) row.push_back(channel(*pixel++));
        }
        return rows;
    }

    ZExtDrawContext context_;
};

TEST_F(ExtDrawContextTest, BlendModes) {
    constexpr Pixel kBelow = Rgb(200, 100, 50);
    constexpr Pixel kAbove = Rgb(100, 192, 20);
    const ZColor key(0, 128, 255);
    struct Case {
        int mode;
        int alpha;
        Pixel plain;
        Pixel half_masked;
    };
    // The last column is drawn with a mask byte of 128, which puts the result halfway to the pixel
    // below: a copied red gives (100 + 200) / 2 = 150. Additive instead halves the source before
    // adding, 200 + 50 = 250. Gamma 128 changes nothing, and 17 is no mode and draws nothing.
    const Case cases[] = {
        {kBlendCopy, 0, kAbove, Rgb(150, 146, 35)},
        {kBlendKeyColor, 0, kAbove, Rgb(150, 146, 35)},
        {kBlendAlpha, 0, kBelow, kBelow},
        {kBlendAlpha, 64, Rgb(175, 123, 42), Rgb(187, 111, 46)},
        {kBlendAlpha, 255, kAbove, Rgb(150, 146, 35)},
        {kBlendDarken, 0, Rgb(100, 100, 20), Rgb(150, 100, 35)},
        {kBlendDifference, 0, Rgb(100, 92, 30), Rgb(150, 96, 40)},
        {kBlendLighten, 0, Rgb(200, 192, 50), Rgb(200, 146, 50)},
        {kBlendMultiply, 0, Rgb(78, 75, 3), Rgb(139, 87, 26)},
        {kBlendScreen, 0, Rgb(222, 217, 67), Rgb(211, 158, 58)},
        {kBlendLuminosity, 0, Rgb(169, 84, 42), Rgb(184, 92, 46)},
        {kBlendGrey, 0, Rgb(106, 106, 106), Rgb(153, 103, 78)},
        {kBlendLight, 0, Rgb(156, 177, 7), Rgb(178, 138, 28)},
        {kBlendSoftLight, 0, Rgb(190, 130, 41), Rgb(195, 115, 45)},
        {kBlendTintMidTones, 0, Rgb(60, 176, 38), Rgb(130, 138, 44)},
        {kBlendGamma, 128, kAbove, Rgb(150, 146, 35)},
        {kBlendGamma, 255, Rgb(160, 221, 71), Rgb(180, 160, 60)},
        {kBlendGamma, 0, Rgb(39, 145, 2), Rgb(119, 122, 26)},
        {kBlendTintAlpha, 64, Rgb(75, 176, 78), Rgb(137, 138, 64)},
        {kBlendColorize, 0, Rgb(0, 96, 19), Rgb(100, 98, 34)},
        {kBlendAdditive, 0, Rgb(255, 255, 189), Rgb(250, 196, 60)},
        {17, 0, kBelow, kBelow},
    };
    Start(1, 1, 0);
    Pixel& pixel = *context_.GetBits();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", alpha " << c.alpha);
        const auto blend = [&](int kind) {
            ZBitmap source;
            source.Create(1, 1, kind);
            *source.GetBits() = kAbove;
            if (source.GetMask()) *source.GetMask() = 128;
            pixel = kBelow | kFourthByte;
            context_.DrawBitmapEx(source, {0, 0, 1, 1}, {}, c.mode, c.alpha, &key);
            return pixel;
        };
        // A plain copy replaces the whole pixel, so the fourth byte becomes the source's 0;
        // blending keeps the one that was there. The key colour differs from the source pixel
        // here, so that mode copies too. With a mask there is always blending.
        const bool copies = c.mode <= kBlendKeyColor || (c.mode == kBlendAlpha && c.alpha == 255);
        EXPECT_EQ(blend(kBitmapPixels), c.plain | (copies ? 0 : kFourthByte));
        EXPECT_EQ(blend(kBitmapMasked), c.half_masked | kFourthByte);

        pixel = kBelow | kFourthByte;
        context_.FillRectEx({0, 0, 1, 1}, {100, 192, 20}, c.mode, c.alpha);
        // Filling knows the modes only up to kBlendScreen and leaves the pixel alone for later
        // ones. Unlike a copied bitmap, a fill keeps the fourth byte in copy mode as well.
        EXPECT_EQ(pixel, (c.mode <= kBlendScreen ? c.plain : kBelow) | kFourthByte);
    }
}

TEST_F(ExtDrawContextTest, BlitsStayAlignedWhenCutAndSkipTheKeyColour) {
    ZBitmap source;
    source.Create(4, 1, kBitmapPixels);
    for (int x = 0; x < 4; ++x) source.GetBits()[x] = Rgb(x, 0, 0);
    Start(7, 1, 9);
    context_.SetOrigin({1, 0});
    context_.SetClipRect({3, 0, 7, 1});
    const ZColor key(2, 0, 0);
    // The negative source start counts as 0, so source pixel 0 belongs to column 2, which the clip
    // rectangle cuts off. Column 3 must then get pixel 1, column 4 holds the key and stays 9,
    // column 5 gets 3, and the source ends before column 6.
    context_.DrawBitmapEx(source, {1, 0, 7, 1}, {-1, 0}, kBlendKeyColor, 0, &key);
    EXPECT_EQ(Channel(), (Rows{{9, 9, 9, 1, 9, 3, 9}}));

    source.ChangeKind(kBitmapDevice);
    // A device bitmap is copied whatever the mode: column 4 goes from 9 to 1, where lightening
    // would have kept the 9.
    context_.DrawBitmapEx(source, {3, 0, 6, 1}, {1, 0}, kBlendLighten, 0);
    EXPECT_EQ(Channel(), (Rows{{9, 9, 9, 1, 1, 2, 3}}));
}

TEST_F(ExtDrawContextTest, FramesTouchEachPixelOnce) {
    Start(5, 3, 0);
    // Corners belong to two sides but may be blended only once: a second pass at alpha 128 would
    // raise them from 127 to 191.
    context_.FrameRectEx({0, 0, 3, 3}, kWhite, kBlendAlpha, 128);
    context_.FrameRectEx({4, 0, 5, 3}, kWhite, kBlendAlpha, 128);
    EXPECT_EQ(Channel(), (Rows{{127, 127, 127, 0, 127}, {127, 0, 127, 0, 127}, {127, 127, 127, 0, 127}}));
}

TEST_F(ExtDrawContextTest, GradientsRunOverTheClippedArea) {
    const auto gradient = [&](int direction) {
        Start(4, 2, 7);
        context_.SetClipRect({2, 0, 4, 2});
        context_.GradientFill({0, 0, 4, 2}, {}, kWhite, direction);
        return Channel();
    };
    // The gradient starts at the clip edge, not at the left of the rectangle: column 2 is fully
    // black although it is halfway across.
    EXPECT_EQ(gradient(kGradientHorizontal), (Rows{{7, 7, 0, 126}, {7, 7, 0, 126}}));
    EXPECT_EQ(gradient(kGradientVertical), (Rows{{7, 7, 0, 0}, {7, 7, 126, 126}}));
    EXPECT_EQ(gradient(kGradientDiagonal), (Rows{{7, 7, 0, 63}, {7, 7, 63, 127}}));
    EXPECT_EQ(gradient(16), (Rows{{7, 7, 7, 7}, {7, 7, 7, 7}}));
}

TEST_F(ExtDrawContextTest, ShadowsFadeTowardsTheirLightEdges) {
    Start(5, 5, 255);
    context_.DropShadow({0, 0, 3, 3}, 2, 128);
    // 255 marks pixels that were not touched, while 254 is what blending with no shadow leaves:
    // 255 * 255 / 256. The recess shadow below has the same values outside the square and goes on
    // over it, darkest in the middle.
    EXPECT_EQ(Channel(), (Rows{{255, 255, 255, 254, 254},
                               {255, 255, 255, 246, 254},
                               {255, 255, 255, 222, 254},
                               {254, 246, 222, 246, 254},
                               {254, 254, 254, 254, 254}}));
    Start(5, 5, 255);
    context_.RecessShadow({0, 0, 3, 3}, 2, 128);
    EXPECT_EQ(Channel(), (Rows{{254, 254, 254, 254, 254},
                               {254, 246, 222, 246, 254},
                               {254, 222, 126, 222, 254},
                               {254, 246, 222, 246, 254},
                               {254, 254, 254, 254, 254}}));
}

TEST_F(ExtDrawContextTest, BlurReadsAroundItsAreaAndTakesBlackBeyondTheBitmap) {
    Start(4, 3, 90);
    context_.SetPixel(1, 1, {180, 0, 0});
    // Averaging along the row comes first and gives 90, 120, 120, with black taken left of the
    // bitmap: (0 + 90 + 180) / 3 = 90. Averaging with the untouched rows above and below then
    // gives 90, 100, 100, and rounding down loses one more.
    context_.Blur({0, 1, 3, 2}, 1, 1);
    EXPECT_EQ(Channel(), (Rows{{90, 90, 90, 90}, {89, 99, 99, 90}, {90, 90, 90, 90}}));
}

TEST_F(ExtDrawContextTest, SmoothLinesShareEachStepBetweenTwoPixels) {
    Start(5, 3, 0);
    // Each step along the longer axis splits the colour between two neighbours by distance, here
    // in quarters. The end point is not drawn.
    context_.LineAA({0, 0}, {4, 1}, kWhite);
    EXPECT_EQ(Channel(), (Rows{{254, 190, 126, 62, 0}, {0, 62, 126, 190, 0}, {0, 0, 0, 0, 0}}));
    Start(2, 3, 0);
    context_.LineAA({1, 2}, {0, 0}, kWhite);
    EXPECT_EQ(Channel(), (Rows{{0, 0}, {126, 126}, {0, 254}}));
}

TEST_F(ExtDrawContextTest, DitheringRoundsByThePlaceInTheTile) {
    Start(4, 2, 11);
    context_.Dither({0, 0, 4, 2});
    EXPECT_EQ(Channel()[0][0], 11);
    context_.SetDitherMode(kDither555);
    context_.Dither({0, 0, 4, 2});
    // 11 lies between the 5-bit steps 8 and 16, and the place in the tile decides which one is
    // taken. Red follows a different pattern from green and blue.
    EXPECT_EQ(Channel(platform::Red), (Rows{{16, 8, 8, 8}, {8, 16, 8, 16}}));
    EXPECT_EQ(Channel(platform::Green), (Rows{{8, 8, 16, 8}, {8, 16, 8, 16}}));
    EXPECT_EQ(Channel(platform::Blue), (Rows{{8, 8, 16, 8}, {8, 16, 8, 16}}));

    Start(2, 2, 11);
    context_.SetPixel(0, 0, kWhite);
    context_.SetDitherMode(kDither565);
    context_.Dither({0, 0, 2, 2});
    // Green has 6 bits in this mode, so its steps are 4 apart. White must stop at 252 and not wrap
    // round when rounded up.
    EXPECT_EQ(Channel(platform::Green), (Rows{{252, 12}, {12, 8}}));
}

TEST_F(ExtDrawContextTest, ExtremeArgumentsNeitherHangNorLeaveTheClipRectangle) {
    Start(3, 3, 99);
    context_.SetClipRect({1, 1, 2, 2});
    ZBitmap source;
    source.Create(2, 2, kBitmapMasked);
    const int values[] = {INT_MIN, -1, 1, INT_MAX};
    for (const int a : values) {
        for (const int b : values) {
            for (const int c : values) {
                const ZRect rect{a, b, c, c};
                context_.RecessShadow(rect, c, a);
                context_.FrameRectEx(rect, {a, b, c}, kBlendAlpha, b);
                context_.DrawBitmapEx(source, rect, {b, a}, kBlendGamma, a);
                context_.GradientFill(rect, {a, a, a}, {c, c, c}, kGradientDiagonal);
                context_.Blur(rect, c, 2);
                context_.LineAA({a, b}, {c, a}, kWhite);
                context_.FillBevel(rect, a & kBevelBottomRightOnly ? b : kBevelNormal);
            }
        }
    }
    // Only this pixel lies inside the clip rectangle and may have changed, so it is reset before
    // the comparison. The pixel set next, x = 3 in row 0, would land on the start of row 1 if x
    // were not checked.
    context_.SetPixel(1, 1, {99, 99, 99});
    context_.SetPixel(3, 0, kWhite);
    EXPECT_EQ(Channel(), Rows(3, {99, 99, 99}));
}

}  // namespace
}  // namespace ZTools
