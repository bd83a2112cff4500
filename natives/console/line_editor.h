// Edits a text in place, inside a rectangle of a console buffer.
#pragma once

#include <vector>

#include "natives/console/values.h"
#include "platform/console.h"

namespace natives {

class ConsoleLineEditor {
public:
    static bool IsUsable(const ReadStringOptions& options);

    // Shows the options' text, with the cursor behind it. The options must be usable.
    ConsoleLineEditor(platform::ConsoleBuffer& buffer, ReadStringOptions& options);
    ConsoleLineEditor(const ConsoleLineEditor&) = delete;
    ConsoleLineEditor& operator=(const ConsoleLineEditor&) = delete;
    // Notes the text's length, and puts the buffer's cursor back.
    ~ConsoleLineEditor();

    // False when the record has ended the editing; the options then name the key.
    bool Handle(const platform::InputRecord& record);

private:
    bool EndsEditing(platform::Key key) const;
    bool Accepts(char character) const;
    void Edit(const platform::KeyRecord& press);
    void Insert(char character);
    void MoveNear(platform::Point target);
    void LayOut();
    void Show();

    int LastIndex() const { return static_cast<int>(layout_.size()) - 1; }

    platform::ConsoleBuffer& buffer_;
    ReadStringOptions& options_;
    const platform::Rect rect_;
    const platform::Point previous_cursor_;
    std::vector<platform::Point> layout_;  // the cell of each character that fits, then the one behind the text
    int cursor_;
    platform::Key pressed_end_key_ = platform::Key::kNone;
};

}  // namespace natives
