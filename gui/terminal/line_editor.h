// The line that is being typed into a terminal, and the history of the lines before it. It shows nothing itself.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace ZTools {

class LineEditor {
public:
    const std::string& Line() const { return line_; }
    size_t Position() const { return position_; }  // the insertion point, 0 to the line's length

    void Insert(std::string_view text);
    void Backspace();
    void Delete();
    void DeleteToStart();  // also stops browsing the history
    void Clear();

    void MoveLeft();
    void MoveRight();
    void MoveToStart() { position_ = 0; }
    void MoveToEnd() { position_ = line_.size(); }

    // The first step into the history puts the unfinished line there, so that RecallNewer can come back to it.
    void RecallOlder();
    void RecallNewer();

    // Gives the line out, remembers it, and starts an empty one.
    std::string Accept();

private:
    static constexpr int kNotBrowsing = -1;

    bool Remember();
    void Recall(int index);

    std::string line_;
    size_t position_ = 0;
    std::deque<std::string> history_;  // the most recent first, each line once
    int history_index_ = kNotBrowsing;
};

}  // namespace ZTools
