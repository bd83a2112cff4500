// Draws a part of a console buffer, and knows the size of its cells.
#pragma once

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
    const Font& font_;
    Size cell_;
    std::u16string glyphs_;  // by character
};

}  // namespace platform
