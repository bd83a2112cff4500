/*
 * Gives scripts the value classes of the console: positions, sizes, rectangles, colours and the
 * options of the line editor. The member tables tie script declarations to small bodies that work
 * directly on the structs of values.h, and the class objects at the end wrap those tables.
 * Constructors assign a whole new value to an object that already exists, so running one again
 * leaves nothing of the old state. Coordinates pass through Short on their way in and are cut to
 * 16 bits, while the comparisons share one template that relies on the SortKey overloads.
 */
#include <array>

#include "natives/console/console_classes.h"
#include "natives/console/values.h"

namespace natives {
namespace {

// The general template is left undefined. The specialisation takes both the struct and the field
// from a pointer to member, so the tables name the field alone, as in Coordinate<&Location::x>.
template <auto kField>
struct Coordinate;
template <typename T, Short T::*kField>
struct Coordinate<kField> {
    static int Get(T& self) { return self.*kField; }
    // The assignment builds a Short, so a value outside the 16-bit range wraps: 70000 is stored as
    // 4464.
    static void Set(T& self, int value) { self.*kField = value; }
};

template <typename T>
void Reset(T& self) {
    // The result is what the struct's own defaults say: zero for coordinates, green on black for a
    // CharColor. A SmallRect with four zero edges still covers one cell, because its edges lie
    // inside.
    self = T();
}

template <typename T>
void SetPair(T& self, int first, int second) {
    // The order of the fields in the struct is the order of the script's arguments, so swapping x
    // and y in Location would swap them for scripts too. A CharColor made this way keeps its
    // numbers as given, without the reduction that its setters apply.
    self = {first, second};
}

// Rows count before columns, which is reading order: (5, 1) comes before (0, 2), because {1, 5} is
// less than {2, 0}.
std::array<int, 2> SortKey(const Location& c) { return {c.y, c.x}; }
std::array<int, 2> SortKey(const SmallSize& s) { return {s.height, s.width}; }
// Size decides first and position breaks the tie, so equal keys mean equal rectangles.
std::array<int, 4> SortKey(const SmallRect& r) { return {r.Height(), r.Width(), r.top, r.left}; }

// 1 when the first value comes first. Whatever is not a T comes before every T.
template <typename T>
int Compare(ZILState* state, ZILHandle* first, ZILHandle* second) {
    const T* a = ObjectOf<T>(state, first);
    const T* b = ObjectOf<T>(state, second);
    // A null pointer marks a value that is not a T. If just the first is null the answer is 1 - 0
    // = 1, if just the second is it is -1, and two such values count as equal with 0.
    if (!a || !b) return !a - !b;
    // The sign is the reverse of strcmp's. For the locations (5, 1) and (0, 2) this gives 1 - 0 =
    // 1, and for equal keys 0 - 0 = 0.
    return (SortKey(*a) < SortKey(*b)) - (SortKey(*b) < SortKey(*a));
}

const NativeMember kLocationMembers[] = {
    {"method Location ();", Reset<Location>},
    {"method Location (const int x, const int y);", SetPair<Location>},
    {"method Location (const Location src);", CopyOf<Location>},
    {"accessor int X ();", Coordinate<&Location::x>::Get},
    {"accessor int Y ();", Coordinate<&Location::y>::Get},
    {"accessor X (const int);", Coordinate<&Location::x>::Set},
    {"accessor Y (const int);", Coordinate<&Location::y>::Set},
    {"function int Compare (const var v1, const var v2);", Compare<Location>},
};

const NativeMember kSizeMembers[] = {
    {"method SmallSize ();", Reset<SmallSize>},
    {"method SmallSize (const int width, const int height);", SetPair<SmallSize>},
    {"method SmallSize (const SmallSize src);", CopyOf<SmallSize>},
    {"accessor int Width ();", Coordinate<&SmallSize::width>::Get},
    {"accessor int Height ();", Coordinate<&SmallSize::height>::Get},
    {"accessor Width (const int);", Coordinate<&SmallSize::width>::Set},
    {"accessor Height (const int);", Coordinate<&SmallSize::height>::Set},
    {"function int Compare (const var v1, const var v2);", Compare<SmallSize>},
};

// Shared by the constructors and by the Location and Size setters, so that the step from a size to
// inside edges is made in one place, SmallRect::At.
void Place(SmallRect& self, const Location& corner, const SmallSize& size) { self = SmallRect::At(corner, size); }

void Offset(SmallRect& self, int16_t x, int16_t y) {
    // The sums are made in int and cut to 16 bits when they are stored, so an edge pushed past
    // 32767 wraps to a negative one.
    self = {self.left + x, self.top + y, self.right + x, self.bottom + y};
}

// Moves both sides, so the width changes by twice dx: edges 2 and 4 with dx = 1 become 1 and 5,
// and the width goes from 3 to 5. A negative dx shrinks the rectangle and can carry the left edge
// past the right one.
void Inflate(SmallRect& self, int16_t dx, int16_t dy) {
    self = {self.left - dx, self.top - dy, self.right + dx, self.bottom + dy};
}

// The setters differ in what they hold still. Location keeps the size and moves all edges; Size,
// Width and Height keep the upper left corner; Left, Top, Right and Bottom move one edge and so
// change the size. Setting Width to 3 with left at 5 puts right at 5 + 3 - 1 = 7.
const NativeMember kRectMembers[] = {
    {"method SmallRect ();", Reset<SmallRect>},
    {"method SmallRect (const Location c, const SmallSize s);", Place},
    {"method SmallRect (const int x, const int y, const int w, const int h);",
     [](SmallRect& self, int x, int y, int w, int h) {
         // The braces turn the four numbers into Shorts, so they are cut to 16 bits before the
         // edges are worked out.
         Place(self, {x, y}, {w, h});
     }},
    {"method SmallRect (const SmallRect src);", CopyOf<SmallRect>},
    {"method Offset (const int x, const int y);", Offset},
    {"method Inflate (const int dx, const int dy);", Inflate},
    {"method int Contains (const Location c);", [](SmallRect& self, const Location& c) { return self.Contains(c); }},
    {"method int Contains (const SmallRect r);", [](SmallRect& self, const SmallRect& r) { return self.Contains(r); }},
    {"method int Overlaps (const SmallRect r);", Method<&SmallRect::Overlaps>},
    {"accessor Location Location ();", Method<&SmallRect::Corner>},
    {"accessor SmallSize Size ();", Method<&SmallRect::Size>},
    {"accessor int Left ();", Coordinate<&SmallRect::left>::Get},
    {"accessor int Top ();", Coordinate<&SmallRect::top>::Get},
    {"accessor int Right ();", Coordinate<&SmallRect::right>::Get},
    {"accessor int Bottom ();", Coordinate<&SmallRect::bottom>::Get},
    {"accessor int Width ();", Method<&SmallRect::Width>},
    {"accessor int Height ();", Method<&SmallRect::Height>},
    {"accessor Location (const Location c);", [](SmallRect& self, const Location& c) { Place(self, c, self.Size()); }},
    {"accessor Size (const SmallSize s);", [](SmallRect& self, const SmallSize& s) { Place(self, self.Corner(), s); }},
    {"accessor Left (const int);", Coordinate<&SmallRect::left>::Set},
    {"accessor Top (const int);", Coordinate<&SmallRect::top>::Set},
    {"accessor Right (const int);", Coordinate<&SmallRect::right>::Set},
    {"accessor Bottom (const int);", Coordinate<&SmallRect::bottom>::Set},
    {"accessor Width (const int);", [](SmallRect& self, int16_t width) { self.right = self.left + width - 1; }},
    {"accessor Height (const int);", [](SmallRect& self, int16_t height) { self.bottom = self.top + height - 1; }},
    {"function int Compare (const var v1, const var v2);", Compare<SmallRect>},
};

// The constants are indexes into the table of CharColor::BitsOf, not console attribute bits, so
// their numbers and that table must change together. The setters reduce by 16, which makes 20 into
// 4; a negative number keeps its sign, as % does in C++.
const NativeMember kColorMembers[] = {
    {"method CharColor ();", Reset<CharColor>},
    {"method CharColor (const int foreground, const int background);", SetPair<CharColor>},
    {"method CharColor (const CharColor src);", CopyOf<CharColor>},
    {"accessor int Foreground ();", Field<&CharColor::foreground>::Get},
    {"accessor int Background ();", Field<&CharColor::background>::Get},
    {"accessor Foreground (const int c);", [](CharColor& self, int c) { self.foreground = c % CharColor::kCount; }},
    {"accessor Background (const int c);", [](CharColor& self, int c) { self.background = c % CharColor::kCount; }},
    {"const int Black", CharColor::kBlack},
    {"const int Red", 1},
    {"const int Green", CharColor::kGreen},
    {"const int Blue", 3},
    {"const int Yellow", 4},
    {"const int Magenta", 5},
    {"const int Cyan", 6},
    {"const int Gray", 7},
    {"const int LightGray", 8},
    {"const int LightRed", 9},
    {"const int LightGreen", 10},
    {"const int LightBlue", 11},
    {"const int LightYellow", 12},
    {"const int LightMagenta", 13},
    {"const int LightCyan", 14},
    {"const int White", 15},
};

using Options = ReadStringOptions;

void MakeOptions(Options& self, const SmallRect& rect, int max_length, const CharColor& color) {
    // Starting from fresh options clears the text, the results and the key permissions of an
    // earlier use. It has to come before the three assignments, which it would otherwise undo.
    self = Options();
    self.rect = rect;
    self.max_length = max_length;
    self.color = color;
}

// MaxLength, Color, Location and Size have getters alone, so a script settles them in the
// constructor. EndKey and ActualLength are results that the line editor writes. String works both
// ways: it holds the text to start with, and the editor changes that same text in place.
const NativeMember kOptionsMembers[] = {
    {"method ReadStringOptions (const SmallRect r);",
     [](Options& self, const SmallRect& r) { MakeOptions(self, r, Options::kDefaultMaxLength, {}); }},
    {"method ReadStringOptions (const SmallRect r, const int length);",
     [](Options& self, const SmallRect& r, int length) { MakeOptions(self, r, length, {}); }},
    {"method ReadStringOptions (const SmallRect r, const int length, const CharColor color);", MakeOptions},
    {"accessor int AllowKeyEscape ();", Field<&Options::allow_key_escape>::Get},
    {"accessor int AllowKeyReturn ();", Field<&Options::allow_key_return>::Get},
    {"accessor int AllowKeyTab ();", Field<&Options::allow_key_tab>::Get},
    {"accessor int AllowKeyUp ();", Field<&Options::allow_key_up>::Get},
    {"accessor int AllowKeyDown ();", Field<&Options::allow_key_down>::Get},
    {"accessor int AllowOnlyDigits ();", Field<&Options::allow_only_digits>::Get},
    {"accessor string AllowedCharSet ();", Field<&Options::allowed_char_set>::Get},
    {"accessor string String ();", Field<&Options::text>::Get},
    {"accessor AllowKeyEscape (const int);", Field<&Options::allow_key_escape>::Set},
    {"accessor AllowKeyReturn (const int);", Field<&Options::allow_key_return>::Set},
    {"accessor AllowKeyTab (const int);", Field<&Options::allow_key_tab>::Set},
    {"accessor AllowKeyUp (const int);", Field<&Options::allow_key_up>::Set},
    {"accessor AllowKeyDown (const int);", Field<&Options::allow_key_down>::Set},
    {"accessor AllowOnlyDigits (const int);", Field<&Options::allow_only_digits>::Set},
    {"accessor AllowedCharSet (const string);", Field<&Options::allowed_char_set>::Set},
    {"accessor String (const string);", Field<&Options::text>::Set},
    {"accessor int EndKey ();", Field<&Options::end_key>::Get},
    {"accessor int MaxLength ();", Field<&Options::max_length>::Get},
    {"accessor int ActualLength ();", Field<&Options::actual_length>::Get},
    {"accessor CharColor Color ();", Field<&Options::color>::Get},
    {"accessor Location Location ();", [](Options& self) { return self.rect.Corner(); }},
    {"accessor SmallSize Size ();",
     [](Options& self) {
         // Answers the distance from the first cell to the last, one less than SmallRect's Size in
         // both directions: a field of 10 by 3 cells reads as 9 and 2.
         return SmallSize{self.rect.Width() - 1, self.rect.Height() - 1};
     }},
};

}  // namespace

const NativeClass kLocationClass({
    .name = "Location",
    .time_stamp = kConsoleTimeStamp,
    .description = "A native Location class for Zarvel.",
    .objects = Owned<Location>(),
    .members = kLocationMembers,
});

const NativeClass kSmallSizeClass({
    .name = "SmallSize",
    .time_stamp = kConsoleTimeStamp,
    .description = "Describes a zero-based size in character units.",
    .objects = Owned<SmallSize>(),
    .members = kSizeMembers,
});

// The package names the two classes that the member declarations mention as arguments and answers.
const NativeClass kSmallRectClass({
    .name = "SmallRect",
    .package = "Location, SmallSize",
    .time_stamp = kConsoleTimeStamp,
    .description = "A native SmallRect class for Zarvel.",
    .objects = Owned<SmallRect>(),
    .members = kRectMembers,
});

const NativeClass kCharColorClass({
    .name = "CharColor",
    .time_stamp = "04/12/12 13:51:52",
    .description = "A native CharColor class for Zarvel.",
    .objects = Owned<CharColor>(),
    .members = kColorMembers,
});

const NativeClass kReadStringOptionsClass({
    .name = "ReadStringOptions",
    .package = "SmallRect, Location, SmallSize",
    .time_stamp = "04/08/12 13:32:18",
    .description = "A native ReadStringOptions class for Zarvel.",
    .objects = Owned<Options>(),
    .members = kOptionsMembers,
});

}  // namespace natives
