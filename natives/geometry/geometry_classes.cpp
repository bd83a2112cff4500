// The script classes Point, Size and Rect. Their arithmetic wraps around, as that of script ints does.
#include "foundation/geometry.h"
#include "natives/library.h"

namespace natives {
namespace {

using ZTools::WrappingAdd;
using ZTools::WrappingSubtract;
using ZTools::ZPoint;
using ZTools::ZRect;

constexpr const char* kUnnamedAuthor = "YOUR NAME HERE";

// Point.

int Clipped(int value, int low, int end) { return value < low ? low : value >= end ? WrappingSubtract(end, 1) : value; }

void ClipToRect(ZPoint& self, const ZRect& rect) {
    self = {Clipped(self.x, rect.left, rect.right), Clipped(self.y, rect.top, rect.bottom)};
}

const NativeMember kPointMembers[] = {
    {"method Point ();", Nothing<ZPoint>},
    {"method Point (const Point src);", CopyOf<ZPoint>},
    {"method Point (const int x, const int y);",
     [](ZPoint& self, int x, int y) {
         self = {x, y};
     }},
    {"method int IsEqual (const Point src);", [](ZPoint& self, const ZPoint& other) { return self == other; }},
    {"method int IsInside (const Rect r);", [](ZPoint& self, const ZRect& rect) { return rect.Contains(self); }},
    {"method ClipToRect (const Rect r);", ClipToRect},
    {"method Offset (const int x, const int y);", Method<&ZPoint::Offset>},
    {"method AddPoint (const Point src);", [](ZPoint& self, const ZPoint& other) { self += other; }},
    {"method SubPoint (const Point src);", [](ZPoint& self, const ZPoint& other) { self -= other; }},
    {"accessor int X ();", Field<&ZPoint::x>::Get},
    {"accessor int Y ();", Field<&ZPoint::y>::Get},
    {"accessor X (const int);", Field<&ZPoint::x>::Set},
    {"accessor Y (const int);", Field<&ZPoint::y>::Set},
};

// Size.

struct Size {
    int width = 0;
    int height = 0;

