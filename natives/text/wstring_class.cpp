// The script class wstring: UTF-16 text. No member changes its object.
#include "builtins/format.h"
#include "natives/library.h"

namespace natives {
namespace {

using Text = ZTools::ZWideString;
using Formatter = zarvel::Formatter<char16_t>;

// A length of 0 is normal for empty input, so it counts as a failure only when there was something
// to convert.
Text Decoded(std::string_view utf8) {
    Text text;
    const int length = text.ConvertFrom(utf8, platform::kCodePageUtf8);
    if (length == 0 && !utf8.empty()) Raise(ZIL_VM_Allocation_Failed);
    return text;
}

// Empty for an unknown code page.
std::string Encoded(const Text& self, int code_page) { return platform::EncodeText(self, code_page).value_or(""); }

// The body for a member that answers a copy on which `kEdit` has run.
template <auto kEdit, class... Arguments>
constexpr auto Edited = [](const Text& self, Arguments... arguments) {
    // Working on a copy keeps the object unchanged, and it also covers a text passed to itself: in
    // x.append(x) the argument refers to self, which is read while only the copy is written. Each
    // edit reports whether it had room, and a failed one raises instead of answering a half-made
    // text.
    Text copy = self;
    RaiseIfNoRoom((copy.*kEdit)(arguments...));
    return copy;
};

// The body for a member that hands another wstring to a method that takes a view.
template <auto kQuery, class... Arguments>
constexpr auto With =
    [](const Text& self, const Text& other, Arguments... arguments) { return (self.*kQuery)(other, arguments...); };

// kMeasure counts how many units from index on belong to the span, and SubString takes that many.
// With SpanExcluding and the set "=", "key=value" gives "key" from index 0 (3 units) and "value"
// from index 4 (5 units).
template <auto kMeasure>
Text Span(const Text& self, const Text& set, int index) {
    return self.SubString(index, (self.*kMeasure)(set, index));
}

// Each unit of separators is a separator by itself, not the string as a whole. Splitting "a;;b;"
// at ";" visits positions 0, 2 and 3 and gives "a", "" and "b"; the next position, 5, is the
// length, so the last separator adds no empty piece. An empty text gives no pieces at all, even
// when empty ones are kept.
std::vector<Text> Split(const Text& self, const Text& separators, bool discard_empty) {
    std::vector<Text> parts;
    for (int position = 0; position < self.GetLength();) {
        const int length = self.SpanExcluding(separators, position);
        if (length > 0 || !discard_empty) parts.push_back(self.SubString(position, length));
        position += length + 1;
    }
    return parts;
}

// As string.join does, this skips an element of another type together with its separator.
Text Join(ZILState* state, const ZILArray& strings, const Text& separator) {
    // Whether a separator follows a part depends on its index alone, not on what comes after it.
    // With ",", the elements "a", "b" and an int give "a,b,".
    Text joined;
    for (int index = 0; index < strings.length; ++index) {
        const Text* part = ObjectOf<Text>(state, strings.items[index]);
        if (!part) continue;
        RaiseIfNoRoom(joined.Append(*part));
        if (index + 1 < strings.length) RaiseIfNoRoom(joined.Append(separator));
    }
    return joined;
}

// The formatter works on UTF-16, so a plain string is decoded from UTF-8 before it is formatted. A
// value of any other type is shown as the name of its type, and the conversion in format then has
// no effect on it.
Formatter::Text FormatValue(ZILState* state, Formatter::View format, const ZILHandle* value) {
    if (value->type == type_int) return Formatter::One(format, value->int_value);
    if (value->type == type_float) return Formatter::One(format, value->float_value);
    if (value->type == type_string) return Formatter::One(format, Decoded(value->string->View()));
    if (const Text* text = ObjectOf<Text>(state, value)) return Formatter::One(format, *text);
    return Decoded(ZILGetTypeName(state, value->type)).Str();
}

// A value that is no array is formatted by itself with the whole format. With an array, each
// conversion is handed over separately, together with the index of the element it is to show.
Text Format(ZILState* state, const Text& format, const ZILHandle* value) {
    const ZILArray* values = ObjectOf<ZILArray>(state, value);
    if (!values) return FormatValue(state, format, value);

    // Keeps an upper bound of the result's length, so that an oversized one is refused while it is
    // still being put together. It starts with the whole format, conversions included: "%d-%d"
    // with 10 and 20 counts 5 + 2 + 2 = 9, though "10-20" has only 5 units.
    size_t length = format.GetLength();
    return Formatter::Each(format, values->length, [&](Formatter::View conversion, size_t index) {
        Formatter::Text piece = FormatValue(state, conversion, values->items[index]);
        length += piece.size();
        if (length > ZTools::kMaxStringLength) Raise(ZIL_VM_Allocation_Failed);
        return piece;
    });
}

// The constructor entries are the ones that write to the object; the edits go through Edited and
// answer a new text. With is for methods that take a view where the script passes another wstring.
// Indexes and lengths count UTF-16 units, so a character stored as a surrogate pair counts as two.
// Text from a script string is read as UTF-8, and the convertor writes UTF-8 again, so the two
// directions agree.
const NativeMember kMembers[] = {
    {"method wstring ();", [](Text& self) { self.Clear(); }},
    {"method wstring (const wstring src);", CopyOf<Text>},
    {"method wstring (const string src);", [](Text& self, std::string_view source) { self = Decoded(source); }},
    {"method wstring (const int chr, const int length);",
     [](Text& self, char16_t ch, int length) { RaiseIfNoRoom(self.Fill(ch, length)); }},
    {"method string convertor ();", [](const Text& self) { return Encoded(self, platform::kCodePageUtf8); }},
    {"method int charAt (const int index);", [](const Text& self, int index) { return self[index]; }},
    {"method int compare (const wstring src);", With<&Text::Compare>},
    {"method int compare (const wstring src, const int length);", With<&Text::CompareN, int>},
    {"method int compareNoCase (const wstring src);", With<&Text::CompareNoCase>},
    {"method int compareNoCase (const wstring src, const int length);", With<&Text::CompareNoCaseN, int>},
    {"method int containsOnly (const wstring charSet);", With<&Text::ContainsOnly>},
    {"method int containsOneOf (const wstring charSet);", With<&Text::ContainsOneOf>},
    {"method wstring reverse ();", Edited<&Text::Reverse>},
    {"method wstring toUpper ();", Edited<&Text::ToUpper>},
    {"method wstring toLower ();", Edited<&Text::ToLower>},
    {"method wstring append (const wstring src);", Edited<&Text::Append, const Text&>},
    {"method wstring insert (const wstring src, const int index);", Edited<&Text::Insert, const Text&, int>},
    {"method wstring remove (const int index, const int length);", Edited<&Text::Remove, int, int>},
    {"method wstring subString (const int index);", [](const Text& self, int index) { return self.SubString(index); }},
    {"method wstring subString (const int index, const int length);", Method<&Text::SubString>},
    {"method wstring replace (const wstring search, const wstring repl);",
     Edited<&Text::Replace, const Text&, const Text&>},
    {"method int indexOf (const int chr, const int index);", Method<&Text::FindChar>},
    {"method int indexOf (const wstring src, const int index);", With<&Text::FindString, int>},
    {"method int lastIndexOf (const int chr, const int index);", Method<&Text::ReverseFindChar>},
    {"method wstring spanIncluding (const wstring charSet, const int index);", Span<&Text::SpanIncluding>},
    {"method wstring spanExcluding (const wstring charSet, const int index);", Span<&Text::SpanExcluding>},
    {"method wstring[] split (const wstring seperators, const int discard);", Split},
    {"method string toString (const int codepage);", Encoded},
    {"accessor int length ();", Method<&Text::GetLength>},
    {"accessor int lastChar ();", Method<&Text::LastChar>},
    {"accessor int isEmpty ();", Method<&Text::IsEmpty>},
    {"function wstring format (const wstring format, const var v);", Format},
    {"function wstring join (const wstring[] strings, const wstring separator);", Join},
    {"const int UTF8", platform::kCodePageUtf8},
    {"const int ANSI", platform::kCodePageAscii},
};

}  // namespace

const NativeClass kWideStringClass({
    .name = "wstring",
    .time_stamp = "04/05/14 20:23:14",
    .description = "A wide character string for unicode support.",
    .objects = Owned<Text>(),
    .members = kMembers,
});

}  // namespace natives
