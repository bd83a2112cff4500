// Every named quantity is a float and every expression is worked out in doubles. Channels are truncated, so a change
// to either shows in the results.
#include "foundation/color.h"

#include <algorithm>
#include <cmath>

#include "foundation/numbers.h"

namespace ZTools {
namespace {

constexpr double kChannelRange = ZColor::kMaxChannel;
constexpr double kFullCircle = 360;
constexpr double kDegreesPerSector = 60;
// The division is done in float and the rounded result widened, so these steps differ slightly
// from the same quotients worked out in double.
constexpr double kPerChannelStep = 1.0f / 255;
constexpr double kPerDegree = 1.0f / 360;
constexpr double kOneThird = 1.0f / 3;
constexpr double kTwoThirds = 2.0f / 3;

double ToFloatPrecision(double value) { return static_cast<float>(value); }

// NaN fails the comparison and so becomes 0.
float ClampTo(float value, float limit) { return value > 0 ? std::min(value, limit) : 0; }

// The level of the channel that stands at `turn` (0..1) on the colour circle.
double LevelAt(double turn, double low, double high) {
    turn = ToFloatPrecision(turn);
    // Over the first sixth of the circle the level climbs from low to high, then it holds until
    // 1/2 and falls back by 2/3. With low 0, high 1 and a turn of 1/12 the result is 0.5.
    if (6 * turn < 1) return low + (high - low) * 6 * turn;
    if (2 * turn < 1) return high;
    if (3 * turn < 2) return low + (high - low) * (kTwoThirds - turn) * 6;
    return low;
}

int ToChannel(double level) { return TruncateToInt(ToFloatPrecision(level) * kChannelRange); }

}  // namespace

void RGBToHSL(int red, int green, int blue, float& hue, float& saturation, float& luminance) {
    const double r = ToFloatPrecision(red * kPerChannelStep);
    const double g = ToFloatPrecision(green * kPerChannelStep);
    const double b = ToFloatPrecision(blue * kPerChannelStep);
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    luminance = static_cast<float>((max + min) * 0.5);
    hue = saturation = 0;
    // A grey keeps hue and saturation 0; going on would divide by a spread of 0.
    if (max == min) return;

    const double spread = ToFloatPrecision(max - min);
    saturation = static_cast<float>(spread / (luminance < 0.5 ? max + min : 2 - max - min));
    // Counts sixths of the circle from red: -1..1 when red is largest, 1..3 for green, 3..5 for
    // blue. Channels 255, 0, 128 give about -0.502, so -30.1 degrees, which the last step turns
    // into 329.9.
    const double sector = r == max ? (g - b) / spread : g == max ? (b - r) / spread + 2 : (r - g) / spread + 4;
    const double degrees = ToFloatPrecision(ToFloatPrecision(sector) * kDegreesPerSector);
    hue = static_cast<float>(degrees < 0 ? degrees + kFullCircle : degrees);
}

void HSLToRGB(float hue, float saturation, float luminance, int& red, int& green, int& blue) {
    const double s = saturation;
    const double l = luminance;
    if (s == 0) {
        red = green = blue = ToChannel(l);
        return;
    }
    const double high = ToFloatPrecision(l < 0.5 ? (s + 1) * l : s + l - s * l);
    const double low = ToFloatPrecision(2 * l - high);
    const double turn = ToFloatPrecision(hue * kPerDegree);
    const double ahead = ToFloatPrecision(turn + kOneThird);
    const double behind = ToFloatPrecision(turn - kOneThird);
    // Red and blue are read a third of a turn ahead and behind, wrapped back into 0..1 because
    // LevelAt does not wrap. Hue 0, saturation 1 and luminance 0.5 give high 1 and low 0, hence
    // 255, 0, 0.
    red = ToChannel(LevelAt(ahead > 1 ? ahead - 1 : ahead, low, high));
    green = ToChannel(LevelAt(turn, low, high));
    blue = ToChannel(LevelAt(behind < 0 ? behind + 1 : behind, low, high));
}

void ZColor::SetHSL(float hue, float saturation, float luminance) {
    hsl_ = {ClampTo(hue, kFullCircle), ClampTo(saturation, 1), ClampTo(luminance, 1)};
    hsl_stale_ = false;
    // Writes the channels directly, since SetRGB would replace the whole object and lose the
    // values just stored in hsl_.
    HSLToRGB(hsl_.hue, hsl_.saturation, hsl_.luminance, red_, green_, blue_);
}

void ZColor::ApplyGamma(double gamma) {
    if (gamma == 0) return;
    const auto correct = [&](int channel) {
        // Adding 0.5 makes the truncation round to the nearest unit: gamma 2 takes channel 64 to
        // 127.75 and then to 128.
        return TruncateToInt(std::pow(channel / kChannelRange, 1 / gamma) * kChannelRange + 0.5);
    };
    SetRGB(correct(red_), correct(green_), correct(blue_));
}

ZColor ZColor::Blend(const ZColor& other, double t) const {
    // `t` is not limited to 0..1, so values outside it extrapolate; the constructor then caps at
    // 255 but lets negative channels through.
    const auto mix = [&](double from, double to) { return TruncateToInt((to - from) * t + from); };
    return {mix(red_, other.red_), mix(green_, other.green_), mix(blue_, other.blue_)};
}

ZColor::HSL ZColor::GetHSL() const {
    HSL hsl = hsl_;
    // The result is not stored, so hsl_ stays stale and each getter call converts again until
    // SetHSL is used.
    if (hsl_stale_) RGBToHSL(red_, green_, blue_, hsl.hue, hsl.saturation, hsl.luminance);
    return hsl;
}

}  // namespace ZTools
