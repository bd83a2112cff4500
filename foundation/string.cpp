#include "foundation/string.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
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

// The rule by which a text's buffer grows: always beyond the length, by whole steps.
int CapacityFor(int length, int step) { return step * ((length + 1) / step + 1); }

// Gives `block` room for `length` characters and the zero after them. The characters stay, and the memory
// allocator may find that room in place, so that a text that grows by one character at a time costs time in
// proportion to its length. Null, with the block unchanged, when there is no room.
template <typename Char, typename Block>
Char* Reallocate(Block& block, int length, int step) {
    Char* grown = static_cast<Char*>(std::realloc(block.get(), sizeof(Char) * CapacityFor(length, step)));
    if (!grown) return nullptr;
    // The old block is gone now, or is the new one.
    static_cast<void>(block.release());
    block.reset(grown);
    return grown;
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
ZBasicString<Char>& ZBasicString<Char>::operator=(View text) {
    if (text.empty()) {
        Clear();
    } else {
        ThrowIfFailed(Splice(0, length_, text));
    }
    return *this;
}

template <typename Char>
ZBasicString<Char> ZBasicString<Char>::SubString(int index, int count) const {
    ZBasicString part;
    ThrowIfFailed(part.AssignSubString(*this, index, count));
    return part;
}

template <typename Char>
int ZBasicString<Char>::CompareN(View other, int count) const {
    return CompareTexts<Char>(*this, other, count, SameCase);
}

template <typename Char>
int ZBasicString<Char>::Compare(View other) const {
    return CompareN(other, INT32_MAX);
}

template <typename Char>
int ZBasicString<Char>::CompareNoCaseN(View other, int count) const {
    return CompareTexts<Char>(*this, other, count, LowerCase);
}

template <typename Char>
int ZBasicString<Char>::CompareNoCase(View other) const {
    return CompareNoCaseN(other, INT32_MAX);
}

template <typename Char>
void ZBasicString<Char>::Clear() {
    data_.reset();
    length_ = 0;
    capacity_ = 0;
}

template <typename Char>
int ZBasicString<Char>::Reverse() {
    std::ranges::reverse(Characters());
    return kOk;
}

template <typename Char>
int ZBasicString<Char>::ToUpper() {
    return MapChars(CharMap([](int code) { return static_cast<Char>(UpperCase(code)); }));
}

template <typename Char>
int ZBasicString<Char>::ToLower() {
    return MapChars(CharMap([](int code) { return static_cast<Char>(LowerCase(code)); }));
}

template <typename Char>
int ZBasicString<Char>::AppendChar(int ch) {
    const Char added = static_cast<Char>(ch);
    return Splice(length_, 0, View(&added, 1));
}

template <typename Char>
int ZBasicString<Char>::Insert(View other, int index) {
    return Splice(std::clamp(index, 0, length_), 0, other);
}

template <typename Char>
int ZBasicString<Char>::Remove(int index, int count) {
    index = std::max(index, 0);
    if (index >= length_ || count <= 0) return kOk;
    return Splice(index, std::min(count, length_ - index), View());
}

template <typename Char>
int ZBasicString<Char>::AssignSubString(View source, int index, int count) {
    const View part = source.substr(std::min<size_t>(std::max(index, 0), source.size()), std::max(count, 0));
    if (part.empty()) {
        Clear();
        return kOk;
    }
    return Splice(0, length_, part);
}

template <typename Char>
int ZBasicString<Char>::MapChars(CharMap map) {
    for (Char& ch : Characters()) ch = map(CodeOf(ch));
    return kOk;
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
int ZBasicString<Char>::Fill(Char ch, int count) {
    Clear();
    if (count < 1) return kOk;
    const int code = Resize(count, false);
    if (code == kOk) std::ranges::fill(Characters(), ch);
    return code;
}

template <typename Char>
int ZBasicString<Char>::Trim() {
    const auto is_text = [](Char ch) { return CodeOf(ch) > ' '; };
    const View text = *this;
    const size_t first = std::ranges::find_if(text, is_text) - text.begin();
    if (first == text.size()) {
        Clear();
        return kOk;
    }
    const size_t end = std::find_if(text.rbegin(), text.rend(), is_text).base() - text.begin();
    Remove(static_cast<int>(end), length_);
    return Remove(0, static_cast<int>(first));
}

template <typename Char>
int ZBasicString<Char>::Replace(View pattern, View replacement) {
    const View text = *this;
    const View searched = UpToZero(text);
    const auto find_from = [&](size_t start) { return searched.find(pattern, start); };
    if (pattern.empty()) return 0;

    size_t count = 0;
    for (size_t at = find_from(0); at != View::npos; at = find_from(at + pattern.size())) ++count;
    if (count == 0) return 0;

    const size_t length = text.size() - count * pattern.size() + count * replacement.size();
    Storage result;
    int code = WithRoomFor(length, [&] {
        result.reserve(length);
        size_t done = 0;
        for (size_t at = find_from(0); at != View::npos; at = find_from(done)) {
            result.append(text, done, at - done).append(replacement);
            done = at + pattern.size();
        }
        result.append(text, done);
    });
    if (code == kOk) code = result.empty() ? (Clear(), kOk) : Splice(0, length_, result);
    return code == kOk ? static_cast<int>(count) : code;
}

template <typename Char>
Char* ZBasicString<Char>::SetLength(int length) {
    length = std::max(length, 0);
    return Resize(length, length < length_) == kOk ? data_.get() : nullptr;
}

template <typename Char>
int ZBasicString<Char>::ConvertFrom(std::basic_string_view<OtherChar> source, int code_page) {
    Adopt([&] { return Convert(source, code_page); });
    return GetLength();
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
    const size_t found = start < 0 ? View::npos : View(*this).rfind(static_cast<Char>(ch), start);
    return found == View::npos ? kNotFound : static_cast<int>(found);
}

template <typename Char>
int ZBasicString<Char>::FindString(View pattern, int start) const {
    start = std::max(start, 0);
    if (start >= GetLength()) return kNotFound;
    const View rest = View(*this).substr(start);
    const size_t distance = rest.find(UpToZero(pattern));
    if (distance == View::npos || UpToZero(rest.substr(0, distance)).size() != distance) return kNotFound;
    return start + static_cast<int>(distance);
}

template <typename Char>
int ZBasicString<Char>::SpanIncluding(View set, int start) const {
    return SpanOf<Char>(*this, set, start, true);
}

template <typename Char>
int ZBasicString<Char>::SpanExcluding(View set, int start) const {
    return SpanOf<Char>(*this, set, start, false);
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
    return platform::WriteSetting(*name, InWidth<char16_t, Char>(View(*this))) ? kOk : kErrRegistry;
}

template <typename Char>
int ZBasicString<Char>::FormatList(const Char* format, va_list arguments) {
    return Adopt([&] { return format ? PrintToString(format, arguments) : std::nullopt; });
}

template <typename Char>
int ZBasicString<Char>::Resize(int length, bool keep) {
    length = std::max(length, 0);
    if (length > kMaxStringLength) return kErrNullPointer;
    int kept = std::min(length_, length);
    if (!keep && length >= capacity_) {
        // Nothing need be carried over, so the old buffer goes only once a new one is there.
        decltype(data_) fresh;
        if (!Reallocate<Char>(fresh, length, growth_step_)) return kErrNullPointer;
        data_ = std::move(fresh);
        capacity_ = CapacityFor(length, growth_step_);
        kept = 0;
    }
    if (!Reserve(length)) return kErrNullPointer;
    std::fill(data_.get() + kept, data_.get() + length + 1, Char());
    length_ = length;
    return kOk;
}

template <typename Char>
bool ZBasicString<Char>::Reserve(int length) {
    if (length < capacity_) return true;
    if (!Reallocate<Char>(data_, length, growth_step_)) return false;
    capacity_ = CapacityFor(length, growth_step_);
    return true;
}

template <typename Char>
bool ZBasicString<Char>::Holds(View text) const {
    const Char* buffer = data_.get();
    return !text.empty() && buffer && std::less_equal<>()(buffer, text.data()) &&
           std::less<>()(text.data(), buffer + capacity_);
}

template <typename Char>
int ZBasicString<Char>::Splice(int index, int removed, View inserted) {
    if (Holds(inserted)) {
        Storage copy;
        const int code = WithRoomFor(inserted.size(), [&] { copy.assign(inserted); });
        return code == kOk ? Splice(index, removed, copy) : code;
    }
    const int64_t total = int64_t{length_} - removed + static_cast<int64_t>(inserted.size());
    if (total > kMaxStringLength) return kErrNullPointer;
    const int length = static_cast<int>(total);
    if (length == 0 && !data_) return kOk;

    if (!Reserve(length)) return kErrNullPointer;
    const int tail_index = index + static_cast<int>(inserted.size());
    std::char_traits<Char>::move(data_.get() + tail_index, data_.get() + index + removed, length_ - index - removed);
    std::ranges::copy(inserted, data_.get() + index);
    length_ = length;
    data_[length_] = Char();
    return kOk;
}

template <typename Char>
template <typename Make>
int ZBasicString<Char>::Adopt(Make make) {
    std::optional<Storage> made;
    const int code = WithRoomFor(0, [&] { made = make(); });
    Clear();
    return code != kOk || !made ? code : Splice(0, 0, *made);
}

template <typename Char>
void ZBasicString<Char>::Swap(ZBasicString& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(length_, other.length_);
    std::swap(capacity_, other.capacity_);
    std::swap(growth_step_, other.growth_step_);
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

std::ostream& operator<<(std::ostream& stream, const ZString& text) { return stream << std::string_view(text); }

}  // namespace ZTools
