// One installed font at one size, with its glyphs rendered as they are first asked for.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/font.h"

struct FT_FaceRec_;

namespace platform {

struct Glyph {
    int advance = 0;
    Rect box{};  // relative to the top-left corner of the character's cell
    std::vector<uint8_t> coverage{};
};

class FontFace {
public:
    explicit FontFace(const FontRequest& request);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int LineHeight() const { return line_height_; }
    const Glyph& GlyphOf(char32_t character);

private:
    Glyph Render(char32_t character) const;

    FT_FaceRec_* face_ = nullptr;
    int ascent_ = 0;
    int line_height_ = 0;
    int cell_width_ = 0;  // 0 unless every character is to have the same width
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace platform
