#include "compiler/model/compatibility.h"

#include <algorithm>
#include <optional>

#include "compiler/model/lookup.h"

namespace zarvel {
namespace {

// An element of an array with several dimensions is declared with the type of the innermost ones.
bool ElementHoldsArray(const ZCLVar& element, const ZCLType& array) {
    return element.mode == kModeElement && (array.element == element.type.id || array.element == type_var);
}

// How badly a function fits a call: each type that differs from the one given costs alike, a class for the interface
// it implements too. A conversion that an explicit convertor or constructor makes needs a cast, which a call does not
// write: a function that needs one is the last resort, and two such are none.
struct Score {
    static constexpr int kUnusedResult = 1;
    static constexpr int kDifferentType = 2;

    auto operator<=>(const Score&) const = default;  // NOLINT(modernize-use-nullptr): the comparison is generated

    // False when the source does not fit at all.
    bool Add(const ZCLState& state, const ZCLVar& destination, const ZCLVar& source) {
        const Conversion conversion = Compatible(state, destination, source);
        if (conversion == Conversion::NeedsCast && !destination.cast &&
            !Implements(state, destination.type.id, source.type.id)) {
            needs_explicit = true;
        }
        if (!TypesEqual(destination.type, source.type)) points += kDifferentType;
        return conversion != Conversion::None;
    }

    bool needs_explicit = false;
    int points = 0;
};

std::optional<Score> ScoreOverload(const ZCLState& state, const ZCLFunc& func, std::span<const ZCLVar> arguments,
                                   const ZCLVar* target) {
    if (func.arguments.size() != arguments.size()) return std::nullopt;
    Score score;
    if (func.result.type.IsVoid()) {
        if (target) return std::nullopt;
    } else if (!target) {
        score.points += Score::kUnusedResult;
    } else if (!score.Add(state, *target, func.result)) {
        return std::nullopt;
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (!score.Add(state, func.arguments[i], arguments[i])) return std::nullopt;
    }
    return score;
}

}  // namespace

bool IsCopyable(const ZCLState& state, int type_id) {
    if (type_id == type_string || type_id == type_array) return true;
    switch (TypeFamily(state, type_id)) {
        case kFamilyInterface:
        case kFamilyThread: return false;
        case kFamilyClass: {
            const ZCLClass& type = state.classes[type_id];
            return !type.is_native || type.special.copy_constructor != kNoMethod;
        }
        default: return true;
    }
}

bool Implements(const ZCLState& state, int class_id, int interface_id) {
    return IsClassOrInterface(state, class_id) && IsClassOrInterface(state, interface_id) &&
           state.classes[class_id].base_id == interface_id;
}

bool SignaturesEqual(const ZCLSignature& a, const ZCLSignature& b) {
    const auto equal = [](const ZCLVar& x, const ZCLVar& y) { return TypesEqual(x.type, y.type); };
    return equal(a.result, b.result) &&
           std::equal(a.arguments.begin(), a.arguments.end(), b.arguments.begin(), b.arguments.end(), equal);
}

bool TypeMatch(const ZCLState& state, const ZCLVar& destination, const ZCLVar& source) {
    const ZCLType& to = destination.type;
    const ZCLType& from = source.type;
    if (to.id == from.id) {
        return !to.IsArray() || to.element == from.element || to.element == type_var || from.element == type_var;
    }
    if (to.IsTypeless() || from.IsTypeless()) return true;
    if (from.IsArray()) return ElementHoldsArray(destination, from);
    if (to.IsArray()) return ElementHoldsArray(source, to);
    if (from.id == type_delegate) return TypeFamily(state, to.id) == kFamilyDelegate;
    return Implements(state, from.id, to.id);
}

const ZCLFunc* FindConvertor(const ZCLState& state, const ZCLVar& source, const ZCLVar& destination) {
    if (!IsClassOrInterface(state, source.type.id)) return nullptr;
    return FindFunc(state.classes[source.type.id], "convertor", [&](const ZCLFunc& func) {
        return func.is_convertor && TypeMatch(state, destination, func.result);
    });
}

const ZCLFunc* FindCtorConversion(const ZCLState& state, const ZCLVar& source, const ZCLVar& destination) {
    if (TypeFamily(state, destination.type.id) != kFamilyClass) return nullptr;
    const ZCLClass& type = state.classes[destination.type.id];
    return FindFunc(type, type.name, [&](const ZCLFunc& func) {
        return func.is_constructor && func.arguments.size() == 1 && TypeMatch(state, func.arguments[0], source);
    });
}

Conversion Compatible(const ZCLState& state, const ZCLVar& destination, const ZCLVar& source) {
    if (TypeMatch(state, destination, source)) return Conversion::Implicit;
    if (destination.type.IsNumber() && source.type.IsNumber()) return Conversion::Implicit;
    if (Implements(state, destination.type.id, source.type.id)) return Conversion::NeedsCast;
    const ZCLFunc* func = FindConvertor(state, source, destination);
    if (!func) func = FindCtorConversion(state, source, destination);
    if (!func) return Conversion::None;
    return func->is_explicit ? Conversion::NeedsCast : Conversion::Implicit;
}

ZILError FindBestOverload(const ZCLState& state, const ZCLClass& owner, const std::string& name,
                          std::span<const ZCLVar> arguments, const ZCLVar* target, const ZCLFunc*& best) {
    std::optional<Score> best_score;
    bool tied = false;
    for (const ZCLFunc* func : FunctionsNamed(owner, name)) {
        const std::optional<Score> score = ScoreOverload(state, *func, arguments, target);
        if (!score || (best_score && *score > *best_score)) continue;
        // The first of equal candidates is kept.
        if (score == best_score) {
            tied = true;
            continue;
        }
        tied = false;
        best_score = score;
        best = func;
    }
    if (!best_score || (tied && best_score->needs_explicit)) return ZCL_ERR_No_Matching_Function;
    return tied ? ZCL_ERR_Ambiguous_Function_Call : 0;
}

}  // namespace zarvel
