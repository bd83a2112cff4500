/*
 * Finds the installed font nearest to a request through Fontconfig, opens it with FreeType and
 * renders its glyphs as 8-bit coverage. The constructor opens the face and works out the metrics
 * that Render depends on; GlyphOf then renders each character once and keeps the result. When no
 * face can be opened, the metrics stay 0 and every glyph is empty, so callers need no check.
 */
#include "platform/desktop/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace platform {
namespace {

// Far beyond any screen font; it bounds the memory that a glyph can take.
constexpr int kMaxPixelSize = 1024;
// FreeType gives scaled metrics and advances in 64ths of a pixel.
constexpr int kUnitsPerPixel = 64;

using Configuration = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;
using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// Opened on first use and then shared by all faces; null when FreeType cannot start, which
// OpenFace checks.
FT_Library Rasterizer() {
    static FT_Library library = [] {
        FT_Library opened = nullptr;
        return FT_Init_FreeType(&opened) == 0 ? opened : nullptr;
    }();
    return library;
}

Configuration LoadConfiguration() {
    // Fontconfig's own routine also reads all the rules that are not in use, which takes half as long again.
    Configuration configuration(FcConfigCreate(), FcConfigDestroy);
    if (!FcConfigParseAndLoad(configuration.get(), nullptr, FcTrue) || !FcConfigBuildFonts(configuration.get())) {
        configuration.reset(FcInitLoadConfigAndFonts());
    }
    return configuration;
}

FcConfig* InstalledFonts() {
    static const Configuration fonts = LoadConfiguration();
    return fonts.get();
}

Pattern FindNearestFont(const FontRequest& request) {
    const Pattern wanted(FcPatternCreate(), FcPatternDestroy);
    const char* stand_in = request.fixed_pitch ? "Liberation Mono" : "Liberation Sans";
    const char* last_resort = request.fixed_pitch ? "monospace" : "sans-serif";
    for (const char* family : {request.family.c_str(), stand_in, last_resort}) {
        FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, FcWeightFromOpenType(request.weight));
    FcPatternAddBool(wanted.get(), FC_OUTLINE, FcTrue);
    // Both substitutions must come before the match, which expects a completed pattern.
    FcConfigSubstitute(InstalledFonts(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    return {FcFontMatch(InstalledFonts(), wanted.get(), &result), FcPatternDestroy};
}

FT_Face OpenFace(const FontRequest& request) {
    const Pattern font = FindNearestFont(request);
    FcChar8* file = nullptr;
    // The file name belongs to the pattern, so `font` has to live until the face is open.
    if (!Rasterizer() || !font || FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    int index = 0;
    FcPatternGetInteger(font.get(), FC_INDEX, 0, &index);
    FT_Face face = nullptr;
    if (FT_New_Face(Rasterizer(), reinterpret_cast<const char*>(file), index, &face) != 0) return nullptr;
    FT_Set_Pixel_Sizes(face, 0, std::clamp(request.pixel_size, 1, kMaxPixelSize));
    return face;
}

// Rounds to the nearest pixel: 800 units are 12.5 pixels and give 13. The division truncates
// towards zero, so negative values would round differently; the descender is negated before it
// gets here.
int ToPixels(FT_Pos units) { return static_cast<int>((units + kUnitsPerPixel / 2) / kUnitsPerPixel); }

bool IsControl(char32_t character) { return character < U' ' || (character >= 0x7F && character < 0xA0); }

}  // namespace

FontFace::FontFace(const FontRequest& request) : face_(OpenFace(request)) {
    if (!face_) return;
    ascent_ = ToPixels(face_->size->metrics.ascender);
    line_height_ = ascent_ + ToPixels(-face_->size->metrics.descender);
    // The cell width is still 0 here, so Render gives the M its own advance. From then on all
    // glyphs get that width.
    if (request.fixed_pitch) cell_width_ = Render(U'M').advance;
}

FontFace::~FontFace() {
    if (face_) FT_Done_Face(face_);
}

// Control characters share the blank's glyph. The reference stays good as more glyphs are added,
// because an unordered_map does not move its elements.
const Glyph& FontFace::GlyphOf(char32_t character) {
    if (IsControl(character)) character = U' ';
    const auto known = glyphs_.find(character);
    return known != glyphs_.end() ? known->second : glyphs_.emplace(character, Render(character)).first->second;
}

Glyph FontFace::Render(char32_t character) const {
    Glyph glyph{.advance = cell_width_};
    if (!face_ || FT_Load_Char(face_, character, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) return glyph;
    const FT_GlyphSlotRec& slot = *face_->glyph;
    if (cell_width_ == 0) glyph.advance = ToPixels(slot.advance.x);
    if (slot.bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;

    const Size size{static_cast<int>(slot.bitmap.width), static_cast<int>(slot.bitmap.rows)};
    // FreeType measures bitmap_top upwards from the baseline. With an ascent of 12 and a top of 9,
    // the box starts 3 pixels below the top of the cell.
    glyph.box = Rect::At({slot.bitmap_left, ascent_ - slot.bitmap_top}, size);
    for (int y = 0; y < size.height && size.width > 0; ++y) {
        // Rows are copied one by one because the pitch may be larger than the width, while the
        // coverage is packed without gaps.
        const uint8_t* row = slot.bitmap.buffer + std::ptrdiff_t{y} * slot.bitmap.pitch;
        glyph.coverage.insert(glyph.coverage.end(), row, row + size.width);
    }
    return glyph;
}

}  // namespace platform
