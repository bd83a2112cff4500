/*
 * Stores a text and derives the parameter's number from it on each read. Numbers that are set are
 * limited to the range and written in the display format, so reading one back gives only the
 * digits that format keeps.
 */
#include "markup/parameters/string_parameter.h"

#include <algorithm>

#include "markup/parameters/display_format.h"
#include "markup/value_parsers.h"

namespace ZTools {

const char* ZStringParameter::GetDeclaration() const {
    return "interface_zparameter::string listener='defaultparameterlistener'? range? value? displayname? format? "
           "unit? index? ()";
}

float ZStringParameter::GetFloatValue() const { return static_cast<float>(ParseFloatValue(value_)); }

void ZStringParameter::SetFloatValue(float value) {
    // A range may run downwards.
    const auto [low, high] = std::minmax({GetValueMin(), GetValueMax()});
    // For a range from 10 down to 0, 12 becomes 10 and -3 becomes 0. A value that is not a number
    // fails the comparison and becomes the low end.
    value_ = FormatDisplayValue(GetDisplayFormat(), value > low ? std::min(value, high) : low);
}

float ZStringParameter::GetNormalized() const { return ValueToNormalized(GetFloatValue()); }

void ZStringParameter::SetNormalized(float position) { SetFloatValue(NormalizedToValue(position)); }

int ZStringParameter::SetProperty(const char* name, const char* value, ZMLParser* host) {
    if (std::string_view(name) != "value") return ZBasicParameter::SetProperty(name, value, host);
    SetStringValue(value);
    return kOk;
}

}  // namespace ZTools
