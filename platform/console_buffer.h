// A console's screen in memory: a grid of coloured character cells with a cursor. Needs no display.
//
// Positions and rectangles count cells. Whatever lies outside the grid is left out, and the counts say so.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// The text colour in the low four bits and the background in the high four: 1 blue, 2 green, 4 red, 8 bright.
using ConsoleColors = uint8_t;

inline constexpr ConsoleColors kGrayOnBlack = 0x07;

struct ConsoleCell {
    char character = ' ';
    ConsoleColors colors = kGrayOnBlack;

    bool operator==(const ConsoleCell&) const = default;
};

// A rectangular block of cells.
class CellGrid {
public:
    // Enough for any screen, and a bound on what two 16-bit numbers can ask for.
    static constexpr int64_t kMaxCells = 1 << 24;

    static bool IsPossible(Size size) {
        return size.width >= 0 && size.height >= 0 && int64_t{size.width} * size.height <= kMaxCells;
    }

    CellGrid() = default;
    // The size must be possible.
    explicit CellGrid(Size size, ConsoleCell fill = {});

    Size Extent() const { return size_; }
    Rect Bounds() const { return Rect::At({}, size_); }

    // The position must be inside.
    ConsoleCell& At(Point p) { return cells_[p.y * size_.width + p.x]; }
    const ConsoleCell& At(Point p) const { return cells_[p.y * size_.width + p.x]; }

    // Answers the number of cells filled.
    int Fill(const Rect& area, ConsoleCell cell);
    // Copies another grid, whose top-left corner goes to `corner`.
    void Paste(const CellGrid& source, Point corner) { Paste(source, corner, Bounds()); }
    // Moves the cells of `source` to `corner` and fills the place they leave. Only cells inside `clip` change.
    void Scroll(const Rect& source, Point corner, const Rect& clip, ConsoleCell fill);
    // Drops the first row and adds one at the end.
    void ScrollUp(ConsoleCell fill);

    bool operator==(const CellGrid&) const = default;

private:
    void Paste(const CellGrid& source, Point corner, const Rect& clip);

    Size size_;
    std::vector<ConsoleCell> cells_;
};

class ConsoleBuffer {
public:
    // At least one cell.
    explicit ConsoleBuffer(Size size) : cells(size) {}

    // Keeps the cells that still fit. Ignores a size that is empty or not possible.
    void Resize(Size size);

    Point Cursor() const { return cursor_; }
    // Ignores a position outside the grid.
    void MoveCursor(Point position);

    // Writes at the cursor, in the current colours. Wraps at the right edge and scrolls at the bottom; line feed,
    // carriage return, backspace and tab move the cursor.
    void Write(std::string_view text);
    // Changes characters only, running on from row to row, and answers how many.
    int WriteAt(Point position, std::string_view text);

    ConsoleCell Blank() const { return {' ', colors}; }

    CellGrid cells;
    ConsoleColors colors = kGrayOnBlack;

private:
    void Put(char character);
    void NewLine();

    Point cursor_;
};

}  // namespace platform
