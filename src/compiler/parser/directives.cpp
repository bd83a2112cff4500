// The small declarations: using, alias, option and delegate, and documentation tags.
#include <algorithm>

#include "compiler/model/declare.h"
#include "compiler/model/lookup.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/tokens.h"
#include "zilapi.h"

namespace zarvel {
namespace {

ZILError p_aliased_type(ZCLState& state, TypeName& meaning) {
    std::string name;
    if (Accept(state, Token::Int) || Accept(state, Token::Float)) {
        name = state.file->Previous().text;
    } else {
        ZCL_TRY(ExpectName(state, name));
    }
    if (Accept(state, Token::Scope)) {
        std::string inner;
        ZCL_TRY(ExpectName(state, inner));
        name += "::" + inner;
    }
    const TypeName* found = FindVisibleType(state, name);
    if (!found) return EmitError(state, name, ZCL_ERR_Undefined_Identifier);
    meaning = *found;
    return 0;
}

ZILError ApplyOption(ZCLState& state, std::string_view item) {
    const ZILError result = state.CurrentOptions().Parse(item, RuntimeOptions(state.runtime));
    // Both passes apply the options; the first alone warns of the items they ignore.
    const bool warns = state.miPass == kPassPrecompile;
    switch (result) {
        case ZCL_WARN_Unknown_Option:
            if (warns) EmitWarning(state, TrimBlanks(item.substr(0, item.find('='))), result);
            return 0;
        case ZCL_WARN_Invalid_Option_Value:
            if (warns) EmitWarning(state, item, result);
            return 0;
        default: return Report(state, item, result);
    }
}

}  // namespace

ZCLOptions::Fallback RuntimeOptions(ZILState* runtime) {
    return [runtime](const std::string& name, const std::string& value) {
        return ZILSetRuntimeOption(runtime, name.c_str(), value.c_str());
    };
}

ZILError p_using(ZCLState& state) {
    std::vector<int>& using_list = state.CurrentOptions().using_list;
    do {
        std::string name;
        ZCL_TRY(ExpectName(state, name));
        const ZCLClass* type = FindClass(state, name);
        if (!type) return EmitError(state, name, ZCL_ERR_Undefined_Identifier);
        if (type->family != kFamilyClass) return EmitError(state, name, ZCL_ERR_Not_A_Class);
        if (std::count(using_list.begin(), using_list.end(), type->type_id) == 0) using_list.push_back(type->type_id);
    } while (Accept(state, Token::Comma));
    return Expect(state, Token::Semicolon);
}

ZILError p_alias(ZCLState& state) {
    if (state.miPass == kPassCompile) return p_skip_statement(state);
    TypeName meaning;
    ZCL_TRY(p_aliased_type(state, meaning));
    std::string name;
    ZCL_TRY(ExpectName(state, name));
    name = QualifiedName(ScopeClass(state), name);
    ZCL_TRY(Report(state, name, AddAlias(state, name, meaning)));
    return Expect(state, Token::Semicolon);
}

ZILError p_option(ZCLState& state) {
    ZCL_TRY(Expect(state, Token::StringLiteral));
    for (const std::string_view item : SplitList(state.file->Previous().text, kOptionSeparators)) {
        ZCL_TRY(ApplyOption(state, item));
    }
    return Expect(state, Token::Semicolon);
}

ZILError p_delegate(ZCLState& state) {
    if (state.miPass == kPassCompile) return p_skip_statement(state);
    ZCLSignature signature;
    std::string name;
    ZCL_TRY(p_optional_type(state, signature.result.type));
    ZCL_TRY(ExpectIdentifier(state, name));
    ZCL_TRY(p_argument_list(state, signature));
    ZCL_TRY(Expect(state, Token::Semicolon));

    name = QualifiedName(ScopeClass(state), name);
    ZCLClass* type = nullptr;
    ZCL_TRY(Report(state, name, MakeDelegateType(state, signature, type)));
    state.undo.Remember(type->tag);
    ZCL_TRY(p_tag(state, type->tag));
    return Report(state, name, AddAlias(state, name, {type->type_id, {}}));
}

ZILError p_tag(ZCLState& state, std::string& tag) {
    if (!Accept(state, Token::LeftBracket)) return 0;
    ZCL_TRY(Expect(state, Token::StringLiteral));
    tag = state.file->Previous().text;
    return Expect(state, Token::RightBracket);
}

}  // namespace zarvel
