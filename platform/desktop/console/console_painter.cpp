#include "platform/desktop/console/console_painter.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "platform/code_page.h"

namespace platform {
namespace {

constexpr int kFontPixels = 13;
constexpr int kCursorHeight = 2;
constexpr int kBright = 8;
constexpr Pixel kInk = Rgb(255, 255, 255);
constexpr Pixel kPaper = Rgb(0, 0, 0);
constexpr unsigned char kHouse = 0x7F;

// What the code page shows for the control bytes, which the code page converter takes for controls.
constexpr char16_t kControlGlyphs[32] = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};
constexpr char16_t kHouseGlyph = u'\u2302';
// No font has a glyph for it, so it draws as whatever a font draws for what it lacks.
constexpr char16_t kNoCharacter = u'\uFFFF';

Pixel PixelOf(int color) {
    if (color == kGrayOnBlack) return Rgb(192, 192, 192);
    if (color == kBright) return Rgb(128, 128, 128);
    const int level = color & kBright ? 255 : 128;
    return Rgb(color & 4 ? level : 0, color & 2 ? level : 0, color & 1 ? level : 0);
}

Pixel TextColor(ConsoleCell cell) { return PixelOf(cell.colors & 0xF); }
Pixel BackColor(ConsoleCell cell) { return PixelOf(cell.colors >> 4); }

std::u16string AllCharacters() {
    std::string bytes(256, '\0');
    std::iota(bytes.begin(), bytes.end(), 0);
    std::u16string characters = DecodeText(bytes, kCodePageTerminal).value_or(u"");
    characters.resize(bytes.size(), u'?');
    std::copy(std::begin(kControlGlyphs), std::end(kControlGlyphs), characters.begin());
    characters[kHouse] = kHouseGlyph;
    return characters;
}

bool IsControl(unsigned char byte) { return (byte >= 1 && byte < 32) || byte == kHouse; }

std::vector<uint8_t> ReadCoverage(const Canvas& cell) {
    std::vector<uint8_t> coverage;
    coverage.reserve(static_cast<size_t>(cell.Width()) * cell.Height());
    for (int y = 0; y < cell.Height(); ++y) {
        for (int x = 0; x < cell.Width(); ++x) coverage.push_back(static_cast<uint8_t>(Green(cell.At(x, y))));
    }
    return coverage;
}

std::vector<uint8_t> Render(const Font& font, Size size, char16_t character) {
    Canvas cell = Canvas::Create(size).value_or(Canvas());
    font.Draw(Painter(cell), {}, {&character, 1}, {kInk, kPaper});
    return ReadCoverage(cell);
}

// Shapes in a cell whose sides run from 0 to 1.
class Sketch {
public:
    explicit Sketch(Canvas& cell) : painter_(cell), width_(cell.Width()), height_(cell.Height()) {}

    void Fill(double left, double top, double right, double bottom, Pixel color = kInk) const {
        const Point from = At(left, top);
        const Point to = At(right, bottom);
        painter_.Fill({from.x, from.y, std::max(to.x, from.x + 1), std::max(to.y, from.y + 1)}, color);
    }
    void Line(double x0, double y0, double x1, double y1, Pixel color = kInk) const {
        painter_.Line(At(x0, y0), At(x1, y1), color);
        Fill(x1, y1, x1, y1, color);
    }
    void Ellipse(double left, double top, double right, double bottom, bool filled, Pixel color = kInk) const {
        const Point from = At(left, top);
        const Point to = At(right, bottom);
        painter_.Ellipse({from.x, from.y, to.x, to.y}, color, filled);
    }
    void Triangle(double x0, double y0, double x1, double y1, double x2, double y2) const {
        const auto side = [](double ax, double ay, double bx, double by, double px, double py) {
            return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        };
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const double px = (x + 0.5) / width_;
                const double py = (y + 0.5) / height_;
                const double a = side(x0, y0, x1, y1, px, py);
                const double b = side(x1, y1, x2, y2, px, py);
                const double c = side(x2, y2, x0, y0, px, py);
                if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0))
                    painter_.Fill({x, y, x + 1, y + 1}, kInk);
            }
        }
    }

private:
    Point At(double x, double y) const {
        return {static_cast<int>(std::lround(x * width_)), static_cast<int>(std::lround(y * height_))};
    }

    Painter painter_;
    int width_;
    int height_;
};

void DrawArrow(const Sketch& sketch, bool up, bool down) {
    sketch.Line(0.5, 0.2, 0.5, 0.8);
    if (up) sketch.Triangle(0.5, 0.15, 0.1, 0.45, 0.9, 0.45);
    if (down) sketch.Triangle(0.5, 0.85, 0.1, 0.55, 0.9, 0.55);
}

