#include "gui/views/alignment.h"

namespace ZTools {
namespace {

// What a mode does along one axis.
enum class Rule { kStay, kToStart, kToEnd, kCenter, kGrow, kShift, kFill };

struct AlignMode {
    const char* name;
    Align align;
    Rule horizontal;
    Rule vertical;
};

// In the order of the enumeration.
constexpr AlignMode kModes[] = {
    {"none", Align::kNone, Rule::kStay, Rule::kStay},
    {"left", Align::kLeft, Rule::kToStart, Rule::kStay},
    {"top", Align::kTop, Rule::kStay, Rule::kToStart},
    {"right", Align::kRight, Rule::kToEnd, Rule::kStay},
    {"bottom", Align::kBottom, Rule::kStay, Rule::kToEnd},
    {"topleft", Align::kTopLeft, Rule::kToStart, Rule::kToStart},
    {"bottomright", Align::kBottomRight, Rule::kToEnd, Rule::kToEnd},
    {"vcenter", Align::kVCenter, Rule::kStay, Rule::kCenter},
    {"hcenter", Align::kHCenter, Rule::kCenter, Rule::kStay},
    {"center", Align::kCenter, Rule::kCenter, Rule::kCenter},
    {"vresize", Align::kVResize, Rule::kStay, Rule::kGrow},
    {"hresize", Align::kHResize, Rule::kGrow, Rule::kStay},
    {"resize", Align::kResize, Rule::kGrow, Rule::kGrow},
    {"hadjust", Align::kHAdjust, Rule::kShift, Rule::kStay},
    {"vadjust", Align::kVAdjust, Rule::kStay, Rule::kShift},
    {"adjust", Align::kAdjust, Rule::kShift, Rule::kShift},
    {"vresizeabs", Align::kVResizeAbs, Rule::kStay, Rule::kFill},
    {"hresizeabs", Align::kHResizeAbs, Rule::kFill, Rule::kStay},
    {"resizeabs", Align::kResizeAbs, Rule::kFill, Rule::kFill},
};

struct Span {
    int start;
    int end;

    int Length() const { return end - start; }
};

struct Change {
    int move = 0;
    int resize = 0;
};

Change Apply(Rule rule, Span child, Span parent, int growth) {
    switch (rule) {
        case Rule::kStay: break;
        case Rule::kToStart: return {parent.start - child.start, 0};
        case Rule::kToEnd: return {parent.end - child.end, 0};
        case Rule::kCenter: return {(parent.Length() - child.Length()) / 2 - child.start, 0};
        case Rule::kGrow: return {0, growth};
        case Rule::kShift: return {growth, 0};
        case Rule::kFill: return {0, parent.Length() - child.Length()};
    }
    return {};
}

}  // namespace

int ParseAlignValue(const ZString& text, Align& align) {
    for (const AlignMode& mode : kModes) {
        if (text.CompareNoCase(mode.name) != 0) continue;
        align = mode.align;
        return kOk;
    }
    return kZMLIllegalValue;
}

void AlignChild(ZView& child, const ZRect& parent, ZPoint growth) {
    const AlignMode& mode = kModes[static_cast<size_t>(child.GetAlign())];
    const ZRect rect = child.GetRect();
    const Change x = Apply(mode.horizontal, {rect.left, rect.right}, {parent.left, parent.right}, growth.x);
    const Change y = Apply(mode.vertical, {rect.top, rect.bottom}, {parent.top, parent.bottom}, growth.y);
    child.MoveBy(x.move, y.move);
    child.ResizeBy(x.resize, y.resize);
}

}  // namespace ZTools
