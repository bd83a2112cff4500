// The toolkit's texts: ZString (bytes in no declared encoding) and ZWideString (UTF-16 units).
//
// Both are values that convert to a string view, and take their arguments as views, which may point into the string
// itself. Indexes and counts out of range are clamped. A string may hold zero characters, but the named searches and
// comparisons stop at the first one. Only ASCII letters have a case. An operation that changes the string answers kOk,
// or kErrNullPointer when there is no room for the result.
#pragma once

#include <compare>
#include <cstdarg>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/error.h"
#include "platform/code_page.h"

namespace ZTools {

// The longest text, in characters. The sum of two lengths still fits an int.
inline constexpr int kMaxStringLength = (1 << 30) - 1;

template <typename Char>
class ZBasicString {
public:
    using View = std::basic_string_view<Char>;
    using Storage = std::basic_string<Char>;
    using OtherChar = std::conditional_t<std::is_same_v<Char, char>, char16_t, char>;

    ZBasicString() = default;
    ZBasicString(const Char* text) : text_(text ? View(text) : View()) {}
    ZBasicString(View text) : text_(text) {}
    ZBasicString(Storage text) : text_(std::move(text)) {}
    ZBasicString(const Char* text, int length) : text_(text && length > 0 ? View(text, length) : View()) {}
    ZBasicString(Char ch, int count) { Fill(ch, count); }
    // From the other width, as UTF-8.
    explicit ZBasicString(const ZBasicString<OtherChar>& other) { ConvertFrom(other, platform::kCodePageUtf8); }

    // Reading.
    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    const Char* CStr() const { return text_.c_str(); }
    const Storage& Str() const { return text_; }
    operator View() const { return text_; }
    // The character at `index`; 0 outside the text.
    Char operator[](int index) const { return index >= 0 && index < GetLength() ? text_[index] : Char(); }
    Char LastChar() const { return (*this)[GetLength() - 1]; }
    ZBasicString SubString(int index, int count = kMaxStringLength) const;
    const Char* begin() const { return text_.data(); }
    const Char* end() const { return text_.data() + text_.size(); }

    // Comparing: -1, 0 or 1, with characters taken as unsigned and this string on the left.
    int Compare(View other) const;
    int CompareN(View other, int count) const;
    int CompareNoCase(View other) const;
    int CompareNoCaseN(View other, int count) const;
    bool Equals(View other) const { return Compare(other) == 0; }
    bool StartsWith(View prefix) const { return text_.starts_with(prefix); }

    // Searching: an index or -1. Nothing is found from the end on, not even an empty pattern.
    int FindChar(int ch, int start = 0) const;
    int ReverseFindChar(int ch, int start = kMaxStringLength) const;
    int FindString(View pattern, int start = 0) const;

    // The length of the run at `start` of characters that are in `set`, or that are not.
    int SpanIncluding(View set, int start = 0) const;
    int SpanExcluding(View set, int start = 0) const;
    bool ContainsOnly(View set) const { return SpanIncluding(set) == GetLength(); }
    bool ContainsOneOf(View set) const { return SpanExcluding(set) != GetLength(); }

    // Changing.
    void Clear() { FreeBuffer(); }
    void FreeBuffer() { Storage().swap(text_); }
    int AppendChar(int ch);
    int Append(View other) { return Insert(other, GetLength()); }
    int Insert(View other, int index);
    int Remove(int index, int count);
    int AssignSubString(View source, int index, int count);
    int Fill(Char ch, int count);
    int Reverse();
    int ToUpper();
    int ToLower();
    // Drops the characters 0 to 32 at both ends.
    int Trim();
    // Answers the number of replacements, or kErrNullPointer. What was put in is not searched again.
    int Replace(View pattern, View replacement);

    // Replaces every character by `map(its unsigned code)`.
    template <typename Map>
    int MapChars(Map map) {
        for (Char& ch : text_) ch = static_cast<Char>(map(static_cast<int>(std::make_unsigned_t<Char>(ch))));
        return kOk;
    }

    // Sets the length; without `keep`, a string that grows starts afresh. New characters are zero.
    int Resize(int length, bool keep = true);
    // Sets the length and answers the characters for writing; null, with the string unchanged, when there is no room.
    Char* SetLength(int length);

    // Becomes what printf would print, however long; empty for a format it refuses. In a wide format %s and %c take
    // char16_t, and %S takes UTF-8. The format must be the program's own.
    int Format(const Char* format, ...);
    int FormatList(const Char* format, va_list arguments);

    // Becomes `source` converted from or to a code page. Answers the new length; 0 for an unknown code page.
    int ConvertFrom(std::basic_string_view<OtherChar> source, int code_page);

    // A value among the user's settings, named "key/sub/value" with either slash. kErrIllegalParameter for a path
    // without a separator, kErrRegistry when the value is missing or cannot be stored. A failed read clears the string.
    int ReadRegistry(View path);
    int WriteRegistry(View path) const;

    // The operators take every character into account, and throw a ZError when there is no room.
    ZBasicString& operator+=(View other) {
        ThrowIfFailed(Append(other));
        return *this;
    }
    ZBasicString& operator+=(Char ch) { return *this += View(&ch, 1); }
    friend ZBasicString operator+(View left, View right) { return std::move(ZBasicString(left) += right); }
    friend bool operator==(View left, View right) { return left.compare(right) == 0; }
    friend std::strong_ordering operator<=>(View left, View right) { return left.compare(right) <=> 0; }

private:
    // Becomes the text that `make` answers, which may be built from this one; empty when it answers none.
    template <typename Make>
    int Adopt(Make make);

    Storage text_;
};

extern template class ZBasicString<char>;
extern template class ZBasicString<char16_t>;

using ZString = ZBasicString<char>;
using ZWideString = ZBasicString<char16_t>;

// What printf would print, as a new string.
[[gnu::format(printf, 1, 2)]] ZString Formatted(const char* format, ...);

ZString LowerCased(std::string_view text);
ZString UpperCased(std::string_view text);

std::ostream& operator<<(std::ostream& stream, const ZString& text);

}  // namespace ZTools

template <typename Char>
struct std::hash<ZTools::ZBasicString<Char>> : std::hash<std::basic_string_view<Char>> {};
