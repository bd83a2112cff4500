// The script classes string and stringMatch.
//
// A string may hold zero bytes. Cutting and joining keep them, while a search ends at the first one it meets.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "builtins/builtin_class.h"
#include "runtime/number_text.h"

namespace zarvel {
namespace {

using Self = const ZILString&;

// No valid position is negative, so the searches can answer this beside real positions.
constexpr int kNotFound = -1;
// Given as a length, it asks for everything from the index on.
constexpr int kToTheEnd = std::numeric_limits<int>::max();
// EncodeUrl escapes these although they are ASCII. The space is among them, so it becomes %20.
constexpr const char* kReservedInUrl = "$&+,/:;=?@ <>#%{}|\\^~[]`";
// Serves charIsValidForUrl alone. It shares characters such as '&' with the reserved set, so a
// character valid here may still be escaped by EncodeUrl.
constexpr const char* kValidInUrl = "_&,/:;=@#%.$+-?[]()ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// charIsValidForPath refuses these, and the character 0 too, since IsIn finds it in every set.
constexpr const char* kInvalidInPath = "\\\"/:*?<>|";

// Characters.

// The character 0 is in every set.
bool IsIn(int character, const char* set) { return std::strchr(set, static_cast<char>(character)) != nullptr; }

bool IsAscii(int character) { return character >= 0 && character < 0x80; }
// Plain comparisons keep these two, and the case changes built on them, independent of the locale.
bool IsUpper(int character) { return character >= 'A' && character <= 'Z'; }
bool IsLower(int character) { return character >= 'a' && character <= 'z'; }

// The range is tested first because the <cctype> functions are undefined for values outside
// unsigned char other than EOF. A code such as 300 is simply in no class.
template <int (*kTest)(int)>
bool AsciiTest(int character) {
    return IsAscii(character) && kTest(character) != 0;
}

int CharAt(Self self, int index) {
    // The cast makes a byte such as 0xE9 read as 233 and not as a negative number. An index
    // outside the string gives 0, which is also what lastChar answers for an empty string.
    return index >= 0 && index < self.length ? static_cast<unsigned char>(self.data[index]) : 0;
}

// Numbers.

template <class Number>
void AssignNumber(ZILString& self, Number number) {
    // The temporary NumberText lives to the end of this statement, so its view stays valid during
    // the assignment.
    ZILString_AssignText(&self, NumberText(number).View());
}

int ToInt(Self self) {
    using Limits = std::numeric_limits<ZILLong>;
    // strtoll stops at the first character that does not fit: "12abc" gives 12 and "abc" gives 0.
    // Values beyond ZILLong become its nearest limit.
    return static_cast<int>(
        std::clamp<long long>(std::strtoll(self.CStr(), nullptr, 10), Limits::min(), Limits::max()));
}

// Searching.

int PositionIn(Self self, const char* found) { return found ? static_cast<int>(found - self.CStr()) : kNotFound; }

// A negative index searches from the start. The length test keeps the pointer inside the text, as
// an index past the end would lead strchr beyond the terminator.
int IndexOfChar(Self self, int character, int index) {
    index = std::max(index, 0);
    return index < self.length ? PositionIn(self, std::strchr(self.data + index, static_cast<char>(character)))
                               : kNotFound;
}

// At or past the end nothing is found, not even the empty text; ReplaceText relies on this to stop
// after a match at the very end.
int IndexOf(Self self, const char* text, int index) {
    index = std::max(index, 0);
    return index < self.length ? PositionIn(self, std::strstr(self.data + index, text)) : kNotFound;
}

int ToPosition(size_t found) { return found == std::string_view::npos ? kNotFound : static_cast<int>(found); }

// The search runs backwards from the index, and one beyond the end starts at the last character. A
// negative index must be caught, since as a size_t it would become huge and search the whole
// string.
int LastIndexOfChar(Self self, int character, int index) {
    return index < 0 ? kNotFound : ToPosition(self.View().rfind(static_cast<char>(character), index));
}

// The match ends at or before `end`.
int LastIndexOf(Self self, const char* text, int end) {
    // The text is cut at `end` before the search, so the whole match has to fit: in "abcabc",
    // "abc" is found at 3 for end 6, but at 0 for end 5.
    if (end <= 0 || self.length == 0) return kNotFound;
    return ToPosition(std::string_view(self.CStr()).substr(0, end).rfind(text));
}

bool ContainsAt(Self self, int index, Self text) {
    // An empty text is never contained. Subtracting the index, known by then not to be negative,
    // avoids the overflow that index + length could cause. endsWith passes a negative index when
    // the text is longer than the string, which fails here.
    return text.length > 0 && index >= 0 && text.length <= self.length - index &&
           std::strncmp(self.data + index, text.data, text.length) == 0;
}

// Null for an element that searches skip.
const ZILString* KeywordIn(const ZILHandle* element) {
    // Values that are not strings are skipped, and so are empty strings, which would otherwise be
    // found in any text that is not empty.
    return element->type == type_string && element->string->length > 0 ? element->string : nullptr;
}

// Asks whether some keyword occurs or, with `that_occurs` false, whether some keyword is missing.
// containsAllOf negates the second question, so with no usable keyword it answers true while
// containsAnyOf answers false.
bool HasKeyword(Self self, const ZILArray& keywords, bool that_occurs) {
    return std::any_of(keywords.items, keywords.items + keywords.length, [&](const ZILHandle* element) {
        const ZILString* keyword = KeywordIn(element);
        return keyword && (IndexOf(self, keyword->CStr(), 0) != kNotFound) == that_occurs;
    });
}

// `start` counts in the text that was searched, and `length` is that of the text looked for.
// matchString on "one two" with the single keyword "two" gives start 4, length 3, array_index 0.
struct StringMatch {
    int32_t start = 0;
    int32_t length = 0;
    int32_t array_index = 0;
};

StringMatch* NewStringMatch(ZILState* state) { return NewRecord<StringMatch>(state); }

enum class Search { kElementsInText, kTextInElements };

// Reports the first occurrence per element at most. With kTextInElements the roles are reversed:
// the string is looked for in the elements, so `start` is a position in the element. An empty
// string matches nothing.
template <Search kSearch>
ZILArrayPtr Matches(Self self, const ZILArray& array) {
    ZILState* const state = self.owner;
    ZILArrayPtr matches(ZILArray_New(state));
    for (int32_t i = 0; i < array.length && self.length > 0; ++i) {
        const ZILString* element = KeywordIn(array.items[i]);
        if (!element) continue;
        const ZILString* needle = kSearch == Search::kElementsInText ? element : &self;
        const int start = IndexOf(kSearch == Search::kElementsInText ? self : *element, needle->CStr(), 0);
        if (start == kNotFound) continue;
        // The record comes from the state's memory, so the guard has to return it there if
        // anything fails before Append takes it over.
        const auto free = [state](StringMatch* match) { Free(state, match); };
        std::unique_ptr<StringMatch, decltype(free)> match(NewStringMatch(state), free);
        *match = {start, needle->length, i};
        Append(*matches, std::move(match));
    }
    return matches;
}

// Cutting and joining.

std::string_view SubString(Self self, int index, int length) {
    // The view points into the string itself, so it must be copied before the string changes or
    // goes away.
    const Range range(self.length, index, length);
    return self.View().substr(range.start, range.count);
}

// kMeasure is strspn or strcspn: "12ab" with the digits as its set spans "12", and "key=1"
// excluding "=" spans "key". Clamping the index makes one past the end yield an empty text.
template <size_t (*kMeasure)(const char*, const char*)>
std::string_view Span(Self self, const char* set, int index) {
    const char* start = self.CStr() + std::clamp(index, 0, self.length);
    return {start, kMeasure(start, set)};
}

std::string_view Trim(Self self) {
    // Control characters and zero bytes count as blank too. The parameter is unsigned so that
    // bytes from 0x80 up do not turn negative and get trimmed.
    const auto is_blank = [](unsigned char character) { return character <= ' '; };
    std::string_view text = self.View();
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The string with another text in the place of a range.
ZILStringPtr Spliced(Self self, int index, int length, std::string_view replacement) {
    // Inserting is the case of length 0, removing that of an empty replacement. "abcdef" with
    // index 2, length 3 and "X" gives "ab" + "X" + "f".
    const Range range(self.length, index, length);
    ZILStringPtr result(ZILString_NewText(self.owner, self.View().substr(0, range.start)));
    ZILString_AppendText(result.get(), replacement);
    ZILString_AppendText(result.get(), self.View().substr(range.End()));
    return result;
}

// The view has an explicit length, so even the character 0 is inserted as one character.
ZILStringPtr InsertChar(Self self, char character, int index) { return Spliced(self, index, 0, {&character, 1}); }

ZILStringPtr Clone(Self self) { return ZILStringPtr(ZILString_Clone(&self)); }

// A range that does not start inside the string, or has a negative length, leaves the text
// unchanged. An index equal to the length counts as outside, so this never appends.
ZILStringPtr ReplaceRange(Self self, int index, int length, std::string_view replacement) {
    return index < 0 || index >= self.length || length < 0 ? Clone(self) : Spliced(self, index, length, replacement);
}

ZILStringPtr ReplaceText(Self self, const char* search, std::string_view replacement) {
    const int search_length = static_cast<int>(std::strlen(search));
    ZILStringPtr result(ZILString_New(self.owner));
    // An empty search answers the empty text, not a copy.
    if (search_length == 0) return result;
    // `done` is the end of what has been copied. The search resumes there and never looks into a
    // replacement, so replacing "a" by "aa" ends. "banana" with "an" -> "x" finds 1 and 3 and
    // gives "b", "x", "x", "a".
    int done = 0;
    for (int found; (found = IndexOf(self, search, done)) != kNotFound; done = found + search_length) {
        ZILString_AppendText(result.get(), SubString(self, done, found - done));
        ZILString_AppendText(result.get(), replacement);
    }
    // Copies the rest by length, so whatever lies behind a zero byte that ended the search is kept
    // unchanged.
    ZILString_AppendText(result.get(), SubString(self, done, kToTheEnd));
    return result;
}

ZILArrayPtr Split(Self self, Self separators, bool discard_empty) {
    return ZILArrayPtr(ZILString_Split(&self, &separators, discard_empty));
}

ZILStringPtr Fill(ZILState* state, int character, int length) {
    ZILStringPtr result(ZILString_New(state));
    ZILString_Fill(result.get(), character, length);
    return result;
}

// Character by character.

template <class Map>
ZILStringPtr Mapped(Self self, Map map) {
    // Works in place on a copy, byte for byte, so the length stays the same and zero bytes are
    // mapped like others. The map gets values from 0 to 255.
    ZILStringPtr result = Clone(self);
    for (char& character : std::span(result->data, result->length)) {
        character = static_cast<char>(map(static_cast<unsigned char>(character)));
    }
    return result;
}

// Since the map sees 0 to 255, a negative search code matches nothing. The replacement is cut to
// one byte.
ZILStringPtr ReplaceChar(Self self, int search, int replacement) {
    return Mapped(self, [=](int character) { return character == search ? replacement : character; });
}

// Changes ASCII letters alone; bytes from 0x80 up, such as those of UTF-8 sequences, pass through.
ZILStringPtr ToUpper(Self self) {
    return Mapped(self, [](int character) { return IsLower(character) ? character - 'a' + 'A' : character; });
}

ZILStringPtr ToLower(Self self) {
    return Mapped(self, [](int character) { return IsUpper(character) ? character - 'A' + 'a' : character; });
}

ZILStringPtr Reverse(Self self) {
    ZILStringPtr result = Clone(self);
    // Reverses up to the first zero byte; what lies behind it keeps its place.
    std::reverse(result->data, result->data + std::strlen(result->CStr()));
    return result;
}

std::string EncodeUrl(Self self, const char* except) {
    std::string result;
    for (const unsigned char character : self.View()) {
        // Characters in `except` win over the reserved set. IsIn also finds 0 in any set, so a
        // zero byte takes this branch and is dropped by the next line.
        if (IsIn(character, except) || (character >= ' ' && IsAscii(character) && !IsIn(character, kReservedInUrl))) {
            if (character != 0) result += static_cast<char>(character);
        } else {
            // Room for '%', two hex digits and the terminator. The character is unsigned, so two
            // digits always suffice: 0xE9 gives %E9.
            char escape[4];
            ZILSnprintf(escape, sizeof escape, "%%%2.2X", character);
            result += escape;
        }
    }
    return result;
}

// The character that the escape at the index stands for; 0 where there is none.
int EscapeAt(Self self, int index) {
    // CharAt answers 0 past the end, which is no digit, so a '%' among the last two characters is
    // no escape.
    const auto is_digit = [&](int offset) { return AsciiTest<isxdigit>(CharAt(self, index + offset)); };
    if (self.data[index] != '%' || !is_digit(1) || !is_digit(2)) return 0;
    // Both digits have been checked, so stoi cannot throw here; "%41" gives 65.
    return std::stoi(std::string(self.data + index + 1, 2), nullptr, 16);
}

std::string DecodeUrl(Self self, const char* except) {
    std::string result;
    for (int i = 0; i < self.length; ++i) {
        const int escaped = EscapeAt(self, i);
        // Plain characters come as 0, which IsIn finds in any set, so they are copied here. An
        // escape whose character is in `except` stays encoded: its '%' is copied now and its
        // digits in the next rounds. %00 stays as written for the same reason.
        if (IsIn(escaped, except)) {
            result += self.data[i];
        } else {
            result += static_cast<char>(escaped);
            // Together with the loop's own step this passes the three characters of the escape: in
            // "a%20b" it leads from 1 to the "b" at 4.
            i += 2;
        }
    }
    return result;
}

// The processor may change the string, so the walk is over a copy.
std::string Process(Self self, const Delegate& processor, ZILHandle* args) {
    std::string result;
    // The character is signed here, so the processor sees the byte 0xE9 as -23, where charAt
    // answers 233.
    for (const signed char character : std::string(self.View())) {
        const ZILHandleRef answer = processor(character, args);
        // An answer of 0, or one that is no int, drops the character; a processor can delete
        // characters this way.
        const char processed = answer->type == type_int ? static_cast<char>(answer->int_value) : '\0';
        if (processed != '\0') result += processed;
    }
    return result;
}

// Values of any type.

ZILStringPtr Format(ZILState* state, Self format, ZILHandle* value) {
    // An array is handed over whole together with the format, anything else as a single value.
    if (value->type == type_array) return ZILStringPtr(ZILString_FormatValues(value->array, &format));
    ZILStringPtr result(ZILString_New(state));
    ZILString_FormatValue(state, result.get(), format.CStr(), value);
    return result;
}

int Compare(ZILState* state, ZILHandle* a, ZILHandle* b) {
    return ZILString_Compare(ObjectOf<ZILString>(state, a), ObjectOf<ZILString>(state, b));
}

// remove with one argument keeps what stands before the index, so remove(2) on "abcdef" gives
// "ab". isEmpty takes a pointer, not a reference, so that a null string can be asked about and
// counts as empty.
const NativeMember kStringMembers[] = {
    {"delegate\tint\tprocessor(int chr, var args);"},
    {"method\tstring();", Nothing<ZILString>},
    {"method\tstring(const int);", AssignNumber<int>},
    {"method\tstring(const float);", AssignNumber<double>},
    {"explicit\tint\tconvertor();", ToInt},
    {"explicit\tfloat\tconvertor();", [](Self self) { return std::strtod(self.CStr(), nullptr); }},
    {"accessor\tint\tlength();", Field<&ZILString::length>::Get},
    {"accessor\tint\tlastChar();", [](Self self) { return CharAt(self, self.length - 1); }},
    {"method\tint\tcharAt(const int index);", CharAt},
    {"method\tint\tindexOf(const int chr, const int index);", IndexOfChar},
    {"method\tint\tindexOf(const string s, const int index);", IndexOf},
    {"method\tint\tlastIndexOf(const int chr, const int index);", LastIndexOfChar},
    {"method\tint\tlastIndexOf(const string s, const int index);", LastIndexOf},
    {"method\tint\tstartsWith(const string s);", [](Self self, Self text) { return ContainsAt(self, 0, text); }},
    {"method\tint\tendsWith(const string s);",
     [](Self self, Self text) { return ContainsAt(self, self.length - text.length, text); }},
    {"method\tint\tcontainsAt(const int index, const string s);", ContainsAt},
    {"method\tint\tcontainsAnyOf(const string[] keywords);",
     [](Self self, const ZILArray& keywords) { return HasKeyword(self, keywords, true); }},
    {"method\tint\tcontainsAllOf(const string[] keywords);",
     [](Self self, const ZILArray& keywords) { return !HasKeyword(self, keywords, false); }},
    {"method\tstring\tspanIncluding(const string charSet, const int index);", Span<strspn>},
    {"method\tstring\tspanExcluding(const string charSet, const int index);", Span<strcspn>},
    {"method\tstring\tinsert(const int chr, const int index);", InsertChar},
    {"method\tstring\tinsert(const string s, const int index);",
     [](Self self, std::string_view text, int index) { return Spliced(self, index, 0, text); }},
    {"method\tstring\tremove(const int index);", [](Self self, int index) { return SubString(self, 0, index); }},
    {"method\tstring\tremove(const int index, const int length);",
     [](Self self, int index, int length) { return Spliced(self, index, length, ""); }},
    {"method\tstring\treplace(const int schr, const int rchr);", ReplaceChar},
    {"method\tstring\treplace(const string search, const string replace);", ReplaceText},
    {"method\tstring\treplace(const int index, const int length, const string replace);", ReplaceRange},
    {"method\tstring\treverse();", Reverse},
    {"method\tstring\tsubString(const int index);",
     [](Self self, int index) { return SubString(self, index, kToTheEnd); }},
    {"method\tstring\tsubString(const int index, const int length);", SubString},
    {"method\tstring\ttrim();", Trim},
    {"method\tstring\ttoUpper();", ToUpper},
    {"method\tstring\ttoLower();", ToLower},
    {"method\tstring\tencodeUrl(const string except);", EncodeUrl},
    {"method\tstring\tdecodeUrl(const string except);", DecodeUrl},
    {"method\tstring\tprocess(processor fn, var args);", Process},
    {"method\tstring\tclone();", Clone},
    {"method\tstring[]\tsplit(const string separators);",
     [](Self self, Self separators) { return Split(self, separators, false); }},
    {"method\tstring[]\tsplit(const string separators, const int discard);", Split},
    {"method\tstringMatch[]\tmatchString(const string[] keywords);", Matches<Search::kElementsInText>},
    {"method\tstringMatch[]\tmatchArray(const string[] strings);", Matches<Search::kTextInElements>},
    {"function\tstring\tfill(const int chr, const int length);", Fill},
    {"function\tstring\tascii(const int chr);", [](char character) { return std::string(1, character); }},
    {"function\tstring\tformat(const string format, const var v);", Format},
    {"function\tint\tcompare(const var value1, const var value2);", Compare},
    {"function\tstring\tjoin(const string[] values, const string seperator);",
     [](const ZILArray& values, Self separator) { return ZILStringPtr(ZILString_Join(&values, &separator)); }},
    {"function\tint\tcharIsDigit(const int c);", AsciiTest<isdigit>},
    {"function\tint\tcharIsLetter(const int c);", AsciiTest<isalpha>},
    {"function\tint\tcharIsUpperCase(const int c);", IsUpper},
    {"function\tint\tcharIsLowerCase(const int c);", IsLower},
    {"function\tint\tcharIsPunctuation(const int c);", AsciiTest<ispunct>},
    {"function\tint\tcharIsLetterOrDigit(const int c);", AsciiTest<isalnum>},
    {"function\tint\tcharIsControl(const int c);", AsciiTest<iscntrl>},
    {"function\tint\tcharIsWhitespace(const int c);", AsciiTest<isspace>},
    {"function\tint\tcharIsValidForUrl(const int c);", [](int character) { return IsIn(character, kValidInUrl); }},
    {"function\tint\tcharIsValidForPath(const int c);", [](int character) { return !IsIn(character, kInvalidInPath); }},
    {"function\tint\tisEmpty(const string s);", [](const ZILString* text) { return !text || text->length == 0; }},
};

// There are getters alone, so a script can read a match but not change it.
const NativeMember kStringMatchMembers[] = {
    {"accessor int matchStart ();", Field<&StringMatch::start>::Get},
    {"accessor int matchLength ();", Field<&StringMatch::length>::Get},
    {"accessor int arrayIndex ();", Field<&StringMatch::array_index>::Get},
};

// StringMatch holds nothing but ints, so destroying it is just freeing its memory, and there are
// no handles to mark.
const NativeClass kStringMatchClass = BuiltInClass({
    .name = "stringMatch",
    .time_stamp = "05/19/13 17:07:38",
    .description = "Describes the result of string matching operation as returned by the string::matchString() and "
                   "string::matchArray() methods.",
    .objects = {.kind = &object_kind<StringMatch>,
                .create = [](ZILState* state) -> void* { return NewStringMatch(state); },
                .destroy = Free},
    .members = kStringMatchMembers,
});

}  // namespace

// Brings stringMatch along through `family`; that class is local to these sources and is reached
// from here.
const NativeClass kStringClass = BuiltInClass({
    .name = "string",
    .package = "stringMatch",
    .time_stamp = "08/30/2007",
    .description = "Built-in string class for Zarvel.",
    .family = {NativeProc<kStringMatchClass>},
    .objects = InStateMemory<ZILString, ZILString_New, ZILString_Delete>(),
    .returns_declaration = true,
    .members = kStringMembers,
});

}  // namespace zarvel
