/*
 * Converts between the stored raw position and the text, value and linear position of a parameter.
 * Reading runs from the raw position through the scaler, or through the linear range without one;
 * writing goes the other way and ends in SetNormalizedRaw. Steps are applied only on the way in.
 */
#include "markup/parameters/float_parameter.h"

#include <cmath>

#include "markup/parameters/display_format.h"
#include "markup/value_parsers.h"

namespace ZTools {

// The nearest of the evenly spaced steps, if there are any.
float ZScaledParameter::Quantise(float position) const {
    const double intervals = GetDiscreteSteps() - 1.0;
    // Five steps make 4 intervals: 0.3 becomes floor(1.7) / 4 = 0.25. Without steps the count is
    // -1 and the position passes unchanged.
    return intervals > 0 ? ClampPosition(std::floor(position * intervals + 0.5) / intervals) : position;
}

float ZScaledParameter::GetFloatValue() const {
    const ZParamScaler* scaler = GetScaler();
    return scaler ? scaler->NormalizedToValue(GetNormalizedRaw(), this) : NormalizedToValue(GetNormalizedRaw());
}

void ZScaledParameter::SetFloatValue(float value) {
    const ZParamScaler* scaler = GetScaler();
    // Without steps the scaler gets the value itself, which may lie outside the range.
    if (scaler && GetDiscreteSteps() == 0) {
        SetNormalizedRaw(ClampPosition(scaler->ValueToNormalized(value, this)));
    } else {
        // ValueToNormalized limits the value to the range before SetNormalized rounds it to a
        // step.
        SetNormalized(ValueToNormalized(value));
    }
}

float ZScaledParameter::GetNormalized() const {
    const ZParamScaler* scaler = GetScaler();
    return scaler ? ValueToNormalized(scaler->NormalizedToValue(GetNormalizedRaw(), this)) : GetNormalizedRaw();
}

void ZScaledParameter::SetNormalized(float position) {
    // Rounding comes before the scaler, so the steps are evenly spaced in value and not in the
    // scaler's domain.
    position = Quantise(position);
    if (const ZParamScaler* scaler = GetScaler()) {
        position = scaler->ValueToNormalized(NormalizedToValue(position), this);
    }
    SetNormalizedRaw(ClampPosition(position));
}

void ZScaledParameter::GetStringValue(ZString& out) const {
    if (const ZParamScaler* scaler = GetScaler()) {
        scaler->ValueToText(GetFloatValue(), this, out);
    } else {
        out = FormatDisplayValue(GetDisplayFormat(), GetFloatValue());
    }
}

void ZScaledParameter::SetStringValue(const char* text) {
    const ZParamScaler* scaler = GetScaler();
    SetFloatValue(scaler ? scaler->TextToValue(text, this) : static_cast<float>(ParseFloatValue(text)));
}

const char* ZFloatParameter::GetDeclaration() const {
    return "interface_zparameter::float listener='defaultparameterlistener'? scaler? range? steps? value? "
           "displayname? format? unit? index? ()";
}

int ZFloatParameter::SetProperty(const char* name, const char* value, ZMLParser* host) {
    if (std::string_view(name) != "value") return ZBasicParameter::SetProperty(name, value, host);
    // The text is read with the range, steps and scaler set so far, because only the resulting
    // position is kept. In the default range and without a scaler, "5" ends up at position 1.
    SetStringValue(value);
    return kOk;
}

}  // namespace ZTools