    void Resize(int new_width, int new_height) { *this = {new_width, new_height}; }
    void ResizeBy(int dw, int dh) { Resize(WrappingAdd(width, dw), WrappingAdd(height, dh)); }
    void Add(const Size& other) { ResizeBy(other.width, other.height); }
    void Subtract(const Size& other) {
        Resize(WrappingSubtract(width, other.width), WrappingSubtract(height, other.height));
    }
    bool operator==(const Size&) const = default;
};

// Nothing for a value that is no size, which puts it below all sizes.
std::optional<int32_t> AreaOf(ZILState* state, const ZILHandle* value) {
    const Size* size = ObjectOf<Size>(state, value);
    if (!size) return std::nullopt;
    return static_cast<int32_t>(int64_t{size->width} * size->height);
}

int CompareAreas(ZILState* state, ZILHandle* first, ZILHandle* second) {
    const std::optional<int32_t> a = AreaOf(state, first), b = AreaOf(state, second);
    return (a > b) - (a < b);
}

const NativeMember kSizeMembers[] = {
    {"method Size ();", Nothing<Size>},
    {"method Size (const int width, const int height);", Method<&Size::Resize>},
    {"method Size (const Size src);", CopyOf<Size>},
    {"method int IsEqual (const Size src);", [](Size& self, const Size& other) { return self == other; }},
    {"method Resize (const int width, const int height);", Method<&Size::Resize>},
    {"method ResizeBy (const int dw, const int dh);", Method<&Size::ResizeBy>},
    {"method AddSize (const Size src);", Method<&Size::Add>},
    {"method SubSize (const Size src);", Method<&Size::Subtract>},
    {"accessor int Width ();", Field<&Size::width>::Get},
    {"accessor int Height ();", Field<&Size::height>::Get},
    {"accessor Width (const int);", Field<&Size::width>::Set},
    {"accessor Height (const int);", Field<&Size::height>::Set},
    {"function int Compare (const var v1, const var v2);", CompareAreas},
};

// Rect.

ZRect Between(ZPoint top_left, ZPoint bottom_right) { return {top_left.x, top_left.y, bottom_right.x, bottom_right.y}; }

void MoveCorners(ZRect& rect, ZPoint top_left_by, ZPoint bottom_right_by) {
    rect = Between(rect.TopLeft() + top_left_by, RectBottomRight(rect) + bottom_right_by);
}

bool IsInside(const ZRect& self, const ZRect& outer) {
    return self.left >= outer.left && self.top >= outer.top && self.right <= outer.right && self.bottom <= outer.bottom;
}

const NativeMember kRectMembers[] = {
    {"function Rect FromPoint (const Point pt, int w, int h);",
     [](const ZPoint& corner, int w, int h) {
         return ZRect::At(corner, ZPoint{w, h});
     }},
    {"function Rect FromSize (const int w, const int h);",
     [](int w, int h) {
         return ZRect{0, 0, w, h};
     }},
    {"method Rect ();", Nothing<ZRect>},
    {"method Rect (const Rect src);", CopyOf<ZRect>},
    {"method Rect (const Point tl, const Point br);",
     [](ZRect& self, const ZPoint& top_left, const ZPoint& bottom_right) { self = Between(top_left, bottom_right); }},
    {"method Rect (const int l, const int t, const int r, const int b);",
     [](ZRect& self, int l, int t, int r, int b) {
         self = ZRect{l, t, r, b};
     }},
    {"method int IsEqual (const Rect src);", Method<&ZRect::Equals>},
    {"method int IsInside (const Rect src);", IsInside},
    {"method int IsOverlapping (const Rect src);", ZTools::RectIntersects},
    {"method int ClipInside (const Rect src);", Method<&ZRect::Intersect>},
    {"method int ClipDestination (Rect dest, Point src);",
     [](ZRect& self, ZRect& destination, ZPoint& source) { return RectClip(destination, self, source); }},
    {"method MoveTo (const Point src);", [](ZRect& self, const ZPoint& corner) { self.MoveTo(corner); }},
    {"method Offset (const int x, const int y);", [](ZRect& self, int x, int y) { self.Offset(x, y); }},
    {"method CenterIn (const Rect src);", Method<&ZRect::CenterIn>},
    {"method HCenterIn (const Rect src);", Method<&ZRect::CenterHorizontallyIn>},
    {"method VCenterIn (const Rect src);", Method<&ZRect::CenterVerticallyIn>},
    {"method Resize (const int w, const int h);",
     [](ZRect& self, int w, int h) {
         self = ZRect::At(self.TopLeft(), ZPoint{w, h});
     }},
    {"method ResizeBy (const int dx, const int dy);",
     [](ZRect& self, int dx, int dy) {
         MoveCorners(self, ZPoint(), ZPoint{dx, dy});
     }},
    {"method Scale (const int dx, const int dy);",
     [](ZRect& self, int dx, int dy) {
         MoveCorners(self, -ZPoint{dx, dy}, ZPoint{dx, dy});
     }},
    {"method AddPoint (const Point src);", [](ZRect& self, const ZPoint& distance) { self.Offset(distance); }},
    {"method SubPoint (const Point src);", [](ZRect& self, const ZPoint& distance) { self.Offset(-distance); }},
    {"method AddRect (const Rect src);",
     [](ZRect& self, const ZRect& other) { MoveCorners(self, other.TopLeft(), RectBottomRight(other)); }},
    {"method SubRect (const Rect src);",
     [](ZRect& self, const ZRect& other) { MoveCorners(self, -other.TopLeft(), -RectBottomRight(other)); }},
    {"method Combine (const Rect src);", ZTools::RectUnion},
    {"accessor int Left ();", Field<&ZRect::left>::Get},
    {"accessor int Top ();", Field<&ZRect::top>::Get},
    {"accessor int Right ();", Field<&ZRect::right>::Get},
    {"accessor int Bottom ();", Field<&ZRect::bottom>::Get},
    {"accessor Left (const int);", Field<&ZRect::left>::Set},
    {"accessor Top (const int);", Field<&ZRect::top>::Set},
    {"accessor Right (const int);", Field<&ZRect::right>::Set},
    {"accessor Bottom (const int);", Field<&ZRect::bottom>::Set},
    {"accessor int Width ();", Method<&ZRect::Width>},
    {"accessor int Height ();", Method<&ZRect::Height>},
    {"accessor Point TopLeft ();", Method<&ZRect::TopLeft>},
    {"accessor Point BottomRight ();", ZTools::RectBottomRight},
    {"accessor int Empty ();", Method<&ZRect::IsEmpty>},
};

}  // namespace

const NativeClass kPointClass({
    .name = "Point",
    .package = "Rect",
    .version = kVersionOne,
    .time_stamp = "01.02.2010",
    .author = kUnnamedAuthor,
    .description = "A native Point class for Zarvel.",
    .objects = Owned<ZPoint>(),
    .members = kPointMembers,
});

const NativeClass kSizeClass({
    .name = "Size",
    .time_stamp = "04/11/14 20:02:32",
    .description = "Describes a graphical object's size in height and width.",
    .objects = Owned<Size>(),
    .members = kSizeMembers,
});

const NativeClass kRectClass({
    .name = "Rect",
    .package = "Point",
    .version = kVersionOne,
    .time_stamp = "01.02.2010",
    .author = kUnnamedAuthor,
    .description = "A native Rect class for Zarvel.",
    .objects = Owned<ZRect>(),
    .members = kRectMembers,
});

}  // namespace natives
