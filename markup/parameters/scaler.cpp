/*
 * Converts between stored positions, values and text for the parameters that share a scaler. The
 * basic scaler handles text alone, the exponential one bends the position around the parameter's
 * own range conversion, and the logarithmic one ignores that range.
 */
#include "markup/parameters/scaler.h"

#include <cmath>

#include "markup/parameters/display_format.h"
#include "markup/parameters/parameter.h"
#include "markup/value_parsers.h"

namespace ZTools {
namespace {

constexpr double kDecibelsPerDecade = 20;
constexpr float kSilence = -96;  // In decibels.

// A negative exponent bends the same way from the other end.
float Bend(double position, double exponent) {
    // At position 0.5 an exponent of 2 gives 0.25 and one of -2 gives 1 - 0.25 = 0.75. The
    // reciprocal exponent undoes either: 0.75 with -0.5 gives 0.5 again.
    return static_cast<float>(exponent >= 0 ? std::pow(position, exponent) : 1 - std::pow(1 - position, -exponent));
}

}  // namespace

void ZBasicScaler::ValueToText(float value, const ZParameter* parameter, ZString& out) const {
    out = FormatDisplayValue(parameter->GetDisplayFormat(), value);
}

float ZBasicScaler::TextToValue(const char* text, const ZParameter*) const {
    return static_cast<float>(ParseFloatValue(text));
}

const char* ZStdExpScaler::GetDeclaration() const { return "interface_zparamscaler::expscaler curve='1'? ()"; }

float ZStdExpScaler::NormalizedToValue(float position, const ZParameter* parameter) const {
    return parameter->NormalizedToValue(Bend(position, 1.0 / curve_));
}

float ZStdExpScaler::ValueToNormalized(float value, const ZParameter* parameter) const {
    return Bend(parameter->ValueToNormalized(value), curve_);
}

int ZStdExpScaler::SetProperty(const char* name, const char* value, ZMLParser*) {
    if (std::string_view(name) != "curve") return kZMLUnknownProperty;
    const auto curve = static_cast<float>(ParseFloatValue(MakeTrimmedString(value)));
    // NormalizedToValue divides by the curve, so zero is refused.
    if (curve == 0) return kZMLIllegalValue;
    curve_ = curve;
    return kOk;
}

const char* ZStdLogScaler::GetDeclaration() const { return "interface_zparamscaler::logscaler ()"; }

float ZStdLogScaler::NormalizedToValue(float position, const ZParameter*) const {
    const auto decibels = static_cast<float>(kDecibelsPerDecade * std::log10(double{position}));
    // Position 0 has a logarithm of minus infinity and ends here as -96, which ValueToNormalized
    // turns back into 0. Position 0.5 gives about -6.02.
    return decibels > kSilence ? decibels : kSilence;
}

float ZStdLogScaler::ValueToNormalized(float value, const ZParameter*) const {
    return value > kSilence ? static_cast<float>(std::pow(10.0, value / kDecibelsPerDecade)) : 0;
}

}  // namespace ZTools
