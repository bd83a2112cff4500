// The toolkit's texts: ZString (bytes in no declared encoding) and ZWideString (UTF-16 units).
//
// Both are values that convert to a string view, and take their arguments as views, which may point into the string
// itself. Indexes and counts out of range are clamped. A string may hold zero characters, but the named searches and
// comparisons stop at the first one. Only ASCII letters have a case. An operation that changes the string answers kOk,
// or kErrNullPointer when there is no room for the result.
//
// Each keeps its text, followed by a zero, in a heap buffer of its own that grows by whole steps and shrinks only when
// the string is cleared; copies never share a buffer. An empty string may have no buffer, and reads as "" all the same.
#pragma once

#include <compare>
#include <cstdarg>
#include <cstdlib>
#include <iosfwd>
#include <memory>
#include <span>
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
    // Maps a character, given as its unsigned code, to another.
    using CharMap = Char (*)(int code);

    // The buffer grows in steps of this many characters, always with room for the terminating zero.
    static constexpr int kGrowthStep = sizeof(Char) == 1 ? 16 : 8;

    ZBasicString() = default;
    ZBasicString(const Char* text) : ZBasicString(text ? View(text) : View()) {}
    ZBasicString(View text) { ThrowIfFailed(Append(text)); }
    ZBasicString(const Storage& text) : ZBasicString(View(text)) {}
    ZBasicString(const Char* text, int length) : ZBasicString(text && length > 0 ? View(text, length) : View()) {}
    ZBasicString(Char ch, int count) { Fill(ch, count); }
    // From the other width, as UTF-8.
    explicit ZBasicString(const ZBasicString<OtherChar>& other) { ConvertFrom(other, platform::kCodePageUtf8); }
    ZBasicString(const ZBasicString& other) : ZBasicString(View(other)) {}
    ZBasicString(ZBasicString&& other) noexcept { Swap(other); }
    ZBasicString& operator=(const ZBasicString& other) {
        if (&other != this) *this = View(other);
        return *this;
    }
    ZBasicString& operator=(ZBasicString&& other) noexcept {
        ZBasicString(std::move(other)).Swap(*this);
        return *this;
    }
    // An empty text releases the buffer. Throws a ZError when there is no room.
    ZBasicString& operator=(View text);
    ZBasicString& operator=(const Char* text) { return *this = text ? View(text) : View(); }
    ZBasicString& operator=(const Storage& text) { return *this = View(text); }

    // The operations that a derived text may replace, in a fixed order.
    virtual ~ZBasicString() = default;
    // Comparing: -1, 0 or 1, with characters taken as unsigned and this string on the left.
    virtual int CompareN(View other, int count) const;
    virtual int Compare(View other) const;
    virtual int CompareNoCaseN(View other, int count) const;
    virtual int CompareNoCase(View other) const;
    virtual bool ContainsOnly(View set) const { return SpanIncluding(set) == GetLength(); }
    virtual bool ContainsOneOf(View set) const { return SpanExcluding(set) != GetLength(); }
    // Releases the buffer.
    virtual void Clear();
    virtual int Reverse();
    virtual int ToUpper();
    virtual int ToLower();
    virtual int AppendChar(int ch);
    virtual int Append(View other) { return Insert(other, GetLength()); }
    virtual int Insert(View other, int index);
    virtual int Remove(int index, int count);
    virtual int AssignSubString(View source, int index, int count);
    virtual int MapChars(CharMap map);
    // Becomes what printf would print, however long; empty for a format it refuses. In a wide format %s and %c take
    // char16_t, and %S takes UTF-8. The format must be the program's own.
    virtual int Format(const Char* format, ...);
    virtual int Fill(Char ch, int count);
    // Drops the characters 0 to 32 at both ends.
    virtual int Trim();
    // Answers the number of replacements, or kErrNullPointer. What was put in is not searched again.
    virtual int Replace(View pattern, View replacement);
    // Sets the length and answers the characters for writing, with a zero after them; null, with the string
    // unchanged, when there is no room. The characters that were there stay as long as the buffer need not grow, and
    // those beyond the old length are zero.
    virtual Char* SetLength(int length);
    // Becomes `source` converted from or to a code page. Answers the new length; 0 for an unknown code page.
    virtual int ConvertFrom(std::basic_string_view<OtherChar> source, int code_page);
    // Searching: an index or -1. Nothing is found from the end on, not even an empty pattern.
    virtual int FindChar(int ch, int start = 0) const;
    virtual int ReverseFindChar(int ch, int start = kMaxStringLength) const;
    virtual int FindString(View pattern, int start = 0) const;
    // The length of the run at `start` of characters that are in `set`, or that are not.
    virtual int SpanIncluding(View set, int start = 0) const;
    virtual int SpanExcluding(View set, int start = 0) const;
    // A value among the user's settings, named "key/sub/value" with either slash. kErrIllegalParameter for a path
    // without a separator, kErrRegistry when the value is missing or cannot be stored. A failed read clears the string.
    virtual int ReadRegistry(View path);
    virtual int WriteRegistry(View path) const;

    // Reading.
    int GetLength() const { return length_; }
    // The characters the buffer holds, the terminating zero included; 0 without a buffer.
    int GetCapacity() const { return capacity_; }
    bool IsEmpty() const { return length_ == 0; }
    // Never null.
    const Char* CStr() const { return length_ > 0 ? data_.get() : kEmptyText; }
    Storage Str() const { return Storage(View(*this)); }
    operator View() const { return View(CStr(), length_); }
    // The character at `index`; 0 outside the text.
    Char operator[](int index) const { return index >= 0 && index < length_ ? data_[index] : Char(); }
    Char LastChar() const { return (*this)[length_ - 1]; }
    ZBasicString SubString(int index, int count = kMaxStringLength) const;
    const Char* begin() const { return CStr(); }
    const Char* end() const { return CStr() + length_; }
    bool Equals(View other) const { return Compare(other) == 0; }
    bool StartsWith(View prefix) const { return View(*this).starts_with(prefix); }

    void FreeBuffer() { Clear(); }
    int FormatList(const Char* format, va_list arguments);
    // Replaces every character by `map(its unsigned code)`.
    template <typename Map>
    requires(!std::is_convertible_v<Map, CharMap>) int MapChars(Map map) {
        for (Char& ch : Characters()) ch = static_cast<Char>(map(static_cast<int>(std::make_unsigned_t<Char>(ch))));
        return kOk;
    }
    // Sets the length, allocating a buffer even for 0. With `keep` the characters stay; without it, those of a
    // string whose buffer must grow are lost. Characters beyond the old length are zero. kErrNullPointer, with the
    // string unchanged, when there is no room.
    int Resize(int length, bool keep = true);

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
    static constexpr Char kEmptyText[1] = {};

    std::basic_string_view<Char> Characters() const { return View(data_.get(), length_); }
    std::span<Char> Characters() { return {data_.get(), static_cast<size_t>(length_)}; }
    // Gives the buffer room for `length` characters and the zero, by the growth rule; false, with nothing changed,
    // when there is none.
    bool Reserve(int length);
    // Whether `text` lies in this string's buffer.
    bool Holds(View text) const;
    // Puts `inserted` in place of `removed` characters at `index`, which are within the text.
    int Splice(int index, int removed, View inserted);
    // Becomes the text that `make` answers, which may be built from this one; empty when it answers none.
    template <typename Make>
    int Adopt(Make make);
    void Swap(ZBasicString& other) noexcept;

    struct FreeBlock {
        void operator()(Char* block) const { std::free(block); }
    };

    std::unique_ptr<Char[], FreeBlock> data_;
    int length_ = 0;
    int capacity_ = 0;
    int growth_step_ = kGrowthStep;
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
