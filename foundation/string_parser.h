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
    ZStringParser(const ZStringParser&) = default;
    ZStringParser& operator=(const ZStringParser&) = default;

    // Virtual, in the fixed order in which a derived class finds them.
    virtual ~ZStringParser() = default;
    virtual bool AtEnd() const { return position_ == GetLength(); }
    virtual int GetLength() const { return text_.GetLength(); }
    virtual int GetPosition() const { return position_; }
    // Ignores a position outside 0..length.
    virtual void SetPosition(int position);
    // Bytes above 127 come out negative; 0 outside the text.
    virtual int PeekChar() const { return CharAt(position_); }
    virtual int CharAt(int index) const { return static_cast<signed char>(text_[index]); }
    virtual const ZString& GetText() const { return text_; }
    virtual void SetText(ZString text);
    // The rest of the text, without moving.
    virtual int GetRemainder(ZString& out) const;
    // These pass the run of characters in `set`, or not in it, and answer its length.
    virtual int ReadSpanIncluding(std::string_view set, ZString& out);
    virtual int ReadSpanExcluding(std::string_view set, ZString& out);
    // Reads what stands between the next `open` and its matching `close` (the same character for quotes), moves past
    // the block and answers the content's length. Otherwise clears `out`, stays, and answers kUnterminated, or 0 when
    // no block opens at all.
    virtual int ReadBlock(char open, char close, ZString& out);
    // Reads blanks and tabs and then the text of a C number, and answers how many characters that was.
    virtual int ReadNumber(ZString& out, int& is_float);
    virtual int SkipIncluding(std::string_view set);
    virtual int SkipExcluding(std::string_view set);
    // Moves by `count`, either way, as far as the text goes.
    virtual void Skip(int count);
    // Moves to the start of the next `pattern` and answers the distance; -1, without moving, when there is none.
    virtual int SkipTo(std::string_view pattern);
    // These look at the rest of the text.
    virtual bool StartsWith(std::string_view prefix) const { return Remainder().starts_with(prefix); }
    virtual bool RemainderContainsOneOf(std::string_view set) const;
    virtual bool RemainderContainsOnly(std::string_view set) const;
    virtual int Clear();

    std::string_view Remainder() const { return std::string_view(text_).substr(position_); }

private:
    int Advance(int count);
    int ReadRun(int count, ZString& out);

    ZString text_;
    int position_ = 0;
};

}  // namespace ZTools
