/*
 * Keeps a list of texts and the index of the selected one, which serves as the parameter's number.
 * Normalized positions pass through the range conversion, whose limits follow the item count.
 */
#include "markup/parameters/string_list_parameter.h"

#include <algorithm>
#include <cmath>

#include "foundation/numbers.h"
#include "markup/parameters/rounding.h"

namespace ZTools {

const char* ZStringListParameter::GetDeclaration() const {
    return "interface_zparameter::stringlist listener='defaultparameterlistener'? value? displayname? unit? index? ()";
}

void ZStringListParameter::GetStringValue(ZString& out) const { out = items_.CStrAt(selected_); }

void ZStringListParameter::SetStringValue(const char* text) { items_.SetAt(selected_, ZString(text)); }

void ZStringListParameter::SetFloatValue(float value) {
    // Fractions are cut off and large values stop at the last item: with three items, 1.9 selects
    // item 1 and 7 selects item 2.
    selected_ = value < GetValueMin() ? 0 : std::min(TruncateToInt(value), items_.Count() - 1);
}

float ZStringListParameter::GetNormalized() const { return ValueToNormalized(GetFloatValue()); }

void ZStringListParameter::SetNormalized(float position) {
    // An item's own position may come back as a hair less than its index, and must still select that item.
    const float value = NormalizedToValue(position);
    const float nearest = std::round(value);
    // Plain truncation would turn 1.9999999 into item 1; it is close enough to 2 to count as 2,
    // while 1.5 still selects item 1.
    selected_ = TruncateToInt(EqualsDespiteRounding(value, nearest, GetValueMin()) ? nearest : value);
}

int ZStringListParameter::SetProperty(const char* name, const char* value, ZMLParser* host) {
    if (std::string_view(name) != "value") return ZBasicParameter::SetProperty(name, value, host);
    return items_.Split(value, ";");
}

}  // namespace ZTools
