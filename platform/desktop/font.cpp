/*
 * Measures text, breaks it into lines and draws it, with all widths built from the advances of
 * FontFace's glyphs. Each routine takes characters off the front of a UTF-16 view one at a time
 * and adds up their advances. DrawInBox narrows the clip, splits the text with BreakLines, aligns
 * each line by its measured width and hands it to Draw. Lines are views into the caller's text, so
 * that text must outlive them.
 */
#include "platform/font.h"

#include "platform/desktop/font_face.h"
#include "platform/desktop/text.h"

namespace platform {
namespace {

// The length of the first line of a paragraph that is not empty; at least one character.
size_t FirstLineLength(FontFace& face, std::u16string_view paragraph, int width) {
    // 0 stands for "no blank yet", so a blank at the very start never becomes the break.
    size_t last_blank = 0;
    int64_t used = 0;
    for (std::u16string_view rest = paragraph; !rest.empty();) {
        const size_t position = paragraph.size() - rest.size();
        const char32_t character = TakeCharacter(rest);
        if (character == U' ') last_blank = position;
        used += face.GlyphOf(character).advance;
        // The blank is noted before this test, so a blank that overflows is itself the break. With
        // advances of 10 and a width of 50, "hello world" overflows at the blank at 5, and the
        // line is "hello". Without a blank the word is cut. Position 0 never breaks, or
        // WrapParagraph would not advance.
        if (used > width && position > 0) return last_blank > 0 ? last_blank : position;
    }
    return paragraph.size();
}

void WrapParagraph(FontFace& face, std::u16string_view paragraph, int width, std::vector<std::u16string_view>& lines) {
    // The body runs at least once, so that an empty paragraph still gives one empty line.
    do {
        lines.push_back(paragraph.substr(0, FirstLineLength(face, paragraph, width)));
        paragraph.remove_prefix(lines.back().size());
        while (paragraph.starts_with(u' ')) paragraph.remove_prefix(1);
    } while (!paragraph.empty());
}

// Where something of this size starts between two edges.
int Align(int low, int high, int size, bool centred, bool at_end) {
    // Between 10 and 110 a size of 40 leaves 60: centred it starts at 40, at the end at 70. A size
    // too large makes the room negative, and a centred item then sticks out on both sides.
    const int64_t room = int64_t{high} - low - size;
    return Saturate(low + (centred ? room / 2 : at_end ? room : 0));
}

}  // namespace

const Font& Font::Get(const FontRequest& request) {
    // The list holds pointers, so the references handed out stay good when it grows. Fonts stay
    // until the program ends.
    static std::vector<std::pair<FontRequest, std::unique_ptr<Font>>> fonts;
    for (const auto& [known, font] : fonts) {
        if (known == request) return *font;
    }
    return *fonts.emplace_back(request, std::make_unique<Font>(request)).second;
}

Font::Font(const FontRequest& request) : face_(std::make_unique<FontFace>(request)) {}

Font::~Font() = default;

int Font::LineHeight() const { return face_->LineHeight(); }

Size Font::Measure(std::u16string_view text) const {
    int64_t width = 0;
    while (!text.empty()) width += face_->GlyphOf(TakeCharacter(text)).advance;
    return {Saturate(width), LineHeight()};
}

std::vector<std::u16string_view> Font::BreakLines(std::u16string_view text, std::optional<int> width) const {
    std::vector<std::u16string_view> lines;
    while (!text.empty()) {
        const std::u16string_view paragraph = text.substr(0, text.find_first_of(u"\r\n"));
        if (width) {
            WrapParagraph(*face_, paragraph, *width, lines);
        } else {
            lines.push_back(paragraph);
        }
        text.remove_prefix(paragraph.size());
        // "\r\n" counts as one break. A break at the very end adds no empty line, while "a\n\nb"
        // gives three lines.
        if (text.starts_with(u'\r')) text.remove_prefix(1);
        if (text.starts_with(u'\n')) text.remove_prefix(1);
    }
    return lines;
}

void Font::Draw(const Painter& painter, Point corner, std::u16string_view text, const TextColors& colors) const {
    // Glyphs may reach out of their cells, but not by more than a line.
    const Rect reach = painter.Clip().Inset(-LineHeight());
    if (corner.y >= reach.bottom || corner.y < reach.top - LineHeight()) return;
    if (colors.background) painter.Fill(Rect::At(corner, Measure(text)), *colors.background);
    while (!text.empty() && corner.x < reach.right) {
        const Glyph& glyph = face_->GlyphOf(TakeCharacter(text));
        if (!glyph.coverage.empty()) painter.Stencil(glyph.box.MovedBy(corner), glyph.coverage.data(), colors.text);
        corner.x += glyph.advance;
    }
}

void Font::DrawInBox(const Painter& painter, const Rect& box, std::u16string_view text, TextFormat format,
                     const TextColors& colors) const {
    Painter clipped = painter;
    // The box can only narrow the painter's own clip, never widen it.
    if (!(format & kNoClip)) clipped.SetClip(box.Intersection(painter.Clip()));

    std::vector<std::u16string_view> lines{text};
    int top = box.top;
    if (format & kSingleLine) {
        top = Align(box.top, box.bottom, LineHeight(), format & kAlignMiddle, format & kAlignBottom);
    } else {
        lines = BreakLines(text, format & kWrapWords ? std::optional(box.Width()) : std::nullopt);
    }
    for (const std::u16string_view line : lines) {
        const int left = Align(box.left, box.right, Measure(line).width, format & kAlignCenter, format & kAlignRight);
        Draw(clipped, {left, top}, line, colors);
        top = Saturate(int64_t{top} + LineHeight());
    }
}

}  // namespace platform
