// Measuring and drawing text in the fonts installed on the system. Needs no display.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"

namespace platform {

struct FontRequest {
    std::string family{};  // the nearest installed face is taken
    int pixel_size = 0;    // the height of the em square
    int weight = 400;      // 700 is bold
    bool fixed_pitch = false;

    bool operator==(const FontRequest&) const = default;
};

struct TextColors {
    Pixel text = 0;
    std::optional<Pixel> background{};  // filled behind each line of text
};

// How DrawInBox places a text: any combination of the bits below. With none it stands at the top left, breaks at line
// ends only and is clipped to the box.
using TextFormat = unsigned;

inline constexpr TextFormat kAlignCenter = 1 << 0;  // wins over kAlignRight
inline constexpr TextFormat kAlignRight = 1 << 1;
inline constexpr TextFormat kAlignMiddle = 1 << 2;  // with kSingleLine only; wins over kAlignBottom
inline constexpr TextFormat kAlignBottom = 1 << 3;  // with kSingleLine only
inline constexpr TextFormat kWrapWords = 1 << 4;
inline constexpr TextFormat kSingleLine = 1 << 5;  // no break of any kind
inline constexpr TextFormat kNoClip = 1 << 6;

// Every character advances by a whole number of pixels, and control characters show as blanks. On a system without any
// font, text has no size and draws nothing.
class Font {
public:
    // Each font is loaded once and lives until the process ends.
    static const Font& Get(const FontRequest& request);
    explicit Font(const FontRequest& request);
    ~Font();

    int LineHeight() const;
    // The size of the text as one line.
    Size Measure(std::u16string_view text) const;
    // The text's lines: it breaks at line ends and, with a width, at blanks (inside a word that is wider by itself).
    std::vector<std::u16string_view> BreakLines(std::u16string_view text, std::optional<int> width) const;

    // One line, from the top-left corner of its first character.
    void Draw(const Painter& painter, Point corner, std::u16string_view text, const TextColors& colors) const;
    void DrawInBox(const Painter& painter, const Rect& box, std::u16string_view text, TextFormat format,
                   const TextColors& colors) const;

private:
    std::unique_ptr<class FontFace> face_;
};

}  // namespace platform
