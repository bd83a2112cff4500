// A colour, as red, green and blue and as hue (0..360), saturation and luminance (0..1).
//
// Channels are capped at 255 when they are set, but may be negative. NaN counts as 0.
#pragma once

namespace ZTools {

class ZColor {
public:
    static constexpr int kMaxChannel = 255;

    constexpr ZColor() = default;
    constexpr ZColor(int red, int green, int blue)
        : red_(Cap(red)), green_(Cap(green)), blue_(Cap(blue)), hsl_stale_(true) {}

    constexpr int Red() const { return red_; }
    constexpr int Green() const { return green_; }
    constexpr int Blue() const { return blue_; }
    constexpr void SetRGB(int red, int green, int blue) { *this = ZColor(red, green, blue); }
    constexpr void SetRed(int red) { SetRGB(red, green_, blue_); }
    constexpr void SetGreen(int green) { SetRGB(red_, green, blue_); }
    constexpr void SetBlue(int blue) { SetRGB(red_, green_, blue); }

    // What SetHSL was given, clamped; computed from the channels when those were set last.
    float Hue() const { return GetHSL().hue; }
    float Saturation() const { return GetHSL().saturation; }
    float Luminance() const { return GetHSL().luminance; }
    void SetHSL(float hue, float saturation, float luminance);
    void SetHue(float hue) { SetHSL(hue, Saturation(), Luminance()); }
    void SetSaturation(float saturation) { SetHSL(Hue(), saturation, Luminance()); }
    void SetLuminance(float luminance) { SetHSL(Hue(), Saturation(), luminance); }

    // A gamma of 0 changes nothing.
    void ApplyGamma(double gamma);
    // The colour at `t` on the way from this one (0) to `other` (1).
    [[nodiscard]] ZColor Blend(const ZColor& other, double t) const;

    constexpr bool operator==(const ZColor& other) const {
        return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_;
    }

private:
    struct HSL {
        float hue;
        float saturation;
        float luminance;
    };

    static constexpr int Cap(int channel) { return channel > kMaxChannel ? kMaxChannel : channel; }
    HSL GetHSL() const;

    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool hsl_stale_ = false;
    HSL hsl_{};
};

void RGBToHSL(int red, int green, int blue, float& hue, float& saturation, float& luminance);
// Truncates, so a round trip may lose one unit of a channel.
void HSLToRGB(float hue, float saturation, float luminance, int& red, int& green, int& blue);

}  // namespace ZTools
