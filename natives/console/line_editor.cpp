/*
 * Runs a small text field on the console, driven by one input record at a time. The constructor
 * draws the starting text, Handle then turns keys and clicks into changes of the options' text or
 * of the cursor, and Show lays the text out again and repaints the rectangle. The cursor is an
 * index into layout_, which is rebuilt after an edit and before anything reads it again. Buffer
 * and options are held by reference, so both must outlive the editor.
 */
#include "natives/console/line_editor.h"

#include <algorithm>

namespace natives {
namespace {

using platform::Key;
using platform::Point;

// Where char is signed, bytes from 128 up are negative and fail the first test; where it is
// unsigned, the second test stops them.
bool IsPrintable(char character) { return character >= ' ' && static_cast<unsigned char>(character) <= 127; }

}  // namespace

bool ConsoleLineEditor::IsUsable(const ReadStringOptions& options) {
    const platform::Rect rect = options.rect;
    // The conversion to platform::Rect moves right and bottom one past the last cell, which is the
    // form the whole editor reckons with.
    return options.max_length >= 1 && rect.left >= 0 && rect.top >= 0 && !rect.IsEmpty();
}

ConsoleLineEditor::ConsoleLineEditor(platform::ConsoleBuffer& buffer, ReadStringOptions& options)
    : buffer_(buffer),
      options_(options),
      rect_(options.rect),
      previous_cursor_(buffer.Cursor()),
      cursor_(static_cast<int>(options.text.size())) {
    // The limit is written back to the options: a field of 10 by 2 cells lowers a max_length of
    // 16384 to 20.
    options_.max_length = std::min(options_.max_length, rect_.Width() * rect_.Height());
    Show();
}

ConsoleLineEditor::~ConsoleLineEditor() {
    options_.actual_length = static_cast<int>(options_.text.size());
    buffer_.MoveCursor(previous_cursor_);
}

bool ConsoleLineEditor::Handle(const platform::InputRecord& record) {
    if (const auto* key = std::get_if<platform::KeyRecord>(&record)) {
        if (EndsEditing(key->key)) {
            // The release of a key that was pressed for an earlier question is not an answer to this one.
            if (key->down) pressed_end_key_ = key->key;
            // Editing ends at the release, and only if the same key was the last end key pressed
            // here. Enter down is noted and Enter up ends it.
            if (key->down || key->key != pressed_end_key_) return true;
            options_.end_key = static_cast<int>(key->key);
            return false;
        }
        if (key->down) Edit(*key);
    } else if (const auto* mouse = std::get_if<platform::MouseRecord>(&record)) {
        if ((mouse->state & platform::kAnyButton) == platform::kLeftButton) MoveNear(mouse->cell);
    }
    Show();
    return true;
}

bool ConsoleLineEditor::EndsEditing(Key key) const {
    switch (key) {
        case Key::kEscape: return options_.allow_key_escape;
        case Key::kEnter: return options_.allow_key_return;
        case Key::kTab: return options_.allow_key_tab;
        case Key::kUp: return options_.allow_key_up;
        case Key::kDown: return options_.allow_key_down;
        default: return false;
    }
}

bool ConsoleLineEditor::Accepts(char character) const {
    const std::string& set = options_.allowed_char_set;
    if (options_.allow_only_digits && (character < '0' || character > '9')) return false;
    // Both filters apply together, and an empty set allows every printable character.
    return IsPrintable(character) && (set.empty() || set.find(character) != set.npos);
}

void ConsoleLineEditor::Edit(const platform::KeyRecord& press) {
    // Read before the text changes, while layout_ still matches it.
    const Point here = layout_[cursor_];
    switch (press.key) {
        case Key::kLeft: cursor_ = std::max(cursor_ - 1, 0); break;
        case Key::kRight: cursor_ = std::min(cursor_ + 1, LastIndex()); break;
        case Key::kUp: MoveNear({here.x, here.y - 1}); break;
        case Key::kDown: MoveNear({here.x, here.y + 1}); break;
        case Key::kHome: MoveNear({rect_.left, here.y}); break;
        case Key::kEnd: MoveNear({rect_.right, here.y}); break;
        // The cursor may stand behind the text, where erase is valid and removes nothing.
        case Key::kDelete: options_.text.erase(cursor_, 1); break;
        case Key::kBackspace:
            if (cursor_ > 0) options_.text.erase(--cursor_, 1);
            break;
        case Key::kEnter:
            // Reached when Enter does not end the editing. A line break needs a free row below the
            // last one in use.
            if (layout_.back().y < rect_.bottom - 1) Insert('\n');
            break;
        default:
            if (Accepts(press.character)) Insert(press.character);
    }
}

void ConsoleLineEditor::Insert(char character) {
    if (std::ssize(options_.text) >= options_.max_length) return;
    options_.text.insert(cursor_, 1, character);
    // A full text keeps the cursor on its last character: with a limit of 20, the twentieth goes
    // in at index 19 and the cursor stays there.
    if (cursor_ != options_.max_length - 1) ++cursor_;
}

void ConsoleLineEditor::MoveNear(Point target) {
    target = {std::clamp(target.x, rect_.left, rect_.right - 1), std::clamp(target.y, rect_.top, rect_.bottom - 1)};
    cursor_ = 0;
    while (cursor_ < LastIndex() && layout_[cursor_].y != target.y) ++cursor_;
    while (cursor_ < LastIndex() && layout_[cursor_].x != target.x && layout_[cursor_].y <= target.y) ++cursor_;
    // The search has run past a row shorter than the target column, so step back to that row's
    // last index. In "ab\ncd", End on the first row runs to index 3 and returns to 2, the line
    // break.
    if (cursor_ > 0 && layout_[cursor_].y > target.y) --cursor_;
}

void ConsoleLineEditor::LayOut() {
    layout_.clear();
    Point cell = rect_.Corner();
    for (const char character : options_.text) {
        layout_.push_back(cell);
        const bool breaks = character == '\n' || cell.x + 1 == rect_.right;
        // No row is left, so whatever follows gets no cell and is not drawn. The cell added after
        // the loop then repeats this one.
        if (breaks && cell.y + 1 == rect_.bottom) break;
        cell = breaks ? Point{rect_.left, cell.y + 1} : Point{cell.x + 1, cell.y};
    }
    layout_.push_back(cell);
    cursor_ = std::min(cursor_, LastIndex());
}

void ConsoleLineEditor::Show() {
    LayOut();
    buffer_.cells.Fill(rect_, {' ', options_.color.Attribute()});
    for (int i = 0; i < LastIndex(); ++i) {
        if (IsPrintable(options_.text[i])) buffer_.WriteAt(layout_[i], {&options_.text[i], 1});
    }
    buffer_.MoveCursor(layout_[cursor_]);
}

}  // namespace natives
