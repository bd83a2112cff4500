#include "gui/terminal/screen.h"

#include <algorithm>
#include <utility>

namespace ZTools {
namespace {

int Modulo(int value, int count) { return (value % count + count) % count; }

uint8_t ToByte(int channel) { return static_cast<uint8_t>(std::max(channel, 0)); }

}  // namespace

CellColor::CellColor(const ZColor& color)
    : red(ToByte(color.Red())), green(ToByte(color.Green())), blue(ToByte(color.Blue())) {}

void TerminalScreen::Reset(int columns, int page_rows, int buffer_rows) {
    columns_ = std::max(columns, 1);
    rows_.assign(std::max(buffer_rows, 1), Row(columns_, Blank()));
    page_rows_ = std::clamp(page_rows, 1, BufferRows());
    top_ = 0;
    cursor_ = {};
    saved_cursors_ = {};
    selection_ = {};
    changes_ = {0, BufferRows()};
}

void TerminalScreen::PutChar(unsigned char byte) {
    if (byte == '\t') {
        AdvanceTo(NextTabStop());
    } else if (byte == '\n' || byte == '\r') {
        cursor_.column = 0;
        MoveRows(1);
    } else if (byte >= ' ') {
        SetCell(cursor_, {byte, color_});
        MoveColumns(1);
    }
}

void TerminalScreen::SetCell(CellPosition position, TerminalCell cell) {
    rows_[position.row][position.column] = cell;
    MarkRowsChanged(position.row, position.row + 1);
}

void TerminalScreen::Clear() { RemoveRows(0, BufferRows()); }

void TerminalScreen::DeleteChar() {
    Row& row = rows_[cursor_.row];
    row.erase(row.begin() + cursor_.column);
    row.push_back(Blank());
    MarkRowsChanged(cursor_.row, cursor_.row + 1);
}

void TerminalScreen::DeleteLine() { RemoveRows(cursor_.row, 1); }

void TerminalScreen::EraseChar() { SetCell(cursor_, Blank()); }

void TerminalScreen::EraseLine() { BlankRow(cursor_.row); }

void TerminalScreen::InsertChar() {
    Row& row = rows_[cursor_.row];
    row.pop_back();
    row.insert(row.begin() + cursor_.column, Blank());
    MarkRowsChanged(cursor_.row, cursor_.row + 1);
}

void TerminalScreen::InsertLine() {
    ClearSelection();
    std::rotate(rows_.begin() + cursor_.row, rows_.end() - 1, rows_.end());
    BlankRow(cursor_.row);
    MarkRowsChanged(cursor_.row, BufferRows());
}

void TerminalScreen::ScrollUp(int count) {
    if (count > 0) RemoveRows(0, std::min(count, BufferRows()));
}

void TerminalScreen::BlankRow(int row) {
    std::fill(rows_[row].begin(), rows_[row].end(), Blank());
    MarkRowsChanged(row, row + 1);
}

void TerminalScreen::RemoveRows(int first, int count) {
    ClearSelection();
    std::rotate(rows_.begin() + first, rows_.begin() + first + count, rows_.end());
    for (int row = BufferRows() - count; row < BufferRows(); ++row) BlankRow(row);
    MarkRowsChanged(first, BufferRows());
}

void TerminalScreen::SetCursor(CellPosition position) {
    cursor_ = {Modulo(position.column, columns_), Modulo(position.row, BufferRows())};
}

void TerminalScreen::MoveColumns(int count) {
    const int column = cursor_.column + count;
    if (column < 0) {
        cursor_.column = columns_ - 1;
        MoveRows(-1);
    } else if (column >= columns_ && scroll_mode_) {
        cursor_.column = 0;
        MoveRows(1);
    } else {
        cursor_.column = std::min(column, columns_ - 1);
    }
}

void TerminalScreen::MoveRows(int count) {
    const int row = cursor_.row + count;
    cursor_.row = std::clamp(row, 0, BufferRows() - 1);
    if (row >= BufferRows() && scroll_mode_) {
        SaveCursor(0);  // the protocol gives slot 0 to scrolling
        ScrollUp(1);
    }
}

void TerminalScreen::AdvanceTo(int column) { cursor_.column = std::clamp(column, cursor_.column, columns_ - 1); }

int TerminalScreen::NextTabStop() const { return std::min((cursor_.column / kTabWidth + 1) * kTabWidth, columns_ - 1); }

void TerminalScreen::SaveCursor(int slot) { saved_cursors_[Modulo(slot, kCursorSlots)] = cursor_; }

void TerminalScreen::RestoreCursor(int slot) { cursor_ = saved_cursors_[Modulo(slot, kCursorSlots)]; }

void TerminalScreen::SetTop(int row) {
    row = std::clamp(row, 0, BufferRows() - page_rows_);
    if (row == top_) return;
    top_ = row;
    ClearSelection();
    MarkRowsChanged(0, BufferRows());
}

void TerminalScreen::ScrollPageDown(int count) {
    const int cursor_page = cursor_.row - page_rows_ + 1;
    if (top_ < cursor_page) SetTop(std::min(top_ + count, cursor_page));
}

void TerminalScreen::FollowCursor() { SetTop(std::clamp(top_, cursor_.row - page_rows_ + 1, cursor_.row)); }

void TerminalScreen::Select(const CellBlock& block) {
    MarkRowsChanged(selection_.top, selection_.bottom);
    selection_ = {std::max(block.left, 0), std::max(block.top, 0), std::min(block.right, columns_),
                  std::min(block.bottom, BufferRows())};
    if (selection_.IsEmpty()) selection_ = {};
    MarkRowsChanged(selection_.top, selection_.bottom);
}

std::string TerminalScreen::SelectedText() const {
    std::string text;
    for (int row = selection_.top; row < selection_.bottom; ++row) {
        for (int column = selection_.left; column < selection_.right; ++column) {
            text += static_cast<char>(rows_[row][column].character);
        }
        text += '\n';
    }
    constexpr const char* kBlanks = " \n";  // no other control character gets into a cell
    text.erase(text.find_last_not_of(kBlanks) + 1);
    text.erase(0, text.find_first_not_of(kBlanks));
    return text;
}

RowRange TerminalScreen::TakeChanges() { return std::exchange(changes_, {}); }

void TerminalScreen::MarkRowsChanged(int first, int end) {
    if (first >= end) return;
    if (changes_.IsEmpty()) changes_ = {first, end};
    changes_ = {std::min(changes_.first, first), std::max(changes_.end, end)};
}

}  // namespace ZTools
