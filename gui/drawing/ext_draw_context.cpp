#include "gui/drawing/ext_draw_context.h"

#include "gui/drawing/pixel_kernels.h"

namespace ZTools {
namespace {

using kernels::kFull;
using platform::Pixel;
using platform::Rect;

int WithPixels(int kind) { return kind == kBitmapDevice ? kBitmapPixels : kind; }

// How far a pixel lies inside an area, counted from one of its edges, as a part of `size`.
enum class Edge { kLeft, kTop, kRight, kBottom };

double Depth(const Rect& area, Edge edge, int x, int y, int size) {
    switch (edge) {
        case Edge::kLeft: return (static_cast<double>(x) - area.left) / size;
        case Edge::kTop: return (static_cast<double>(y) - area.top) / size;
        case Edge::kRight: return (static_cast<double>(area.right) - 1 - x) / size;
        case Edge::kBottom: return (static_cast<double>(area.bottom) - 1 - y) / size;
    }
    return 0;
}

Pixel ShadowGrey(double darkness) {
    const int grey = std::clamp(TruncateToInt(kFull - darkness), 0, kFull);
    return platform::Rgb(grey, grey, grey);
}

// For each value of the three bits that are lost, the pixels of an 8 x 8 tile that round up: one byte for each row,
// the first column in the highest bit.
constexpr uint8_t kDitherTiles[8][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x44, 0x00, 0x00, 0x00, 0x44, 0x00, 0x00},
    {0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55}, {0x88, 0x55, 0x22, 0x55, 0x88, 0x55, 0x22, 0x55},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, {0x77, 0xAA, 0xDD, 0xAA, 0x77, 0xAA, 0xDD, 0xAA},
    {0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA}, {0xFF, 0xBB, 0xFF, 0xFF, 0xFF, 0xBB, 0xFF, 0xFF},
};

// Rounds a channel to its highest 5 or 6 bits.
int DitherChannel(int channel, int bits, int x, int y) {
    const int lost_bits = 8 - bits;
    const int tile = channel << (3 - lost_bits) & 7;
    const int round_up = kDitherTiles[tile][y & 7] >> (7 - (x & 7)) & 1;
    return std::min((channel >> lost_bits) + round_up, (1 << bits) - 1) << lost_bits;
}

}  // namespace

// Replaces each pixel of the rectangle that is inside the clip rectangle by change(pixel, x, y).
template <typename Change>
void ZExtDrawContext::ChangePixels(const Rect& rect, Change change) {
    const Rect area = Clipped(rect);
    for (int y = area.top; y < area.bottom; ++y) {
        Pixel* row = Device()->Target().Row(y);
        for (int x = area.left; x < area.right; ++x) row[x] = change(row[x], x, y);
    }
}

Rect ZExtDrawContext::Clipped(const Rect& rect) const { return rect.Intersection(ToPlatform(GetClipRect())); }

int ZExtDrawContext::Create(int width, int height, int kind) {
    return ZDrawContext::Create(width, height, WithPixels(kind));
}

int ZExtDrawContext::ChangeKind(int kind) { return ZDrawContext::ChangeKind(WithPixels(kind)); }

void ZExtDrawContext::Dither(const ZRect& rect) {
    if (dither_mode_ == kDitherNone) return;
    SetClipRect(rect);
    const int green_bits = dither_mode_ == kDither565 ? 6 : 5;
    // The tiles of the three channels are offset against each other, so that their patterns do not add up.
    ChangePixels(ToPlatform(rect), [green_bits](Pixel d, int x, int y) {
        return kernels::WithColor(d, platform::Rgb(DitherChannel(platform::Red(d), 5, x, y),
                                                   DitherChannel(platform::Green(d), green_bits, x, y + 2),
                                                   DitherChannel(platform::Blue(d), 5, x + 2, y)));
    });
}

void ZExtDrawContext::HLineEx(const ZPoint& start, int end_x, const ZColor& color, int mode, int alpha) {
    FillRectEx({start.x, start.y, end_x, WrappingAdd(start.y, 1)}, color, mode, alpha);
}

void ZExtDrawContext::VLineEx(const ZPoint& start, int end_y, const ZColor& color, int mode, int alpha) {
    FillRectEx({start.x, start.y, WrappingAdd(start.x, 1), end_y}, color, mode, alpha);
}

void ZExtDrawContext::FrameRectEx(const ZRect& rect, const ZColor& color, int mode, int alpha) {
    if (rect.IsEmpty()) return;
    // In a frame one pixel thin opposite sides are the same pixels, which must not be blended twice.
    HLineEx(rect.TopLeft(), rect.right, color, mode, alpha);
    if (rect.bottom - 1 > rect.top) HLineEx({rect.left, rect.bottom - 1}, rect.right, color, mode, alpha);
    VLineEx({rect.left, rect.top + 1}, rect.bottom - 1, color, mode, alpha);
    if (rect.right - 1 > rect.left) VLineEx({rect.right - 1, rect.top + 1}, rect.bottom - 1, color, mode, alpha);
}

void ZExtDrawContext::FillRectEx(const ZRect& rect, const ZColor& color, int mode, int alpha) {
    if (mode > kBlendScreen) return;
    const Pixel s = ToPixel(color);
    kernels::WithKernel(mode == kBlendKeyColor ? kBlendCopy : mode, alpha, 0, [&](auto kernel) {
        ChangePixels(ToPlatform(rect),
                     [&](Pixel d, int, int) { return kernels::WithColor(d, kernel(d, s, kernels::kNoMask)); });
    });
}

