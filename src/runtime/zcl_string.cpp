/*
 * Edits text and scans it from a read position, the locator. Functions that replace the text go
 * through SetText, which keeps the locator within the new length and marks the string as having a
 * buffer. The scanners look at the unread part, then copy the run they accept to a target and
 * advance the locator past it. An empty string can be with or without a buffer, and the two are
 * kept apart.
 */
#include "runtime/zcl_string.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "zilapi.h"

namespace {

constexpr std::string_view kAlphanumerics = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Relies on the ten digits standing first in kAlphanumerics.
constexpr std::string_view kLetters = kAlphanumerics.substr(10);
constexpr int kDecimal = 10;

const char* OrEmpty(const char* text) { return text ? text : ""; }

int SetText(ZCLString* string, std::string text) {
    string->text = std::move(text);
    // The locator survives a change of text unless it lies beyond the end: at 6, with a new text
    // of 3 characters, it becomes 3.
    string->locator = std::min(string->locator, string->Length());
    string->has_buffer = true;
    return string->Length();
}

// An empty result of cutting has no buffer.
void SetCut(ZCLString* string, std::string text) {
    SetText(string, std::move(text));
    string->has_buffer = !string->text.empty();
}

// The result is a view into the string, so it must be copied before the text changes. Clamping
// keeps substr from throwing on a locator out of range.
std::string_view Unread(const ZCLString* string) {
    return std::string_view(string->text).substr(std::clamp(string->locator, 0, string->Length()));
}

// Moves the locator by `count` characters and gives the target its text; the two may be one string.
int Consume(ZCLString* source, size_t count, ZCLString* target, std::string text) {
    // Advanced before SetText, so that when source and target are one string the new locator is
    // fitted to the shorter text.
    source->locator += static_cast<int>(count);
    SetText(target, std::move(text));
    return static_cast<int>(count);
}

// `end` may be npos, which takes everything unread.
int ConsumeUpTo(ZCLString* source, size_t end, ZCLString* target) {
    const std::string_view run = Unread(source).substr(0, end);
    return Consume(source, run.size(), target, std::string(run));
}

// Only lower-case prefixes count: "0X1F" is read as the decimal number 0, ending at the X.
int BaseOfPrefix(std::string_view text) {
    if (text.starts_with("0b")) return 2;
    if (text.starts_with("0n")) return 4;
    if (text.starts_with("0o")) return 8;
    return text.starts_with("0x") ? 16 : kDecimal;
}

// Reads digits from `position` on, as a double so that a long number loses precision rather than size.
double ReadDigits(std::string_view text, size_t& position, int base) {
    double value = 0;
    for (int digit = 0; position < text.size(); ++position) {
        // One character at a time, so reading stops at the first that is no digit of the base, a
        // sign included. "ff" in base 16 goes from 15 to 15 * 16 + 15 = 255.
        if (std::from_chars(&text[position], &text[position] + 1, digit, base).ec != std::errc()) break;
        value = value * base + digit;
    }
    return value;
}

bool ReadAll(ZILState* state, ZILFileHandle* file, std::string& text) {
    const int length = state->file_input_proc(state, ZIL_File_Length, nullptr, 0, file);
    // Asking for the length may leave the position at the end, hence the seek to the start.
    if (length < 0 || state->file_input_proc(state, ZIL_File_Seek, nullptr, 0, file) != 0) return false;
    text.resize(length);
    return state->file_input_proc(state, ZIL_File_Read, text.data(), length, file) == length;
}

}  // namespace

void ZCLString_Copy(ZCLString* string, const ZCLString* other) { *string = *other; }

std::unique_ptr<ZCLString> ZCLString_Clone(const ZCLString* other) { return std::make_unique<ZCLString>(*other); }

// Compares the text only, not locator or buffer.
bool ZCLString_Equal(const ZCLString* a, const ZCLString* b) { return a->text == b->text; }

// Null sets an empty text that has a buffer, unlike ZCLString_Clear, and the locator is not
// rewound.
void ZCLString_SetString(ZCLString* string, const char* text) { SetText(string, OrEmpty(text)); }

void ZCLString_Clear(ZCLString* string) {
    string->text.clear();
    string->locator = 0;
    string->has_buffer = false;
}

void ZCLString_Append(ZCLString* string, const char* text) {
    if (!text) return;
    string->text += text;
    string->has_buffer = true;
}

void ZCLString_AppendChar(ZCLString* string, int character) {
    string->text += static_cast<char>(character);
    string->has_buffer = true;
}

// The position is clamped to the text. The locator stays where it is, even when text is inserted
// before it.
void ZCLString_Insert(ZCLString* string, const ZCLString* other, int position) {
    if (other->text.empty()) return;
    string->text.insert(std::clamp(position, 0, string->Length()), other->text);
    string->has_buffer = true;
}

int ZCLString_ReplaceAll(ZCLString* string, const char* pattern, const char* replacement) {
    const std::string_view sought = OrEmpty(pattern);
    // An empty pattern would be found at every step without consuming anything, and the loop would
    // not end.
    if (sought.empty()) return 0;
    std::string_view rest = string->text;
    std::string result;
    int count = 0;
    for (size_t found = 0; (found = rest.find(sought)) != std::string_view::npos; ++count) {
        result.append(rest.substr(0, found)).append(OrEmpty(replacement));
        // The search goes on behind the match, so replacements are not searched again: "a" to "aa"
        // turns "aa" into "aaaa".
        rest.remove_prefix(found + sought.size());
    }
    if (count > 0) SetText(string, result.append(rest));
    return count;
}

