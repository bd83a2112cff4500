// The box blur.

#include <vector>

#include "gui/drawing/ext_draw_context.h"
#include "gui/drawing/pixel_kernels.h"

namespace ZTools {
namespace {

using platform::Pixel;

constexpr int kFractionBits = 16;

// The channel sums of the pixels under the box.
class BoxSum {
public:
    void Add(Pixel pixel, int sign) {
        red_ += sign * platform::Red(pixel);
        green_ += sign * platform::Green(pixel);
        blue_ += sign * platform::Blue(pixel);
    }

    Pixel Scaled(int64_t factor) const {
        const auto scaled = [factor](int64_t sum) { return static_cast<int>(sum * factor >> kFractionBits); };
        return platform::Rgb(scaled(red_), scaled(green_), scaled(blue_));
    }

private:
    int64_t red_ = 0;
    int64_t green_ = 0;
    int64_t blue_ = 0;
};

// A whole row or column of the bitmap.
struct PixelLine {
    Pixel* first;
    std::ptrdiff_t step;
    int length;

    Pixel& operator[](int64_t i) const { return first[i * step]; }
};

// Filters the pixels from `begin` up to `end` in place. Those before and after take part and stay as they are; beyond
// the line everything is black. `results` has room for the filtered pixels.
void FilterLine(const PixelLine& line, int begin, int end, int64_t radius, std::vector<Pixel>& results) {
    const int64_t factor = (int64_t{1} << kFractionBits) / (2 * radius + 1);
    BoxSum sum;
    const int64_t first_box_end = std::min<int64_t>(begin + radius, line.length);
    for (int64_t i = std::max<int64_t>(begin - radius, 0); i < first_box_end; ++i) sum.Add(line[i], 1);
    for (int i = begin; i < end; ++i) {
        if (i + radius < line.length) sum.Add(line[i + radius], 1);
        results[i - begin] = sum.Scaled(factor);
        if (i - radius >= 0) sum.Add(line[i - radius], -1);
    }
    for (int i = begin; i < end; ++i) line[i] = kernels::WithColor(line[i], results[i - begin]);
}

}  // namespace

void ZExtDrawContext::Blur(const ZRect& rect, int radius, int passes) {
    const platform::Rect area = Clipped(ToPlatform(rect));
    if (area.IsEmpty() || radius < 1) return;
    platform::Canvas& canvas = Device()->Target();
    std::vector<Pixel> results(std::max(area.Width(), area.Height()));
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = area.top; y < area.bottom; ++y) {
            FilterLine({canvas.Row(y), 1, canvas.Width()}, area.left, area.right, radius, results);
        }
        for (int x = area.left; x < area.right; ++x) {
            FilterLine({&canvas.At(x, 0), canvas.Width(), canvas.Height()}, area.top, area.bottom, radius, results);
        }
    }
}

}  // namespace ZTools
