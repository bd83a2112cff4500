/*
 * Moves a position through a stored text and hands out the pieces it passes. The span methods
 * measure a run from the position, then Advance or ReadRun moves by that count, while the
 * remainder queries measure without moving. ReadBlock and ReadNumber find their own ends.
 */
#include "foundation/string_parser.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace ZTools {
namespace {

bool StartsHexadecimal(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    return text.starts_with("0x") || text.starts_with("0X");
}

}  // namespace

void ZStringParser::SetText(ZString text) {
    text_ = std::move(text);
    // The old position could lie beyond the end of the new text.
    position_ = 0;
}

int ZStringParser::Clear() {
    SetText({});
    return kOk;
}

void ZStringParser::SetPosition(int position) {
    if (position >= 0 && position <= GetLength()) position_ = position;
}

int ZStringParser::GetRemainder(ZString& out) const { return out.AssignSubString(text_, position_, GetLength()); }

bool ZStringParser::RemainderContainsOneOf(std::string_view set) const {
    // A run that stops short of the end has met a character of the set. At the end of the text the
    // answer is false, whereas RemainderContainsOnly answers true there.
    return position_ + text_.SpanExcluding(set, position_) != GetLength();
}

bool ZStringParser::RemainderContainsOnly(std::string_view set) const {
    return position_ + text_.SpanIncluding(set, position_) == GetLength();
}

void ZStringParser::Skip(int count) {
    // The sum is made in 64 bits, since a large count could overflow an int before the clamp.
    position_ = static_cast<int>(std::clamp<int64_t>(int64_t{position_} + count, 0, GetLength()));
}

int ZStringParser::SkipIncluding(std::string_view set) { return Advance(text_.SpanIncluding(set, position_)); }

int ZStringParser::SkipExcluding(std::string_view set) { return Advance(text_.SpanExcluding(set, position_)); }

int ZStringParser::ReadSpanIncluding(std::string_view set, ZString& out) {
    return ReadRun(text_.SpanIncluding(set, position_), out);
}

int ZStringParser::ReadSpanExcluding(std::string_view set, ZString& out) {
    return ReadRun(text_.SpanExcluding(set, position_), out);
}

int ZStringParser::SkipTo(std::string_view pattern) {
    const int found = text_.FindString(pattern, position_);
    return found < 0 ? found : Advance(found - position_);
}

int ZStringParser::ReadBlock(char open, char close, ZString& out) {
    int depth = 0;
    int content = 0;
    for (int index = position_; index < GetLength(); ++index) {
        const char ch = text_[index];
        // Tested before `open`, so that with quotes the second one closes the block instead of
        // nesting. In "(a(b)c)" the bracket at 4 meets depth 2 and lowers it; the one at 6 meets
        // depth 1, giving "a(b)c", length 5.
        if (ch == close && depth == 1) {
            position_ = index + 1;
            out.AssignSubString(text_, content, index - content);
            return index - content;
        }
        if (ch == open) {
            if (++depth == 1) content = index + 1;
        } else if (ch == close) {
            --depth;
        }
    }
    out.Clear();
    return depth > 0 ? kUnterminated : 0;
}

int ZStringParser::ReadNumber(ZString& out, int& is_float) {
    const int blanks = text_.SpanIncluding(" \t", position_);
    const char* number = text_.CStr() + position_ + blanks;
    char* end = nullptr;
    // Just the end pointer matters here; the value is dropped, so a number too large for a long is
    // still read whole.
    std::strtol(number, &end, 0);
    // For "12.5" strtol stops at the point, and strtod measures again from the start. "0x1.8"
    // stays an integer and yields "0x1".
    is_float = !StartsHexadecimal(Remainder().substr(blanks)) && (*end == '.' || *end == 'e' || *end == 'E');
    if (is_float) std::strtod(number, &end);
    return ReadRun(blanks + static_cast<int>(end - number), out);
}

int ZStringParser::Advance(int count) {
    position_ += count;
    return count;
}

int ZStringParser::ReadRun(int count, ZString& out) {
    // Copies before advancing, because the run begins at the old position.
    out.AssignSubString(text_, position_, count);
    return Advance(count);
}

}  // namespace ZTools
