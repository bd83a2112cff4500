// Draws a part of a console buffer, and knows the size of its cells.
//
// Every character's glyph is rendered once, when the painter is made, so that painting touches no font and may run on
// any thread, one painter on one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console_buffer.h"
#include "platform/font.h"

namespace platform {

class ConsolePainter {
public:
    ConsolePainter();

    Size CellSize() const { return cell_; }
    // Draws as much of the buffer as fits on the canvas, from the cell `origin` on.
    void Paint(Canvas& canvas, const ConsoleBuffer& buffer, Point origin) const;

private:
    const uint8_t* CoverageOf(char character) const;

    Size cell_;
    std::vector<uint8_t> coverage_;  // a cell's worth for each character, in the order of their bytes
};

// Draws the glyph of a control byte (1 to 31, or 127) in white on a black canvas of one cell, for a font that lacks
// the character that the code page shows there. Other bytes draw nothing.
void DrawOwnGlyph(Canvas& cell, unsigned char byte);

}  // namespace platform
