// The script class Color.
#include "foundation/color.h"
#include "natives/library.h"

namespace natives {
namespace {

using ZTools::ZColor;

void Invert(ZColor& self) {
    constexpr int kBits = ZColor::kMaxChannel;
    self.SetRGB(self.Red() ^ kBits, self.Green() ^ kBits, self.Blue() ^ kBits);
}

ZColor FromHSL(float hue, float saturation, float luminance) {
    ZColor color;
    color.SetHSL(hue, saturation, luminance);
    return color;
}

const NativeMember kColorMembers[] = {
    {"method Color ();", Nothing<ZColor>},
    {"method Color (const Color src);", CopyOf<ZColor>},
    {"method Color (const int r, const int g, const int b);", Method<&ZColor::SetRGB>},
    {"method Invert ();", Invert},
    {"method Gamma (float g);", Method<&ZColor::ApplyGamma>},
    {"function Color Blend (const Color s, const Color d, float a);", Method<&ZColor::Blend>},
    {"accessor int Red ();", Method<&ZColor::Red>},
    {"accessor int Green ();", Method<&ZColor::Green>},
    {"accessor int Blue ();", Method<&ZColor::Blue>},
    {"accessor Red (const int);", Method<&ZColor::SetRed>},
    {"accessor Green (const int);", Method<&ZColor::SetGreen>},
    {"accessor Blue (const int);", Method<&ZColor::SetBlue>},
    {"accessor float Hue ();", Method<&ZColor::Hue>},
    {"accessor float Saturation ();", Method<&ZColor::Saturation>},
    {"accessor float Luminance ();", Method<&ZColor::Luminance>},
    {"accessor Hue (const float);", Method<&ZColor::SetHue>},
    {"accessor Saturation (const float);", Method<&ZColor::SetSaturation>},
    {"accessor Luminance (const float);", Method<&ZColor::SetLuminance>},
    {"function Color FromHSL (const float hue, const float sat, const float lum);", FromHSL},
};

}  // namespace

const NativeClass kColorClass({
    .name = "Color",
    .version = kVersionOne,
    .time_stamp = "01.02.2010",
    .description = "A native Color class for Zarvel.",
    .objects = Owned<ZColor>(),
    .members = kColorMembers,
});

}  // namespace natives