void ZExtDrawContext::DrawBitmapEx(IBitmap& source, const ZRect& destination, const ZPoint& source_point, int mode,
                                   int alpha, const ZColor* key) {
    const Pixel* pixels = source.GetBits();
    if (!pixels) return DrawBitmap(source, destination, source_point);

    const uint8_t* mask = source.GetMask();
    const int width = source.GetWidth();
    const platform::CopyArea area = platform::ClipCopy(ToPlatform(destination), ToPlatform(GetClipRect()),
                                                       ToPlatform(source_point), {0, 0, width, source.GetHeight()});
    const platform::Point shift = area.source - area.target.Corner();
    kernels::WithKernel(mode, alpha, key ? ToPixel(*key) : 0, [&](auto kernel) {
        ChangePixels(area.target, [&](Pixel d, int x, int y) {
            const int index = (y + shift.y) * width + x + shift.x;
            return kernel(d, pixels[index], mask ? mask[index] : kernels::kNoMask);
        });
    });
}

void ZExtDrawContext::GradientFill(const ZRect& rect, const ZColor& first, const ZColor& last, int direction) {
    if (direction != kGradientDiagonal && direction != kGradientHorizontal && direction != kGradientVertical) return;
    const Rect area = Clipped(ToPlatform(rect));
    ChangePixels(area, [&, from = ToPixel(first), to = ToPixel(last)](Pixel d, int x, int y) {
        const double across = Depth(area, Edge::kLeft, x, y, area.Width());
        const double down = Depth(area, Edge::kTop, x, y, area.Height());
        const double weight = direction == kGradientDiagonal
                                  ? (across + down) * kernels::kHalf
                                  : (direction == kGradientHorizontal ? across : down) * kFull;
        return kernels::WithColor(d, kernels::Mix(from, to, static_cast<int>(weight)));
    });
}

void ZExtDrawContext::DropShadow(const ZRect& rect, int size, int strength) { Shadow(rect, size, strength, false); }

void ZExtDrawContext::RecessShadow(const ZRect& rect, int size, int strength) { Shadow(rect, size, strength, true); }

// The shadow is that of the rectangle moved right and down by `size`, with edges `size` wide that fade outwards.
void ZExtDrawContext::Shadow(const ZRect& rect, int size, int strength, bool recessed) {
    if (size <= 0) return;
    const auto shade = [&](const Rect& area, std::initializer_list<Edge> light_edges) {
        ChangePixels(area, [&](Pixel d, int x, int y) {
            double depth = 1;
            for (const Edge edge : light_edges) depth *= Depth(area, edge, x, y, size);
            const auto multiply = [](int channel, int grey) { return channel * grey >> 8; };
            return kernels::PerChannel(multiply, d, ShadowGrey(depth * depth * strength));
        });
    };
    const Rect near = ToPlatform(rect);
    const Rect far = near.MovedBy({size, size});
    shade({far.left, near.bottom, near.right, far.bottom}, {Edge::kBottom});
    shade({near.right, far.top, far.right, near.bottom}, {Edge::kRight});
    shade({near.right, near.top, far.right, far.top}, {Edge::kRight, Edge::kTop});
    shade({near.left, near.bottom, far.left, far.bottom}, {Edge::kLeft, Edge::kBottom});
    shade({near.right, near.bottom, far.right, far.bottom}, {Edge::kRight, Edge::kBottom});
    if (!recessed) return;
    shade({far.left, near.top, near.right, far.top}, {Edge::kTop});
    shade({near.left, far.top, far.left, near.bottom}, {Edge::kLeft});
    shade({near.left, near.top, far.left, far.top}, {Edge::kLeft, Edge::kTop});
    shade({far.left, far.top, near.right, near.bottom}, {});
}

void ZExtDrawContext::LineAA(const ZPoint& from, const ZPoint& to, const ZColor& color) {
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const bool flat = std::abs(dx) > std::abs(dy);
    const double steps = std::max(std::abs(dx), std::abs(dy));
    const auto blend = [&](platform::Point point, double weight) {
        ChangePixels(Rect::At(point, {1, 1}),
                     [&](Pixel d, int, int) { return kernels::Mix(d, ToPixel(color), static_cast<int>(weight)); });
    };
    const platform::StepRange range = ClipLineSteps(ToPlatform(from), ToPlatform(to), ToPlatform(GetClipRect()));
    for (int64_t step = range.first; step < range.end; ++step) {
        const double x = from.x + static_cast<double>(step) * dx / steps;
        const double y = from.y + static_cast<double>(step) * dy / steps;
        const platform::Point point{TruncateToInt(std::floor(x)), TruncateToInt(std::floor(y))};
        const double fraction = flat ? y - std::floor(y) : x - std::floor(x);
        blend(point, kFull - fraction * kFull);
        blend(point + (flat ? platform::Point{0, 1} : platform::Point{1, 0}), fraction * kFull);
    }
}

void ZExtDrawContext::GetPixel(int x, int y, ZColor& color) {
    if (!ZRect::At({}, GetSize()).Contains({x, y})) return;
    const Pixel pixel = Device()->Target().At(x, y);
    color.SetRGB(platform::Red(pixel), platform::Green(pixel), platform::Blue(pixel));
}

void ZExtDrawContext::SetPixel(int x, int y, const ZColor& color) {
    if (!ZRect::At({}, GetSize()).Contains({x, y})) return;
    Pixel& pixel = Device()->Target().At(x, y);
    pixel = kernels::WithColor(pixel, ToPixel(color));
}

}  // namespace ZTools
