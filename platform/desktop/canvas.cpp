#include "platform/canvas.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <new>

namespace platform {
namespace {

int Mix(int below, int above, int coverage) { return (below * (255 - coverage) + above * coverage + 127) / 255; }

// How many pixels row `y` of an ellipse stays away from either side of its rectangle. Rows outside it are all gap.
int64_t EllipseGap(const Rect& bounds, int64_t y) {
    const int64_t width = int64_t{bounds.right} - bounds.left;
    if (y < bounds.top || y >= bounds.bottom) return width;
    const double radius_y = (static_cast<double>(bounds.bottom) - bounds.top) / 2;
    const double height = (static_cast<double>(y - bounds.top) + 0.5 - radius_y) / radius_y;
    const double gap = static_cast<double>(width) / 2 * (1 - std::sqrt(1 - height * height));
    return std::min<int64_t>(std::llround(gap), (width - 1) / 2);
}

}  // namespace

Pixel ChannelMasks::Unpack(uint32_t value) const {
    const auto channel = [value](uint32_t mask) {
        if (mask == 0) return 0;
        const int shift = std::countr_zero(mask);
        return static_cast<int>(uint64_t{(value & mask) >> shift} * 255 / (mask >> shift));
    };
    return Rgb(channel(red), channel(green), channel(blue));
}

std::optional<Canvas> Canvas::Create(Size size) {
    const int64_t count = int64_t{size.width} * size.height;
    if (size.width < 1 || size.height < 1 || count > kMaxCanvasPixels) return std::nullopt;
    try {
        Canvas canvas;
        canvas.pixels_.resize(static_cast<size_t>(count));
        canvas.size_ = size;
        return canvas;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

CopyArea ClipCopy(const Rect& target, const Rect& clip, Point source, const Rect& source_bounds) {
    const int64_t dx = int64_t{target.left} - source.x;
    const int64_t dy = int64_t{target.top} - source.y;
    const Rect available{Saturate(source_bounds.left + dx), Saturate(source_bounds.top + dy),
                         Saturate(source_bounds.right + dx), Saturate(source_bounds.bottom + dy)};
    const Rect area = target.Intersection(clip).Intersection(available);
    if (area.IsEmpty()) return {};
    return {area, {static_cast<int>(area.left - dx), static_cast<int>(area.top - dy)}};
}

void Painter::Fill(const Rect& area, Pixel color) const {
    const Rect inside = area.Intersection(clip_);
    for (int y = inside.top; y < inside.bottom; ++y) std::fill_n(&canvas_->At(inside.left, y), inside.Width(), color);
}

void Painter::Line(Point from, Point to, Pixel color) const {
    const int64_t dx = int64_t{to.x} - from.x;
    const int64_t dy = int64_t{to.y} - from.y;
    const auto steps = static_cast<double>(std::max(std::abs(dx), std::abs(dy)));
    const StepRange range = ClipLineSteps(from, to, clip_);
    for (int64_t step = range.first; step < range.end; ++step) {
        const double part = static_cast<double>(step) / steps;
        const Point point{Saturate(from.x + std::llround(part * static_cast<double>(dx))),
                          Saturate(from.y + std::llround(part * static_cast<double>(dy)))};
        if (clip_.Contains(point)) canvas_->At(point.x, point.y) = color;
    }
}

StepRange ClipLineSteps(Point from, Point to, const Rect& clip) {
    const auto along = [](int64_t start, int64_t distance, int64_t low, int64_t high) {
        const StepRange range =
            distance >= 0 ? StepRange{low - start, high - start} : StepRange{start - high + 1, start - low + 1};
        return StepRange{std::max<int64_t>(range.first, 0), std::min(range.end, std::abs(distance))};
    };
    const int64_t dx = int64_t{to.x} - from.x;
    const int64_t dy = int64_t{to.y} - from.y;
    return std::abs(dx) > std::abs(dy) ? along(from.x, dx, clip.left, clip.right)
                                       : along(from.y, dy, clip.top, clip.bottom);
}

void Painter::Ellipse(const Rect& bounds, Pixel color, bool filled) const {
    const Rect rows = bounds.Intersection(clip_);
    for (int y = rows.top; y < rows.bottom; ++y) {
        const int64_t gap = EllipseGap(bounds, y);
        const int left = Saturate(bounds.left + gap);
        const int right = Saturate(bounds.right - gap);
        // The outline reaches in as far as a neighbouring row leaves this one uncovered.
        const int64_t inner = std::max({gap + 1, EllipseGap(bounds, int64_t{y} - 1), EllipseGap(bounds, y + 1)});
        Fill({left, y, filled ? right : std::min(right, Saturate(bounds.left + inner)), y + 1}, color);
        Fill({std::max(left, Saturate(bounds.right - inner)), y, right, y + 1}, color);
    }
}

void Painter::Copy(const Rect& target, const Canvas& source, Point from) const {
    const CopyArea area = ClipCopy(target, clip_, from, source.Bounds());
    const int height = area.target.Height();
    // Within one canvas, rows must be read before they are overwritten.
    const bool bottom_first = area.target.top > area.source.y;
    for (int i = 0; i < height; ++i) {
        const int row = bottom_first ? height - 1 - i : i;
        std::memmove(canvas_->Row(area.target.top + row) + area.target.left,
                     source.Row(area.source.y + row) + area.source.x, area.target.Width() * sizeof(Pixel));
    }
}

void Painter::Stencil(const Rect& area, const uint8_t* coverage, Pixel color) const {
    const Rect inside = area.Intersection(clip_);
    const int width = inside.Width();
    for (int y = inside.top; y < inside.bottom; ++y) {
        const uint8_t* weights = coverage + std::ptrdiff_t{y - area.top} * area.Width() + (inside.left - area.left);
        Pixel* pixels = canvas_->Row(y) + inside.left;
        for (int x = 0; x < width; ++x) {
            const int weight = weights[x];
            if (weight == 0) continue;
            const Pixel below = pixels[x];
            pixels[x] = Rgb(Mix(Red(below), Red(color), weight), Mix(Green(below), Green(color), weight),
                            Mix(Blue(below), Blue(color), weight));
        }
    }
}

}  // namespace platform
