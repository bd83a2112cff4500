// The cells of a terminal, with the cursor, the visible page and the selection. It knows nothing of pixels.
// No operation can take the cursor, the page or the selection outside the buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/color.h"

namespace ZTools {

// A colour in the few bytes that a cell can afford.
struct CellColor {
    CellColor() = default;
    CellColor(const ZColor& color);

    ZColor ToColor() const { return {red, green, blue}; }
    bool operator==(const CellColor&) const = default;

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

struct TerminalCell {
    unsigned char character = ' ';  // code page 1252
    CellColor color;

    bool IsBlank() const { return character == ' '; }
    bool operator==(const TerminalCell&) const = default;
};

struct CellPosition {
    int column = 0;
    int row = 0;

    bool operator==(const CellPosition&) const = default;
};

// A block of cells; right and bottom are exclusive.
struct CellBlock {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return left >= right || top >= bottom; }
    bool operator==(const CellBlock&) const = default;
};

// A run of rows; the end is exclusive.
struct RowRange {
    int first = 0;
    int end = 0;

    bool IsEmpty() const { return first >= end; }
};

class TerminalScreen {
public:
    using Row = std::vector<TerminalCell>;

    static constexpr int kTabWidth = 4;
    static constexpr int kCursorSlots = 10;

    TerminalScreen() { Reset(1, 1, 1); }

    // Starts afresh with blank cells of the current colour and the cursor at home.
    void Reset(int columns, int page_rows, int buffer_rows);

    int Columns() const { return columns_; }
    int PageRows() const { return page_rows_; }
    int BufferRows() const { return static_cast<int>(rows_.size()); }
    const Row& GetRow(int row) const { return rows_[row]; }

    // Text.
    CellColor Color() const { return color_; }
    void SetColor(CellColor color) { color_ = color; }
    void SetScrollMode(bool on) { scroll_mode_ = on; }
    void PutChar(unsigned char byte);  // obeys TAB, CR and LF, and ignores the other control characters
    void SetCell(CellPosition position, TerminalCell cell);

    // Editing at the cursor, which stays where it is.
    void Clear();
    void DeleteChar();
    void DeleteLine();
    void EraseChar();
    void EraseLine();
    void InsertChar();
    void InsertLine();
    void ScrollUp(int count);  // drops rows at the top of the buffer; blank ones enter at the bottom

    // The cursor.
    CellPosition Cursor() const { return cursor_; }
    void SetCursor(CellPosition position);  // each coordinate modulo the buffer's size
    void MoveColumns(int count);
    void MoveRows(int count);
    void AdvanceTo(int column);  // never to the left, nor past the last column
    int NextTabStop() const;
    void SaveCursor(int slot);
    void RestoreCursor(int slot);

    // The visible page.
    int Top() const { return top_; }
    void SetTop(int row);
    void ScrollPageDown(int count);  // not beyond the page that holds the cursor
    void FollowCursor();

    // The selection.
    const CellBlock& Selection() const { return selection_; }
    void Select(const CellBlock& block);
    void ClearSelection() { Select({}); }
    std::string SelectedText() const;

    // Takes in every row whose look has changed since the last call; the cursor does not count.
    RowRange TakeChanges();

private:
    TerminalCell Blank() const { return {' ', color_}; }
    void BlankRow(int row);
    void RemoveRows(int first, int count);
    void MarkRowsChanged(int first, int end);

    std::vector<Row> rows_;
    int columns_ = 0;
    int page_rows_ = 0;
    int top_ = 0;
    CellPosition cursor_;
    std::array<CellPosition, kCursorSlots> saved_cursors_{};
    CellColor color_;
    bool scroll_mode_ = true;
    CellBlock selection_;
    RowRange changes_;
};

}  // namespace ZTools
