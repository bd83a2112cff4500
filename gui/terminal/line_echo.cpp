#include "gui/terminal/line_echo.h"

#include <algorithm>

namespace ZTools {
namespace {

unsigned char Printable(char character) {
    constexpr unsigned char kDelete = 127;
    const auto byte = static_cast<unsigned char>(character);
    return byte < ' ' || byte == kDelete ? ' ' : byte;
}

}  // namespace

void LineEcho::Show(std::string_view line, size_t position) {
    if (line.empty()) return Lift();
    Uncover();
    if (!start_) start_ = screen_.Cursor();
    MakeRoom(PositionOf(line.size()).row - start_->row, PositionOf(position).row - start_->row);

    // Text that stood at the cursor is pushed to the right, as far as the end of the line's last row.
    const TerminalScreen::Row pushed = start_->row >= 0 ? screen_.GetRow(start_->row) : TerminalScreen::Row();
    const size_t room = screen_.Columns() - PositionOf(line.size()).column;
    for (size_t i = 0; i < room && start_->column + i < pushed.size(); ++i) {
        Cover(line.size() + i, pushed[start_->column + i]);
    }

    // No character that is further from the cursor than the buffer is large can be in it.
    const size_t reach = static_cast<size_t>(screen_.Columns()) * screen_.BufferRows();
    const size_t end = std::min(line.size(), position + reach);
    for (size_t i = position - std::min(position, reach); i < end; ++i) Cover(i, {Printable(line[i]), screen_.Color()});
    screen_.SetCursor(PositionOf(position));
}

void LineEcho::Lift() {
    if (!start_) return;
    Uncover();
    screen_.SetCursor({start_->column, std::max(start_->row, 0)});
    start_.reset();
}

void LineEcho::Commit() {
    start_.reset();
    covered_.clear();
}

void LineEcho::Uncover() {
    for (const CoveredCell& covered : covered_) screen_.SetCell(covered.position, covered.cell);
    covered_.clear();
}

// Moves the line's start so that as much of the line as fits is in the buffer, and the cursor in any case. Both rows
// are counted from the line's first.
void LineEcho::MakeRoom(int last_row, int cursor_row) {
    const int bottom = screen_.BufferRows() - 1;
    const int spare_rows = bottom - last_row;
    int row = std::clamp(start_->row, std::min(spare_rows, 0), std::max(spare_rows, 0));
    row = std::clamp(row, -cursor_row, bottom - cursor_row);
    screen_.ScrollUp(start_->row - row);
    start_->row = row;
}

void LineEcho::Cover(size_t offset, TerminalCell cell) {
    const CellPosition position = PositionOf(offset);
    if (position.row < 0 || position.row >= screen_.BufferRows()) return;
    covered_.push_back({position, screen_.GetRow(position.row)[position.column]});
    screen_.SetCell(position, cell);
}

CellPosition LineEcho::PositionOf(size_t offset) const {
    const size_t columns = screen_.Columns();
    const size_t index = start_->column + offset;
    return {static_cast<int>(index % columns), start_->row + static_cast<int>(index / columns)};
}

}  // namespace ZTools
