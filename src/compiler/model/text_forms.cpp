#include "compiler/model/text_forms.h"

#include "compiler/state.h"

namespace {

std::string ResultText(const ZCLSignature& signature, ZCLState& state, int flags) {
    if (signature.result.type.IsVoid()) return {};
    return ZCLVar_ToString(signature.result, state, flags & ~kTextNames) + " ";
}

std::string ArgumentsText(const ZCLSignature& signature, ZCLState& state, int flags) {
    const bool compact = flags & kTextCompact;
    if (compact) flags &= ~kTextNames;
    std::string text = compact ? "(" : " (";
    for (const ZCLVar& argument : signature.arguments) {
        if (&argument != &signature.arguments.front()) text += compact ? "," : ", ";
        text += ZCLVar_ToString(argument, state, flags);
    }
    return text + ")";
}

const char* KindWord(const ZCLFunc& func) {
    if (func.is_accessor) return "accessor ";
    if (func.is_method) return "method ";
    return func.is_cofunction ? "cofunction " : "function ";
}

}  // namespace

std::string ZCLTypeName(ZCLState& state, int type_id) {
    if (type_id == type_null) return "null";
    if (type_id == type_var) return "var";
    const ZCLClass* type = GetClass(state, type_id);
    if (!type) return "ERROR";
    return type->family == kFamilyDelegate && !type->aliases.empty() ? type->aliases.front() : type->name;
}

std::string ZCLVar_ToString(const ZCLVar& var, ZCLState& state, int flags) {
    std::string text;
    if (var.type.is_const) text += "const ";
    if (var.type.is_weak) text += "weak ";
    text += var.type.IsArray() ? ZCLTypeName(state, var.type.element) + "[]" : ZCLTypeName(state, var.type.id);
    if ((flags & kTextNames) && !var.name.empty()) {
        text += " ";
        if (flags & kTextScopePrefix) text += ScopeClass(state).name + "::";
        text += var.name;
    }
    return text;
}

std::string ZCLFunc_ToString(const ZCLFunc& func, ZCLState& state, int flags) {
    std::string text;
    if (flags & kTextKind) {
        if (func.is_explicit) text += "explicit ";
        text += KindWord(func);
    }
    text += ResultText(func, state, flags);
    if (TypeFamily(state, func.class_id) == kFamilyClass && !(flags & kTextNoClass)) {
        text += state.classes[func.class_id].name + "::";
    }
    return text + func.name + ArgumentsText(func, state, flags);
}

std::string ZCLSignature_ToString(const ZCLSignature& signature, ZCLState& state, std::string_view name, int flags) {
    std::string text = ResultText(signature, state, flags);
    if (!name.empty()) text.append("(").append(name).append(")");
    return text + ArgumentsText(signature, state, flags);
}
