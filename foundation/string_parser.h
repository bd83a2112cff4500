// A read cursor over its own copy of a text: the toolkit's small tokenizer.
//
// The position stays within 0..length. Runs stop at a zero byte and are empty at the end of the text.
#pragma once

#include <string_view>

#include "foundation/string.h"

namespace ZTools {

class ZStringParser {
public:
    // ReadBlock's answer for a block that is opened but never closed.
    static constexpr int kUnterminated = -1;

    ZStringParser() = default;
    explicit ZStringParser(ZString text) { SetText(std::move(text)); }

    const ZString& GetText() const { return text_; }
    void SetText(ZString text);
    int Clear();

    int GetLength() const { return text_.GetLength(); }
    int GetPosition() const { return position_; }
    bool AtEnd() const { return position_ == GetLength(); }
    // Ignores a position outside 0..length.
    void SetPosition(int position);

    // Bytes above 127 come out negative; 0 outside the text.
    int CharAt(int index) const { return static_cast<signed char>(text_[index]); }
    int PeekChar() const { return CharAt(position_); }

    // These look at the rest of the text without moving.
    std::string_view Remainder() const { return std::string_view(text_).substr(position_); }
    int GetRemainder(ZString& out) const;
    bool StartsWith(std::string_view prefix) const { return Remainder().starts_with(prefix); }
    bool RemainderContainsOneOf(std::string_view set) const;
    bool RemainderContainsOnly(std::string_view set) const;

    // Moves by `count`, either way, as far as the text goes.
    void Skip(int count);
    // These pass the run of characters in `set`, or not in it, and answer its length.
    int SkipIncluding(std::string_view set);
    int SkipExcluding(std::string_view set);
    int ReadSpanIncluding(std::string_view set, ZString& out);
    int ReadSpanExcluding(std::string_view set, ZString& out);
    // Moves to the start of the next `pattern` and answers the distance; -1, without moving, when there is none.
    int SkipTo(std::string_view pattern);

    // Reads what stands between the next `open` and its matching `close` (the same character for quotes), moves past
    // the block and answers the content's length. Otherwise clears `out`, stays, and answers kUnterminated, or 0 when
    // no block opens at all.
    int ReadBlock(char open, char close, ZString& out);

    // Reads blanks and tabs and then the text of a C number, and answers how many characters that was.
    int ReadNumber(ZString& out, int& is_float);

private:
    int Advance(int count);
    int ReadRun(int count, ZString& out);

    ZString text_;
    int position_ = 0;
};

}  // namespace ZTools
