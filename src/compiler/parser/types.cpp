// The syntax of types: const and weak, a name, and "[]" or "array".
#include "compiler/model/lookup.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

// Answers its errors unreported; ZCL_ERR_Not_A_Type says that the tokens are something else.
ZILError ParseTypeDecl(ZCLState& state, ZCLType& type) {
    const bool is_const = Accept(state, Token::Const);
    const bool is_weak = Accept(state, Token::Weak);
    const int id = TypeIdFromToken(state, state.file->Peek());
    const Token after = PeekId(state, 1);
    if (id == type_null || after == Token::Scope || after == Token::LeftParen) return ZCL_ERR_Not_A_Type;
    if (after == Token::LeftBracket && PeekId(state, 2) != Token::RightBracket) return ZCL_ERR_Not_A_Type;
    state.file->Next();
    const bool is_array =
        Accept(state, Token::Array) || (Accept(state, Token::LeftBracket) && Accept(state, Token::RightBracket));

    if (is_const && TypeFamily(state, id) == kFamilyThread) return ZCL_ERR_Const_Thread;
    if (is_array && id == type_array) return ZCL_ERR_Array_Of_Array;
    if (is_weak && !is_array && ZCLType::IsNumber(id)) return ZCL_ERR_Weak_Requires_Reference;
    type = is_array ? ZCLType::ArrayOf(id) : ZCLType::Of(id);
    type.is_const = is_const;
    type.is_weak = is_weak;
    return 0;
}

}  // namespace

int TypeIdFromToken(ZCLState& state, const ZCLToken& token) {
    switch (token.id) {
        case Token::Int: return type_int;
        case Token::Float: return type_float;
        case Token::String: return type_string;
        case Token::Array: return type_array;
        case Token::Var: return type_var;
        case Token::Identifier: {
            const TypeName* name = FindVisibleType(state, token.text);
            return name ? name->type_id : type_null;
        }
        default: return type_null;
    }
}

ZILError p_type(ZCLState& state, ZCLType& type) {
    const ZILError error = ParseTypeDecl(state, type);
    return error == ZCL_ERR_Not_A_Type ? Unexpected(state) : Report(state, state.file->Previous().text, error);
}

ZILError p_optional_type(ZCLState& state, ZCLType& type) {
    const int start = Locator(state);
    const ZILError error = ParseTypeDecl(state, type);
    if (error != ZCL_ERR_Not_A_Type) return Report(state, state.file->Previous().text, error);
    state.file->SetLocator(start);
    type = {};
    return 0;
}

}  // namespace zarvel
