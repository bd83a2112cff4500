/*
 * Checks the rectangle and colour value types with small worked numbers. The rectangle tests
 * follow one rectangle through successive changes, so each expectation builds on the state left by
 * the call before. The colour tests cover conversion to hue, saturation and luminance and back,
 * and channels or factors outside the normal range.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "foundation/color.h"
#include "foundation/geometry.h"

namespace ZTools {
namespace {

using Channels = std::array<int, 3>;

Channels ChannelsOf(const ZColor& color) { return {color.Red(), color.Green(), color.Blue()}; }

TEST(Rect, CenteringKeepsEqualMargins) {
    ZRect rect{0, 0, 10, 10};
    // The spare width of 5 is halved to 2, rounded down. A smaller target gives a negative margin:
    // (4 - 10) / 2 = -3.
    rect.CenterIn({0, 0, 15, 16});
    EXPECT_EQ(rect, (ZRect{2, 3, 13, 13}));
    rect.CenterIn({0, 0, 4, 4});
    EXPECT_EQ(rect, (ZRect{-3, -3, 7, 7}));
}

TEST(Rect, IntersectsClipsAndUnites) {
    ZRect rect{0, 0, 10, 10};
    ZPoint offset{1, 1};
    // Right and bottom edges lie outside the rectangle, so touching at x = 10 is no overlap. The
    // failed clip leaves the offset alone; the next adds the 5 and 4 cut from left and top, giving
    // 6 and 5.
    EXPECT_FALSE(RectClip(rect, {10, 0, 20, 10}, offset));
    EXPECT_TRUE(RectClip(rect, {5, 4, 20, 8}, offset));
    EXPECT_EQ(rect, (ZRect{5, 4, 10, 8}));
    EXPECT_EQ(offset, (ZPoint{6, 5}));
    EXPECT_TRUE(rect.Contains({5, 4}));
    EXPECT_FALSE(rect.Contains({10, 4}));

    const ZRect empty_inside{6, 6, 6, 6};
    EXPECT_TRUE(RectIntersects(rect, empty_inside));
    // The failed Intersect resets the rectangle to zeros, so the union with the empty one at 6,6
    // starts at the origin.
    EXPECT_FALSE(rect.Intersect(empty_inside));
    RectUnion(rect, empty_inside);
    EXPECT_EQ(rect, (ZRect{0, 0, 6, 6}));
    rect.MoveTo({INT_MAX, 1});
    EXPECT_EQ(rect.GetSize(), (ZPoint{6, 6}));
}

TEST(Color, ConvertsBetweenRgbAndHsl) {
    const struct {
        Channels rgb;
        float hue, saturation, luminance;
    } cases[] = {
        {{255, 0, 0}, 0, 1, 0.5f},       {{0, 0, 255}, 240, 1, 0.5f},         {{0, 127, 0}, 120, 1, 0.25f},
        {{128, 128, 128}, 0, 0, 0.502f}, {{223, 159, 191}, 330, 0.5f, 0.75f},
    };
    for (const auto& row : cases) {
        ZColor color(row.rgb[0], row.rgb[1], row.rgb[2]);
        EXPECT_NEAR(color.Hue(), row.hue, 0.01);
        EXPECT_NEAR(color.Saturation(), row.saturation, 0.01);
        EXPECT_NEAR(color.Luminance(), row.luminance, 0.01);
        color.SetHSL(row.hue, row.saturation, row.luminance);
        EXPECT_EQ(ChannelsOf(color), row.rgb);
    }
}

TEST(Color, RemembersItsHueThroughBlack) {
    ZColor color(0, 0, 255);
    // Luminance is held at 0, which is black, but the hue is kept apart from the channels and
    // brings blue back.
    color.SetLuminance(-1);
    EXPECT_EQ(color, ZColor());
    color.SetLuminance(0.5f);
    EXPECT_EQ(color, ZColor(0, 0, 255));
}

TEST(Color, CapsChannelsAndSurvivesAnyNumber) {
    ZColor color(300, -5, 64);
    color.ApplyGamma(0);
    EXPECT_EQ(ChannelsOf(color), (Channels{255, -5, 64}));
    // Channels are capped at 255 but may be negative. Blending cuts towards zero: 127.5 becomes
    // 127, and -2.5 becomes -2.
    EXPECT_EQ(ChannelsOf(color.Blend({0, 0, 255}, 0.5)), (Channels{127, -2, 159}));
    EXPECT_EQ(ChannelsOf(color.Blend({0, 0, 64}, 1e300)), (Channels{INT_MIN, 255, 64}));
    EXPECT_EQ(color.Blend({}, NAN), ZColor());
    color.ApplyGamma(2);
    // Gamma 2 takes the square root of the channel's share: 255 * sqrt(64 / 255) is about 127.7,
    // rounded to 128.
    EXPECT_EQ(ChannelsOf(color), (Channels{255, 0, 128}));
    color.SetHSL(NAN, INFINITY, 0.5f);
    EXPECT_EQ(color, ZColor(255, 0, 0));
}

}  // namespace
}  // namespace ZTools
