// Shows the line that is being typed on a terminal's screen.
//
// The line lies over the screen from where the cursor stood, and can be lifted off again without a trace. It is laid
// anew after every change, so the screen cannot drift from the line, and output can be written underneath it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "gui/terminal/screen.h"

namespace ZTools {

class LineEcho {
public:
    explicit LineEcho(TerminalScreen& screen) : screen_(screen) {}

    // Lays the line, in place of the one shown, and puts the cursor before its character `position`. The line wraps,
    // and the screen scrolls to make room; of a line too long for the buffer the part around the cursor is shown.
    // Control characters show as blanks.
    void Show(std::string_view line, size_t position);

    // Takes the line off the screen; the cursor returns to where the line began.
    void Lift();

    // Leaves the line on the screen as ordinary text.
    void Commit();

private:
    struct CoveredCell {
        CellPosition position;
        TerminalCell cell;
    };

    void Uncover();
    void MakeRoom(int last_row, int cursor_row);
    void Cover(size_t offset, TerminalCell cell);
    CellPosition PositionOf(size_t offset) const;

    TerminalScreen& screen_;
    std::optional<CellPosition> start_;  // its row is negative when the line's start has scrolled out of the buffer
    std::vector<CoveredCell> covered_;
};

}  // namespace ZTools
