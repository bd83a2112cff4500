// Pixels in memory, and drawing on them in software. Needs no display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// From the lowest byte up: blue, green, red, and a fourth byte that is not shown.
using Pixel = uint32_t;

// Takes the low byte of each channel.
constexpr Pixel Rgb(int red, int green, int blue) {
    return static_cast<Pixel>((red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF));
}
constexpr int Red(Pixel pixel) { return static_cast<int>(pixel >> 16 & 0xFF); }
constexpr int Green(Pixel pixel) { return static_cast<int>(pixel >> 8 & 0xFF); }
constexpr int Blue(Pixel pixel) { return static_cast<int>(pixel & 0xFF); }

// Where another pixel format keeps its channels.
struct ChannelMasks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;

    Pixel Unpack(uint32_t value) const;
};

// 256 MB of pixels: room for the largest window, and a bound on what an image file's header can ask for.
inline constexpr int64_t kMaxCanvasPixels = int64_t{1} << 26;

// Rows from the top down, one directly after the other.
class Canvas {
public:
    Canvas() = default;

    // A black canvas; nothing when a side is below 1, the size is beyond the limit or memory runs out.
    static std::optional<Canvas> Create(Size size);

    int Width() const { return size_.width; }
    int Height() const { return size_.height; }
    Rect Bounds() const { return Rect::At({}, size_); }

    Pixel* Row(int y) { return pixels_.data() + static_cast<std::ptrdiff_t>(y) * size_.width; }
    const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::ptrdiff_t>(y) * size_.width; }
    // The point must be inside.
    Pixel& At(int x, int y) { return Row(y)[x]; }
    Pixel At(int x, int y) const { return Row(y)[x]; }

private:
    Size size_;
    std::vector<Pixel> pixels_;
};

// The part of a copy that is left when its target is cut to a clip rectangle and its source to the source's bounds.
struct CopyArea {
    Rect target;
    Point source;
};
CopyArea ClipCopy(const Rect& target, const Rect& clip, Point source, const Rect& source_bounds);

// A line takes one step for each pixel along its longer axis. These are the steps that land between the clip
// rectangle's edges on that axis; `end` is not one of them.
struct StepRange {
    int64_t first;
    int64_t end;
};
StepRange ClipLineSteps(Point from, Point to, const Rect& clip);

// Draws on a canvas, which must outlive it, and touches no pixel outside its clip rectangle. The work done is bounded
// by the clip rectangle, whatever the coordinates.
class Painter {
public:
    explicit Painter(Canvas& canvas) : canvas_(&canvas), clip_(canvas.Bounds()) {}

    Canvas& Target() const { return *canvas_; }
    const Rect& Clip() const { return clip_; }
    void SetClip(const Rect& clip) { clip_ = clip.Intersection(canvas_->Bounds()); }

    void Fill(const Rect& area, Pixel color) const;
    // One pixel wide; the end point is not drawn.
    void Line(Point from, Point to, Pixel color) const;
    // The ellipse that touches the rectangle from inside: its outline, or all of it.
    void Ellipse(const Rect& bounds, Pixel color, bool filled) const;
    // Whole pixels. The source may be the painter's own canvas.
    void Copy(const Rect& target, const Canvas& source, Point from) const;
    // Lays the colour over the area, weighted by one byte of coverage for each of its pixels.
    void Stencil(const Rect& area, const uint8_t* coverage, Pixel color) const;

private:
    Canvas* canvas_;
    Rect clip_;
};

}  // namespace platform
