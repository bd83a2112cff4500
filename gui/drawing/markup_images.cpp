/*
 * Turns the text of markup properties into calls on a bitmap or an icon. Both SetProperty methods
 * trim the value, pick a branch by the property's name, and answer kOk, an error code or
 * kZMLUnknownProperty. An icon looks its bitmap up through the parser and holds it by a weak
 * reference only.
 */
#include "gui/drawing/markup_images.h"

#include <algorithm>
#include <cmath>

#include "markup/value_parsers.h"

namespace ZTools {
namespace {

constexpr ZMLNamedValue kModes[] = {{"normal", kBitmapDevice}, {"extended", kBitmapPixels}};

constexpr ZMLNamedValue kStateProperties[] = {
    {"source", kIconNormal},
    {"hover", kIconHover},
    {"pressed", kIconPressed},
    {"selected", kIconSelected},
    {"hoverpressed", kIconHoverPressed},
    {"hoverselected", kIconHoverSelected},
};

constexpr double kLeastHoverGamma = 0.5;
constexpr double kMostHoverGamma = 2;
constexpr double kMidGrey = 127.5;  // what a gamma of 1 is stored as, before rounding

}  // namespace

const char* ZMLBitmap::GetDeclaration() const {
    return "interface_zmlbitmap::bitmap mode='normal'? file? id? size? fill? hitthreshold? ()";
}

int ZMLBitmap::SetProperty(const char* name, const char* value, ZMLParser* /*host*/) {
    const std::string_view property = name;
    const ZString text = MakeTrimmedString(value);
    // Only stores the mode, which later calls hand to Load and Create. A mode set after file, id
    // or size leaves the image already made as it is.
    if (property == "mode") return ParseEnumValue(text, kModes, mode_);
    if (property == "file") return Load(text, mode_);
    if (property == "id") return Load(static_cast<uint16_t>(ParseIntValue(text)), mode_);
    if (property == "size") {
        ZPoint size;
        ZML_TRY(ParseIntPairValue(text, size.x, size.y));
        return Create(size.x, size.y, mode_);
    }
    if (property == "fill") {
        ZColor color;
        ZML_TRY(ParseColorValue(text, color));
        Fill(color);
        return kOk;
    }
    if (property == "hitthreshold") {
        SetHitThreshold(std::clamp(ParseIntValue(text), 0, 255));
        return kOk;
    }
    return kZMLUnknownProperty;
}

const char* ZMLIcon::GetDeclaration() const {
    return "interface_zmlicon::icon bitmap size source='0,0'? hover? pressed? selected? hoverpressed? hoverselected? "
           "hovergamma? ()";
}

int ZMLIcon::SetProperty(const char* name, const char* value, ZMLParser* host) {
    const std::string_view property = name;
    const ZString text = MakeTrimmedString(value);
    ZPoint point;
    if (property == "bitmap") return FindBitmap(text, host);
    if (property == "size") {
        ZML_TRY(ParseIntPairValue(text, point.x, point.y));
        SetSize(point.x, point.y);
        return kOk;
    }
    if (property == "hovergamma") {
        const double gamma = std::clamp(ParseFloatValue(text), kLeastHoverGamma, kMostHoverGamma);
        // The stored number runs against the gamma: 0.5 gives 255, 1 gives 128 (kNeutralGamma) and
        // 2 gives 64. The clamp also keeps a zero out of the divisor.
        SetHoverGamma(static_cast<int>(std::lround(kMidGrey / gamma)));
        return kOk;
    }
    // The name selects the state: "hover" with "16,0" sets the offset of state 1 to (16, 0).
    for (const ZMLNamedValue& state : kStateProperties) {
        if (property != state.name) continue;
        ZML_TRY(ParseIntPairValue(text, point.x, point.y));
        return SetStateOffset(state.value, point);
    }
    return kZMLUnknownProperty;
}

int ZMLIcon::FindBitmap(const ZString& path, ZMLParser* host) {
    if (!host) return kErrNullPointer;
    IEventListener* object = nullptr;
    const int error = host->GetObject(ZMLBitmap::kInterface, path.CStr(), &object);
    // A mismatch is let through here so that it ends below as kErrIllegalType, the same answer as
    // for an object that is no IBitmap. Other errors go back unchanged. After a failure the icon
    // keeps the bitmap it had.
    if (error != kOk && error != kZMLInterfaceMismatch) return error;
    auto* bitmap = error == kOk ? dynamic_cast<IBitmap*>(object) : nullptr;
    if (!bitmap) return kErrIllegalType;
    SetBitmap(bitmap);
    return kOk;
}

}  // namespace ZTools
