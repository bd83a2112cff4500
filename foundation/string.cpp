#include "foundation/string.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <ostream>

#include "foundation/printf.h"
#include "platform/settings.h"

namespace ZTools {
namespace {

constexpr int kNotFound = -1;

template <typename Char>
int CodeOf(Char ch) {
    return static_cast<std::make_unsigned_t<Char>>(ch);
}

int SameCase(int code) { return code; }
int LowerCase(int code) { return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code; }
int UpperCase(int code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

template <typename Char>
std::basic_string_view<Char> UpToZero(std::basic_string_view<Char> text) {
    return text.substr(0, text.find(Char()));
}

template <typename Char>
int CompareTexts(std::basic_string_view<Char> a, std::basic_string_view<Char> b, int count, int (*fold)(int)) {
    const auto code_at = [&](auto text, size_t index) { return index < text.size() ? fold(CodeOf(text[index])) : 0; };
    for (int index = 0; index < count; ++index) {
        const int left = code_at(a, index);
        const int right = code_at(b, index);
        if (left != right) return left < right ? -1 : 1;
        if (left == 0) break;
    }
    return 0;
}

template <typename Char>
int SpanOf(std::basic_string_view<Char> text, std::basic_string_view<Char> set, int start, bool in_set) {
    set = UpToZero(set);
    const size_t first = std::max(start, 0);
    size_t end = first;
    while (end < text.size() && text[end] != Char() && (set.find(text[end]) != set.npos) == in_set) ++end;
    return static_cast<int>(end - first);
}

// Runs a change that leaves a text of `length` characters, if there is room for one.
template <typename Change>
int WithRoomFor(size_t length, Change change) {
    if (length > kMaxStringLength) return kErrNullPointer;
    try {
        change();
        return kOk;
    } catch (const std::bad_alloc&) {
        return kErrNullPointer;
    }
}

std::optional<std::string> Convert(std::u16string_view text, int code_page) {
    return platform::EncodeText(text, code_page);
}

std::optional<std::u16string> Convert(std::string_view text, int code_page) {
    return platform::DecodeText(text, code_page);
}

// Settings are kept as UTF-16, and 8-bit texts are taken to be in the default code page.
template <typename To, typename From>
std::basic_string<To> InWidth(std::basic_string_view<From> text) {
    if constexpr (std::is_same_v<To, From>) {
        return std::basic_string<To>(text);
    } else {
        return Convert(text, platform::kCodePageDefault).value_or(std::basic_string<To>());
    }
}

// One spelling for each value: an empty key name stands for the key it is in, so it is dropped.
template <typename Char>
std::optional<std::u16string> SettingName(std::basic_string_view<Char> path) {
    std::u16string name = InWidth<char16_t>(UpToZero(path));
    std::replace(name.begin(), name.end(), u'/', u'\\');
    if (name.find(u'\\') == name.npos) return std::nullopt;
    name.insert(0, 1, u'\\');
    const auto both_separate = [](char16_t a, char16_t b) { return a == u'\\' && b == u'\\'; };
    name.erase(std::unique(name.begin(), name.end(), both_separate), name.end());
    return name;
}

}  // namespace

template <typename Char>
ZBasicString<Char> ZBasicString<Char>::SubString(int index, int count) const {
    ZBasicString part;
    ThrowIfFailed(part.AssignSubString(text_, index, count));
    return part;
}

template <typename Char>
int ZBasicString<Char>::Compare(View other) const {
    return CompareN(other, INT32_MAX);
}

template <typename Char>
int ZBasicString<Char>::CompareN(View other, int count) const {
    return CompareTexts<Char>(text_, other, count, SameCase);
}

template <typename Char>
int ZBasicString<Char>::CompareNoCase(View other) const {
    return CompareNoCaseN(other, INT32_MAX);
}

template <typename Char>
int ZBasicString<Char>::CompareNoCaseN(View other, int count) const {
    return CompareTexts<Char>(text_, other, count, LowerCase);
}

template <typename Char>
int ZBasicString<Char>::FindChar(int ch, int start) const {
    start = std::max(start, 0);
    if (start >= GetLength()) return kNotFound;
    const Char wanted = static_cast<Char>(ch);
    const int stop = start + SpanExcluding(View(&wanted, 1), start);
    return (*this)[stop] == wanted ? stop : kNotFound;
}

template <typename Char>
int ZBasicString<Char>::ReverseFindChar(int ch, int start) const {
    const size_t found = start < 0 ? View::npos : text_.rfind(static_cast<Char>(ch), start);
    return found == View::npos ? kNotFound : static_cast<int>(found);
}

template <typename Char>
int ZBasicString<Char>::FindString(View pattern, int start) const {
    start = std::max(start, 0);
    if (start >= GetLength()) return kNotFound;
    const View rest = View(text_).substr(start);
    const size_t distance = rest.find(UpToZero(pattern));
    if (distance == View::npos || UpToZero(rest.substr(0, distance)).size() != distance) return kNotFound;
    return start + static_cast<int>(distance);
}

template <typename Char>
int ZBasicString<Char>::SpanIncluding(View set, int start) const {
    return SpanOf<Char>(text_, set, start, true);
}

template <typename Char>
int ZBasicString<Char>::SpanExcluding(View set, int start) const {
    return SpanOf<Char>(text_, set, start, false);
}

template <typename Char>
int ZBasicString<Char>::AppendChar(int ch) {
    return WithRoomFor(text_.size() + 1, [&] { text_.push_back(static_cast<Char>(ch)); });
}

template <typename Char>
int ZBasicString<Char>::Insert(View other, int index) {
    return WithRoomFor(text_.size() + other.size(), [&] { text_.insert(std::clamp(index, 0, GetLength()), other); });
}

template <typename Char>
int ZBasicString<Char>::Remove(int index, int count) {
    text_.erase(std::clamp(index, 0, GetLength()), std::max(count, 0));
    return kOk;
}

template <typename Char>
int ZBasicString<Char>::AssignSubString(View source, int index, int count) {
    const View part = source.substr(std::min<size_t>(std::max(index, 0), source.size()), std::max(count, 0));
    return WithRoomFor(part.size(), [&] { text_.assign(part); });
}

template <typename Char>
int ZBasicString<Char>::Fill(Char ch, int count) {
    Clear();
    return count < 1 ? kOk : WithRoomFor(count, [&] { text_.assign(count, ch); });
}

template <typename Char>
int ZBasicString<Char>::Reverse() {
    std::reverse(text_.begin(), text_.end());
    return kOk;
}

template <typename Char>
int ZBasicString<Char>::ToUpper() {
    return MapChars(UpperCase);
}

template <typename Char>
int ZBasicString<Char>::ToLower() {
    return MapChars(LowerCase);
}

template <typename Char>
int ZBasicString<Char>::Trim() {
    const auto is_text = [](Char ch) { return CodeOf(ch) > ' '; };
    text_.erase(std::find_if(text_.rbegin(), text_.rend(), is_text).base(), text_.end());
    text_.erase(text_.begin(), std::find_if(text_.begin(), text_.end(), is_text));
    return kOk;
}

template <typename Char>
int ZBasicString<Char>::Replace(View pattern, View replacement) {
    const View searched = UpToZero<Char>(text_);
    const auto find_from = [&](size_t start) { return searched.find(pattern, start); };
    if (pattern.empty()) return 0;

    size_t count = 0;
    for (size_t at = find_from(0); at != View::npos; at = find_from(at + pattern.size())) ++count;
    if (count == 0) return 0;

    const size_t length = text_.size() - count * pattern.size() + count * replacement.size();
    const int code = WithRoomFor(length, [&] {
        Storage result;
        result.reserve(length);
        size_t done = 0;
        for (size_t at = find_from(0); at != View::npos; at = find_from(done)) {
            result.append(text_, done, at - done).append(replacement);
            done = at + pattern.size();
        }
        text_.swap(result.append(text_, done));
    });
    return code == kOk ? static_cast<int>(count) : code;
}

template <typename Char>
int ZBasicString<Char>::Resize(int length, bool keep) {
    length = std::max(length, 0);
    if (!keep && length > GetLength()) return WithRoomFor(length, [&] { text_.assign(length, Char()); });
    return WithRoomFor(length, [&] { text_.resize(length); });
}

template <typename Char>
Char* ZBasicString<Char>::SetLength(int length) {
    return Resize(length) == kOk ? text_.data() : nullptr;
}

template <typename Char>
int ZBasicString<Char>::Format(const Char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int code = FormatList(format, arguments);
    va_end(arguments);
    return code;
}

template <typename Char>
int ZBasicString<Char>::FormatList(const Char* format, va_list arguments) {
    return Adopt([&] { return format ? PrintToString(format, arguments) : std::nullopt; });
}

template <typename Char>
int ZBasicString<Char>::ConvertFrom(std::basic_string_view<OtherChar> source, int code_page) {
    Adopt([&] { return Convert(source, code_page); });
    return GetLength();
}

template <typename Char>
int ZBasicString<Char>::ReadRegistry(View path) {
    const std::optional<std::u16string> name = SettingName(path);
    Clear();
    if (!name) return kErrIllegalParameter;
    const std::optional<std::u16string> value = platform::ReadSetting(*name);
    if (!value) return kErrRegistry;
    return AssignSubString(InWidth<Char, char16_t>(*value), 0, INT32_MAX);
}

template <typename Char>
int ZBasicString<Char>::WriteRegistry(View path) const {
    const std::optional<std::u16string> name = SettingName(path);
    if (!name) return kErrIllegalParameter;
    return platform::WriteSetting(*name, InWidth<char16_t, Char>(text_)) ? kOk : kErrRegistry;
}

template <typename Char>
template <typename Make>
int ZBasicString<Char>::Adopt(Make make) {
    Storage made;
    const int code = WithRoomFor(0, [&] { made = make().value_or(Storage()); });
    Clear();
    return code != kOk ? code : WithRoomFor(made.size(), [&] { text_.swap(made); });
}

template class ZBasicString<char>;
template class ZBasicString<char16_t>;

ZString Formatted(const char* format, ...) {
    ZString text;
    va_list arguments;
    va_start(arguments, format);
    text.FormatList(format, arguments);
    va_end(arguments);
    return text;
}

ZString LowerCased(std::string_view text) {
    ZString lower(text);
    lower.ToLower();
    return lower;
}

ZString UpperCased(std::string_view text) {
    ZString upper(text);
    upper.ToUpper();
    return upper;
}

std::ostream& operator<<(std::ostream& stream, const ZString& text) { return stream << text.Str(); }

}  // namespace ZTools
