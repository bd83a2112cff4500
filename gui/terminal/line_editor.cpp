#include "gui/terminal/line_editor.h"

#include <algorithm>
#include <utility>

namespace ZTools {

void LineEditor::Insert(std::string_view text) {
    line_.insert(position_, text);
    position_ += text.size();
}

void LineEditor::Backspace() {
    if (position_ > 0) line_.erase(--position_, 1);
}

void LineEditor::Delete() { line_.erase(position_, 1); }

void LineEditor::DeleteToStart() {
    line_.erase(0, std::exchange(position_, 0));
    history_index_ = kNotBrowsing;
}

void LineEditor::Clear() {
    line_.clear();
    position_ = 0;
}

void LineEditor::MoveLeft() {
    if (position_ > 0) --position_;
}

void LineEditor::MoveRight() {
    if (position_ < line_.size()) ++position_;
}

void LineEditor::RecallOlder() {
    if (history_index_ == kNotBrowsing && Remember()) history_index_ = 0;
    if (!history_.empty()) Recall(std::min(history_index_ + 1, static_cast<int>(history_.size()) - 1));
}

void LineEditor::RecallNewer() {
    if (history_index_ > 0) Recall(history_index_ - 1);
}

std::string LineEditor::Accept() {
    Remember();
    history_index_ = kNotBrowsing;
    position_ = 0;
    return std::exchange(line_, {});
}

// Puts the line at the front of the history, and answers whether it is new there.
bool LineEditor::Remember() {
    if (line_.empty()) return false;
    const bool is_new = std::erase(history_, line_) == 0;
    history_.push_front(line_);
    return is_new;
}

void LineEditor::Recall(int index) {
    history_index_ = index;
    line_ = history_[index];
    MoveToEnd();
}

}  // namespace ZTools
