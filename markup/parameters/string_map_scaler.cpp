/*
 * Shows a parameter's values as words and reads words back as values. SetProperty splits the
 * markup into items, and AddEntry turns each into an entry of text, condition and number.
 * ValueToText takes the first entry whose condition holds, so the order in the markup decides
 * between overlapping ones. Positions go to the parameter's own conversion unchanged.
 */
#include "markup/parameters/string_map_scaler.h"

#include <compare>

#include "foundation/string_list.h"
#include "foundation/string_parser.h"
#include "markup/parameters/parameter.h"
#include "markup/parameters/rounding.h"
#include "markup/value_parsers.h"

namespace ZTools {
namespace {

using Condition = ZStringMapScaler::Condition;

constexpr char kOperatorCharacters[] = "!=<>";

constexpr std::pair<std::string_view, Condition> kOperators[] = {
    {"==", Condition::kEqual},          {"=", Condition::kEqual},
    {"!=", Condition::kNotEqual},       {"<", Condition::kLess},
    {"<=", Condition::kLessOrEqual},    {">", Condition::kGreater},
    {">=", Condition::kGreaterOrEqual},
};

int ReadCondition(ZStringParser& parser, Condition& out) {
    ZString symbol;
    parser.ReadSpanIncluding(kOperatorCharacters, symbol);
    // The whole run of operator characters must equal one spelling, so the table's order does not
    // matter: "<=" is not taken for "<", and "=>" is a syntax error.
    for (const auto& [spelling, condition] : kOperators) {
        if (symbol != spelling) continue;
        out = condition;
        return kOk;
    }
    return kZMLSyntaxError;
}

int ReadValue(ZStringParser& parser, float& out) {
    ZString number;
    parser.SkipIncluding(" \t");
    if (parser.ReadSpanIncluding("+-.0123456789e", number) == 0) return kZMLSyntaxError;
    out = static_cast<float>(ParseFloatValue(number));
    return kOk;
}

// A value that is not a number compares as unordered, for which only "not equal" holds.
bool Holds(Condition condition, std::partial_ordering order) {
    switch (condition) {
        case Condition::kEqual: return std::is_eq(order);
        case Condition::kNotEqual: return std::is_neq(order);
        case Condition::kLess: return std::is_lt(order);
        case Condition::kLessOrEqual: return std::is_lteq(order);
        case Condition::kGreater: return std::is_gt(order);
        case Condition::kGreaterOrEqual: return std::is_gteq(order);
    }
    return false;
}

}  // namespace

const char* ZStringMapScaler::GetDeclaration() const { return "interface_zparamscaler::stringmap strings?()"; }

void ZStringMapScaler::ValueToText(float value, const ZParameter* parameter, ZString& out) const {
    ZString number;
    ZBasicScaler::ValueToText(value, parameter, number);
    for (const Entry& entry : entries_) {
        // A value within rounding of the entry's number counts as equal for all six conditions.
        // With a minimum of 0, 10.000001 matches "loud=10" and does not yet satisfy "%x dB>10".
        const bool is_equal = EqualsDespiteRounding(value, entry.value, parameter->GetValueMin());
        if (!Holds(entry.condition, is_equal ? std::partial_ordering::equivalent : value <=> entry.value)) continue;
        out = entry.text;
        out.Replace("%x", number);
        return;
    }
    out = number;
}

float ZStringMapScaler::TextToValue(const char* text, const ZParameter* parameter) const {
    // Text that starts with a number is read as that number, even if an entry has the same text.
    if (StartsWithNumber(text)) return ZBasicScaler::TextToValue(text, parameter);
    const Entry* entry = FindEntry(text);
    if (!entry) return parameter->GetFloatValue();
    // A strict condition excludes its own number, so a value one step of 1 away stands for it: the
    // entry "%x dB>10" answers 11.
    if (entry->condition == Condition::kLess) return entry->value - 1;
    if (entry->condition == Condition::kGreater) return entry->value + 1;
    return entry->value;
}

// The entry with that very text, else the first whose text contains it. "Not equal" names no value.
const ZStringMapScaler::Entry* ZStringMapScaler::FindEntry(const char* text) const {
    const ZString wanted = LowerCased(ZString(text));
    const Entry* containing = nullptr;
    for (const Entry& entry : entries_) {
        if (entry.condition == Condition::kNotEqual) continue;
        const ZString candidate = LowerCased(entry.text);
        if (candidate == wanted) return &entry;
        // Only the first partial match is kept, and the loop goes on because a later entry may
        // match exactly. With "off,low,loud", the text "lo" finds "low".
        if (!containing && candidate.FindString(wanted) >= 0) containing = &entry;
    }
    return containing;
}

float ZStringMapScaler::NormalizedToValue(float position, const ZParameter* parameter) const {
    return parameter->NormalizedToValue(position);
}

float ZStringMapScaler::ValueToNormalized(float value, const ZParameter* parameter) const {
    return parameter->ValueToNormalized(value);
}

int ZStringMapScaler::SetProperty(const char* name, const char* value, ZMLParser*) {
    if (std::string_view(name) != "strings") return kZMLUnknownProperty;
    entries_.clear();
    ZStringList items;
    ParseStringListValue(value, items);
    for (const ZString& item : items) ZML_TRY(AddEntry(item));
    return kOk;
}

// Each accepted item uses up a number. From a counter of 0, "off,low,loud=10,max" yields 0, 1, 10
// and 11. An item with another condition, such as "%x dB>10", does not set the counter to its
// number but still moves it on by one.
int ZStringMapScaler::AddEntry(const ZString& item) {
    Entry entry{next_value_, Condition::kEqual, {}};
    ZStringParser parser(item);
    parser.ReadSpanExcluding(kOperatorCharacters, entry.text);
    entry.text.Trim();
    // An item needs a text before its operator, so ">10" alone is refused.
    if (entry.text.IsEmpty()) return kZMLSyntaxError;
    if (!parser.AtEnd()) {
        ZML_TRY(ReadCondition(parser, entry.condition));
        ZML_TRY(ReadValue(parser, entry.value));
        if (entry.condition == Condition::kEqual) next_value_ = entry.value;
    }
    entries_.push_back(std::move(entry));
    next_value_ += 1;
    return kOk;
}

}  // namespace ZTools