void DrawSideArrow(const Sketch& sketch, bool left, bool right) {
    sketch.Line(0.05, 0.5, 0.95, 0.5);
    if (left) sketch.Triangle(0.0, 0.5, 0.45, 0.35, 0.45, 0.65);
    if (right) sketch.Triangle(1.0, 0.5, 0.55, 0.35, 0.55, 0.65);
}

}  // namespace

void DrawOwnGlyph(Canvas& cell, unsigned char byte) {
    const Sketch s(cell);
    switch (byte) {
        case 0x01:
        case 0x02: {
            const bool solid = byte == 0x02;
            const Pixel features = solid ? kPaper : kInk;
            s.Ellipse(0.05, 0.25, 0.95, 0.8, solid);
            s.Fill(0.25, 0.4, 0.4, 0.47, features);
            s.Fill(0.6, 0.4, 0.75, 0.47, features);
            s.Line(0.3, 0.63, 0.7, 0.63, features);
            break;
        }
        case 0x03:
            s.Ellipse(0.05, 0.25, 0.52, 0.5, true);
            s.Ellipse(0.48, 0.25, 0.95, 0.5, true);
            s.Triangle(0.05, 0.4, 0.95, 0.4, 0.5, 0.8);
            break;
        case 0x04:
            s.Triangle(0.5, 0.2, 0.1, 0.5, 0.9, 0.5);
            s.Triangle(0.1, 0.5, 0.9, 0.5, 0.5, 0.8);
            break;
        case 0x05:
            s.Ellipse(0.3, 0.2, 0.7, 0.45, true);
            s.Ellipse(0.05, 0.4, 0.5, 0.65, true);
            s.Ellipse(0.5, 0.4, 0.95, 0.65, true);
            s.Fill(0.42, 0.5, 0.58, 0.8);
            break;
        case 0x06:
            s.Triangle(0.5, 0.2, 0.05, 0.55, 0.95, 0.55);
            s.Ellipse(0.05, 0.42, 0.5, 0.65, true);
            s.Ellipse(0.5, 0.42, 0.95, 0.65, true);
            s.Fill(0.42, 0.5, 0.58, 0.8);
            break;
        case 0x07: s.Ellipse(0.3, 0.42, 0.7, 0.58, true); break;
        case 0x08:
            s.Fill(0, 0, 1, 1);
            s.Ellipse(0.3, 0.42, 0.7, 0.58, true, kPaper);
            break;
        case 0x09: s.Ellipse(0.15, 0.35, 0.85, 0.65, false); break;
        case 0x0A:
            s.Fill(0, 0, 1, 1);
            s.Ellipse(0.15, 0.35, 0.85, 0.65, false, kPaper);
            break;
        case 0x0B:
            s.Ellipse(0.05, 0.42, 0.6, 0.8, false);
            s.Line(0.5, 0.47, 0.9, 0.2);
            s.Line(0.6, 0.2, 0.9, 0.2);
            s.Line(0.9, 0.2, 0.9, 0.38);
            break;
        case 0x0C:
            s.Ellipse(0.2, 0.2, 0.8, 0.55, false);
            s.Line(0.5, 0.55, 0.5, 0.85);
            s.Line(0.25, 0.7, 0.75, 0.7);
            break;
        case 0x0D:
            s.Ellipse(0.1, 0.65, 0.55, 0.82, true);
            s.Line(0.52, 0.2, 0.52, 0.72);
            s.Line(0.52, 0.2, 0.9, 0.38);
            break;
        case 0x0E:
            s.Ellipse(0.0, 0.67, 0.42, 0.82, true);
            s.Ellipse(0.55, 0.6, 0.97, 0.75, true);
            s.Line(0.4, 0.25, 0.4, 0.74);
            s.Line(0.95, 0.2, 0.95, 0.67);
            s.Line(0.4, 0.25, 0.95, 0.2);
            break;
        case 0x0F:
            s.Ellipse(0.25, 0.37, 0.75, 0.63, false);
            s.Line(0.5, 0.18, 0.5, 0.3);
            s.Line(0.5, 0.7, 0.5, 0.82);
            s.Line(0.0, 0.5, 0.15, 0.5);
            s.Line(0.85, 0.5, 1.0, 0.5);
            break;
        case 0x10: s.Triangle(0.1, 0.25, 0.1, 0.75, 0.9, 0.5); break;
        case 0x11: s.Triangle(0.9, 0.25, 0.9, 0.75, 0.1, 0.5); break;
        case 0x12: DrawArrow(s, true, true); break;
        case 0x13:
            s.Fill(0.15, 0.2, 0.35, 0.6);
            s.Fill(0.65, 0.2, 0.85, 0.6);
            s.Fill(0.15, 0.7, 0.35, 0.78);
            s.Fill(0.65, 0.7, 0.85, 0.78);
            break;
        case 0x14:
            s.Ellipse(0.1, 0.2, 0.6, 0.5, true);
            s.Fill(0.5, 0.2, 0.6, 0.8);
            s.Fill(0.75, 0.2, 0.85, 0.8);
            s.Line(0.5, 0.2, 0.85, 0.2);
            break;
        case 0x15:
            s.Ellipse(0.2, 0.2, 0.8, 0.52, false);
            s.Ellipse(0.2, 0.48, 0.8, 0.8, false);
            break;
        case 0x16: s.Fill(0.05, 0.55, 0.95, 0.75); break;
        case 0x17:
            DrawArrow(s, true, true);
            s.Line(0.1, 0.9, 0.9, 0.9);
            break;
        case 0x18: DrawArrow(s, true, false); break;
        case 0x19: DrawArrow(s, false, true); break;
        case 0x1A: DrawSideArrow(s, false, true); break;
        case 0x1B: DrawSideArrow(s, true, false); break;
        case 0x1C:
            s.Line(0.2, 0.4, 0.2, 0.7);
            s.Line(0.2, 0.7, 0.8, 0.7);
            break;
        case 0x1D: DrawSideArrow(s, true, true); break;
        case 0x1E: s.Triangle(0.5, 0.25, 0.05, 0.75, 0.95, 0.75); break;
        case 0x1F: s.Triangle(0.05, 0.25, 0.95, 0.25, 0.5, 0.75); break;
        case kHouse:
            s.Line(0.5, 0.3, 0.1, 0.55);
            s.Line(0.5, 0.3, 0.9, 0.55);
            s.Line(0.1, 0.55, 0.1, 0.8);
            s.Line(0.9, 0.55, 0.9, 0.8);
            s.Line(0.1, 0.8, 0.9, 0.8);
            break;
        default: break;
    }
}