// A negative start becomes 0 without shortening the count: -2 and 3 on "abcdef" give "abc". A
// start beyond the end gives an empty result.
void ZCLString_SubString(const ZCLString* source, ZCLString* target, int start, int count) {
    SetCut(target, source->text.substr(std::clamp(start, 0, source->Length()), std::max(count, 0)));
}

void ZCLString_Fill(ZCLString* string, int character, int count) {
    SetText(string, std::string(std::max(count, 0), static_cast<char>(character)));
}

void ZCLString_Trim(ZCLString* string) {
    // Taken as unsigned, so bytes above 127 are not blanks; control characters are.
    const auto is_blank = [](unsigned char character) { return character <= ' '; };
    std::string_view text = string->text;
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    SetCut(string, std::string(text));
}

void ZCLString_Resize(ZCLString* string, int length, bool keep) {
    std::string text = keep ? std::move(string->text) : std::string();
    // Growth pads with zero characters, and without `keep` the whole text consists of them.
    text.resize(std::max(length, 0));
    SetText(string, std::move(text));
}

void ZCLString_RandomIdentifier(ZCLString* string, int length) {
    std::string name;
    for (int i = 0; i < length; ++i) {
        // The first character must be a letter, since identifiers may not begin with a digit.
        const std::string_view choices = i == 0 ? kLetters : kAlphanumerics;
        name += choices[std::rand() % choices.size()];
    }
    SetText(string, std::move(name));
}

int ZCLString_Format(ZCLString* string, const char* format, ...) {
    char text[kMaxFormattedLength + 1];
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // vsnprintf answers the length the full text would have had, or a negative number on error.
    // Clamping cuts long results to what the buffer holds and makes an error an empty text.
    return SetText(string, std::string(text, std::clamp(length, 0, kMaxFormattedLength)));
}

int ZCLString_FormatTime(ZCLString* string, int64_t time) {
    const std::time_t seconds = time;
    const std::tm* fields = std::gmtime(&seconds);
    char text[kMaxFormattedLength + 1];
    // gmtime answers null for a time it cannot represent; the text is then empty.
    return SetText(string, std::string(text, fields ? std::strftime(text, sizeof text, "%c", fields) : 0));
}

int ZCLString_ReadFile(ZILState* state, const char* name, ZCLString* string) {
    // Copied before the string is cleared, because the name may be that string's own text.
    std::string path = OrEmpty(name);
    ZCLString_Clear(string);
    ZILFileHandle file{nullptr, state};
    if (!state->file_input_proc || state->file_input_proc(state, ZIL_File_Open, path.data(), 0, &file) != 0) return -1;
    std::string text;
    const bool was_read = ReadAll(state, &file, text);
    // Closed in a statement of its own, so that this happens even when reading failed. A failure
    // answers -1 and leaves the string cleared.
    const bool was_closed = state->file_input_proc(state, ZIL_File_Close, nullptr, 0, &file) == 0;
    return was_read && was_closed ? SetText(string, std::move(text)) : -1;
}

// With "ab" as the set, "aab1" yields "aab" and answers 3. An empty set takes nothing, whereas in
// ZCLString_SpanExcluding it takes all the rest.
int ZCLString_SpanIncluding(ZCLString* source, const char* set, ZCLString* target) {
    return ConsumeUpTo(source, Unread(source).find_first_not_of(OrEmpty(set)), target);
}

int ZCLString_SpanExcluding(ZCLString* source, const char* set, ZCLString* target) {
    return ConsumeUpTo(source, Unread(source).find_first_of(OrEmpty(set)), target);
}

// Answers the characters consumed, leading blanks included. An integer reaches the target in
// decimal, a float as written: " 0x1F+2" gives "31" and answers 5, while "1.5e3;" gives "1.5e3",
// the value 1500 and the answer 5.
int ZCLString_ScanNumber(ZCLString* source, ZCLString* target, bool* is_float, double* value) {
    const std::string_view text = Unread(source);
    *is_float = false;
    if (value) *value = 0;
    if (text.empty()) return Consume(source, 0, target, {});

    // Text of blanks only gives npos, on which substr would throw.
    const size_t start = std::min(text.find_first_not_of(" \t"), text.size());
    const int base = BaseOfPrefix(text.substr(start));
    size_t end = base == kDecimal ? start : start + 2;
    const double whole = ReadDigits(text, end, base);
    *is_float = base == kDecimal && end < text.size() && std::string_view(".eE").find(text[end]) != std::string::npos;
    if (!*is_float) {
        if (value) *value = whole;
        // Converting a double beyond the range of int is undefined, so the text stops at INT_MAX
        // while `value` keeps the full size: 3000000000 is written as "2147483647".
        return Consume(source, end, target, std::to_string(static_cast<int>(std::min<double>(whole, INT_MAX))));
    }

    char* stop = nullptr;
    // The unread part reaches to the end of the std::string, so it is terminated as strtod
    // requires.
    const double number = std::strtod(text.data(), &stop);
    if (value) *value = number;
    return ConsumeUpTo(source, stop - text.data(), target);
}

void ZCLString_Seek(ZCLString* string, int delta) {
    // Added in 64 bits, so that a large delta cannot overflow before it is clamped.
    string->locator = static_cast<int>(std::clamp<int64_t>(int64_t{string->locator} + delta, 0, string->Length()));
}

// Bytes above 127 come out positive. The answer 0 means the end of the text or a zero character in
// it.
int ZCLString_PeekChar(const ZCLString* string) {
    const std::string_view text = Unread(string);
    return text.empty() ? 0 : static_cast<unsigned char>(text.front());
}
