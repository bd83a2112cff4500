// Which types go together, as they are or through a conversion, and which overload a call means.
#pragma once

#include <span>

#include "compiler/state.h"

namespace zarvel {

inline bool IsClassOrInterface(const ZCLState& state, int type_id) {
    const int family = TypeFamily(state, type_id);
    return family == kFamilyClass || family == kFamilyInterface;
}

// A delegate or a thread.
inline bool IsCallable(const ZCLState& state, int type_id) {
    const int family = TypeFamily(state, type_id);
    return family == kFamilyDelegate || family == kFamilyThread;
}

bool IsCopyable(const ZCLState& state, int type_id);
bool Implements(const ZCLState& state, int class_id, int interface_id);

inline bool TypesEqual(const ZCLType& a, const ZCLType& b) {
    return a.id == b.id && (!a.IsArray() || a.element == b.element);
}

// Results and arguments are of equal types.
bool SignaturesEqual(const ZCLSignature& a, const ZCLSignature& b);

// The source can be used as it is.
bool TypeMatch(const ZCLState& state, const ZCLVar& destination, const ZCLVar& source);

// A method of the source, and a constructor of the destination, that turns the one into the other; or null.
const ZCLFunc* FindConvertor(const ZCLState& state, const ZCLVar& source, const ZCLVar& destination);
const ZCLFunc* FindCtorConversion(const ZCLState& state, const ZCLVar& source, const ZCLVar& destination);

enum class Conversion { None, Implicit, NeedsCast };

Conversion Compatible(const ZCLState& state, const ZCLVar& destination, const ZCLVar& source);

// Chooses among the functions of a name. `target` is where the result goes, null when no value is wanted. Answers 0,
// ZCL_ERR_No_Matching_Function or ZCL_ERR_Ambiguous_Function_Call.
ZILError FindBestOverload(const ZCLState& state, const ZCLClass& owner, const std::string& name,
                          std::span<const ZCLVar> arguments, const ZCLVar* target, const ZCLFunc*& best);

}  // namespace zarvel
