#include "platform/desktop/console/console_painter.h"

#include <numeric>

#include "platform/code_page.h"

namespace platform {
namespace {

constexpr int kFontPixels = 13;
constexpr int kCursorHeight = 2;
constexpr int kBright = 8;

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
    return characters;
}

}  // namespace

ConsolePainter::ConsolePainter()
    : font_(Font::Get({.family = "Liberation Mono", .pixel_size = kFontPixels, .fixed_pitch = true})),
      cell_{std::max(font_.Measure(u"M").width, 1), std::max(font_.LineHeight(), 1)},
      glyphs_(AllCharacters()) {}

void ConsolePainter::Paint(Canvas& canvas, const ConsoleBuffer& buffer, Point origin) const {
    const Painter painter(canvas);
    const Size shown{canvas.Width() / cell_.width, canvas.Height() / cell_.height};
    const Rect cells = Rect::At(origin, shown).Intersection(buffer.cells.Bounds());
    for (int y = cells.top; y < cells.bottom; ++y) {
        for (int x = cells.left; x < cells.right; ++x) {
            const ConsoleCell cell = buffer.cells.At({x, y});
            Rect box = Rect::At({(x - origin.x) * cell_.width, (y - origin.y) * cell_.height}, cell_);
            const char16_t glyph = glyphs_[static_cast<unsigned char>(cell.character)];
            font_.Draw(painter, box.Corner(), {&glyph, 1}, {TextColor(cell), BackColor(cell)});
            if (buffer.Cursor() == Point{x, y}) {
                box.top = box.bottom - kCursorHeight;
                painter.Fill(box, TextColor(cell));
            }
        }
    }
}

}  // namespace platform