ConsolePainter::ConsolePainter() {
    const Font& font = Font::Get({.family = "Liberation Mono", .pixel_size = kFontPixels, .fixed_pitch = true});
    cell_ = {std::max(font.Measure(u"M").width, 1), std::max(font.LineHeight(), 1)};
    const std::u16string characters = AllCharacters();
    const std::vector<uint8_t> lacking = Render(font, cell_, kNoCharacter);
    const auto is_blank = [](const std::vector<uint8_t>& coverage) {
        return std::ranges::all_of(coverage, [](uint8_t weight) { return weight == 0; });
    };
    for (size_t byte = 0; byte < characters.size(); ++byte) {
        std::vector<uint8_t> coverage = Render(font, cell_, characters[byte]);
        if (IsControl(static_cast<unsigned char>(byte)) && (coverage == lacking || is_blank(coverage))) {
            Canvas cell = Canvas::Create(cell_).value_or(Canvas());
            DrawOwnGlyph(cell, static_cast<unsigned char>(byte));
            coverage = ReadCoverage(cell);
        }
        coverage_.insert(coverage_.end(), coverage.begin(), coverage.end());
    }
}

const uint8_t* ConsolePainter::CoverageOf(char character) const {
    const size_t area = static_cast<size_t>(cell_.width) * cell_.height;
    return coverage_.data() + static_cast<unsigned char>(character) * area;
}

void ConsolePainter::Paint(Canvas& canvas, const ConsoleBuffer& buffer, Point origin) const {
    const Painter painter(canvas);
    const Size shown{canvas.Width() / cell_.width, canvas.Height() / cell_.height};
    const Rect cells = Rect::At(origin, shown).Intersection(buffer.cells.Bounds());
    for (int y = cells.top; y < cells.bottom; ++y) {
        for (int x = cells.left; x < cells.right; ++x) {
            const ConsoleCell cell = buffer.cells.At({x, y});
            Rect box = Rect::At({(x - origin.x) * cell_.width, (y - origin.y) * cell_.height}, cell_);
            painter.Fill(box, BackColor(cell));
            painter.Stencil(box, CoverageOf(cell.character), TextColor(cell));
            if (buffer.Cursor() == Point{x, y}) {
                box.top = box.bottom - kCursorHeight;
                painter.Fill(box, TextColor(cell));
            }
        }
    }
}

}  // namespace platform
