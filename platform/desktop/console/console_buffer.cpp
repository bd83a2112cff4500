#include "platform/console_buffer.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kTabWidth = 8;

}  // namespace

CellGrid::CellGrid(Size size, ConsoleCell fill) : size_(size), cells_(size.width * size.height, fill) {}

int CellGrid::Fill(const Rect& area, ConsoleCell cell) {
    const Rect inside = area.Intersection(Bounds());
    for (int y = inside.top; y < inside.bottom; ++y) std::fill_n(&At({inside.left, y}), inside.Width(), cell);
    return inside.Width() * inside.Height();
}

void CellGrid::Paste(const CellGrid& source, Point corner, const Rect& clip) {
    const Rect inside = Rect::At(corner, source.size_).Intersection(clip).Intersection(Bounds());
    for (Point row = inside.Corner(); row.y < inside.bottom; ++row.y) {
        std::copy_n(&source.At(row - corner), inside.Width(), &At(row));
    }
}

void CellGrid::Scroll(const Rect& source, Point corner, const Rect& clip, ConsoleCell fill) {
    const Rect inside = source.Intersection(Bounds());
    CellGrid moved(inside.Extent());
    moved.Paste(*this, Point{} - inside.Corner());
    Fill(inside.Intersection(clip), fill);
    Paste(moved, corner + (inside.Corner() - source.Corner()), clip);
}

void CellGrid::ScrollUp(ConsoleCell fill) {
    std::fill(std::shift_left(cells_.begin(), cells_.end(), size_.width), cells_.end(), fill);
}

void ConsoleBuffer::Resize(Size size) {
    if (size.width < 1 || size.height < 1 || !CellGrid::IsPossible(size)) return;
    CellGrid resized(size, Blank());
    resized.Paste(cells, {});
    cells = std::move(resized);
    cursor_ = {std::min(cursor_.x, size.width - 1), std::min(cursor_.y, size.height - 1)};
}

void ConsoleBuffer::MoveCursor(Point position) {
    if (cells.Bounds().Contains(position)) cursor_ = position;
}

void ConsoleBuffer::Write(std::string_view text) {
    for (const char character : text) {
        switch (character) {
            case '\a': break;
            case '\b': cursor_.x = std::max(cursor_.x - 1, 0); break;
            case '\n': NewLine(); break;
            case '\r': cursor_.x = 0; break;
            case '\t': do { Put(' ');
                } while (cursor_.x % kTabWidth != 0);
                break;
            default: Put(character);
        }
    }
}

int ConsoleBuffer::WriteAt(Point position, std::string_view text) {
    int count = 0;
    for (; count < std::ssize(text) && cells.Bounds().Contains(position); ++count) {
        cells.At(position).character = text[count];
        if (++position.x == cells.Extent().width) position = {0, position.y + 1};
    }
    return count;
}

void ConsoleBuffer::Put(char character) {
    cells.At(cursor_) = {character, colors};
    if (++cursor_.x == cells.Extent().width) NewLine();
}

void ConsoleBuffer::NewLine() {
    cursor_.x = 0;
    if (cursor_.y + 1 < cells.Extent().height) {
        ++cursor_.y;
    } else {
        cells.ScrollUp(Blank());
    }
}

}  // namespace platform
