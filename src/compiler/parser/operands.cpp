// The operands of an expression: literals, brackets, casts and the operators that stand in front of theirs.
#include <cmath>

#include "compiler/codegen/calls.h"
#include "compiler/codegen/conversions.h"
#include "compiler/codegen/moves.h"
#include "compiler/codegen/operators.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/expressions.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

// Parses one operand and leaves it in value; p_operand picks the function by the next token. The
// target is the variable the result is meant for, or null when there is none: p_number takes a
// literal's type from it, while p_rtchk and p_typecast refuse to work without one. Operators and
// brackets call the expression parser for what they enclose, passing AnyValue() where the target's
// type must not influence it. Results that are no longer a plain variable have assignable cleared.
constexpr size_t kMaxCharLiteralLength = sizeof(ZILLong);
constexpr int kBitsPerCharacter = 8;

bool IsNumberLiteral(Token id) { return id == Token::IntLiteral || id == Token::FloatLiteral; }

// As an int a number saturates; should it become a float after all, it still has its full value.
ZILError p_number(ZCLState& state, const ZCLVar* target, Operand& value) {
    // The sign becomes part of the constant, so "-5" needs no instruction to negate it. p_operand
    // has made sure that a number follows.
    const bool negative = Accept(state, Token::Minus);
    const ZCLToken& token = state.file->Next();
    // Zero has no sign here, because both zeros would share one constant.
    const ZILFloat number = negative ? 0 - token.value : token.value;
    target = TargetAt(state, target, Locator(state));
    // A float literal becomes an int only for an int target. There 2.7 draws the warning below,
    // because its truncated value 2 differs, while 3.0 passes silently.
    if (token.id == Token::FloatLiteral && !(target && target->type.id == type_int)) {
        value = FloatLiteral(number);
        return 0;
    }
    if (number != std::trunc(number)) EmitWarning(state, ZCL_WARN_Float_To_Int);
    value = IntLiteral(negative ? -token.IntValue() : token.IntValue());
    if (token.id == Token::IntLiteral) value.literal.float_value = number;
    return 0;
}

ZILError p_character(ZCLState& state, Operand& value) {
    const std::string& text = state.file->Next().text;
    if (text.empty() || text.size() > kMaxCharLiteralLength) {
        return EmitError(state, text, ZCL_ERR_Invalid_Character_Literal);
    }
    uint32_t code = 0;
    // The first character ends up highest: "AB" is 65 * 256 + 66 = 16706. Without the cast to
    // unsigned char, a character above 127 could be negative and set all the bits above its own.
    for (const char character : text) code = code << kBitsPerCharacter | static_cast<unsigned char>(character);
    value = IntLiteral(static_cast<ZILLong>(code));
    return 0;
}

ZILError p_unary_operator(ZCLState& state, ZILError (*generate)(ZCLState&, Operand&), Operand& value) {
    const ZCLToken& op = state.file->Next();
    // The operand is parsed for any type, since the type wanted for the result says nothing about
    // what the operator is applied to.
    ZCL_TRY(p_expr_unary(state, &AnyValue(), value));
    return Report(state, op.text, generate(state, value));
}

ZILError p_rtchk(ZCLState& state, const ZCLVar* target, Operand& value) {
    const ZCLToken& keyword = state.file->Next();
    // The type to check against comes from the target, so there is nothing to check where the
    // result is not used.
    if (!target) return EmitError(state, keyword.text, ZCL_ERR_Not_An_LValue);
    ZCL_TRY(p_expr_unary(state, &AnyValue(), value));
    value.assignable = false;
    const ZCLType& type = TargetAt(state, target, Locator(state))->type;
    if (type.IsTypeless()) return 0;
    ZCL_TRY(Report(state, keyword.text, cg_rtchk(state, value, type.id)));
    // After the check a typeless value can be treated as the target's type; a value that had a
    // type keeps it.
    if (value.type.IsTypeless()) SetTypeOf(value, type);
    return 0;
}

// Looks at three tokens and takes none. "(int)" is a cast; "(count)" is not, if count names no
// type, nor is "(a + b)", whose third token is not the closing bracket. Null is tested by its
// token because type_null is also the answer for a token that is no type.
bool IsTypecast(ZCLState& state) {
    return PeekId(state, 2) == Token::RightParen &&
           (PeekId(state, 1) == Token::Null || TypeIdFromToken(state, state.file->Peek(1)) != type_null);
}

ZILError p_typecast(ZCLState& state, const ZCLVar* target, Operand& value) {
    const ZCLToken& name = state.file->Peek(1);
    // Jumps over the bracketed type, which was read by peeking, so that the operand is parsed
    // next.
    state.file->SetLocator(state.file->Peek().group_end);
    if (!target) return EmitError(state, name.text, ZCL_ERR_Expression_Without_LValue);
    ZCLVar cast;
    cast.type = ZCLType::Of(TypeIdFromToken(state, name));
    cast.cast = true;
    if (cast.type.IsTypeless() && !target->type.IsTypeless()) EmitWarning(state, ZCL_WARN_Cast_To_Typeless);

    // The cast itself is the target of its operand, so the operand is parsed for the type it is
    // cast to and not for the outer target.
    ZCL_TRY(p_expr_unary(state, &cast, value));
    ZCL_TRY(Report(state, name.text, cg_convert_var(state, value, cast)));
    // Once it is typeless, a number would be shared like an object.
    if (cast.type.IsTypeless() && value.type.IsNumber()) ZCL_TRY(Report(state, cg_own_copy(state, value)));
    SetTypeOf(value, cast.type);
    value.assignable = false;
    return 0;
}

ZILError p_brackets(ZCLState& state, const ZCLVar* target, Operand& value) {
    target = TargetAfterGroup(state, target);
    ZCLVar inner = target ? *target : AnyValue();
    // The inner target is a copy, so a cast in front of the brackets, as in "(int)(a + b)", does
    // not count as a cast of each operand inside them.
    inner.cast = false;
    state.file->Next();
    ZCL_TRY(p_expression(state, inner, value));
    value.assignable = false;
    return Expect(state, Token::RightParen);
}

ZILError p_typeof_operand(ZCLState& state, Operand& value) {
    const ZCLToken& token = state.file->Peek();
    // A name followed by "::" begins a qualified expression, even if it is a type, so it is not
    // looked up as one here.
    const int type_id = PeekId(state, 1) == Token::Scope ? type_null : TypeIdFromToken(state, token);
    if (type_id == type_null && token.id != Token::Null) {
        if (token.id != Token::This && !IsTypeNameToken(token.id)) return Unexpected(state);
        ZCL_TRY(p_expression(state, AnyValue(), value));
        // The type of an expression is found at run time by kOpType. A type name, further down,
        // becomes an int constant and produces no code.
        return Report(state, cg_derive(state, kOpType, value, type_int));
    }
    state.file->Next();
    if (token.id == Token::Var) return EmitError(state, token.text, ZCL_ERR_Typeof_Typeless);
    if (IsTypeNameToken(token.id)) ZCL_TRY(Report(state, token.text, CheckUsableClass(state.classes[type_id])));
    value = IntLiteral(type_id);
    return 0;
}

ZILError p_typeof(ZCLState& state, Operand& value) {
    state.file->Next();
    ZCL_TRY(Expect(state, Token::LeftParen));
    ZCL_TRY(p_typeof_operand(state, value));
    return Expect(state, Token::RightParen);
}

ZILError p_sameref(ZCLState& state, Operand& value) {
    state.file->Next();
    Operand other;
    ZCL_TRY(Expect(state, Token::LeftParen));
    ZCL_TRY(p_expression(state, AnyValue(), value));
    // The code for the second operand runs before the comparison, so the first value is first put
    // where that code will not disturb it.
    ZCL_TRY(Report(state, cg_to_temporary(state, value)));
    ZCL_TRY(Expect(state, Token::Comma));
    ZCL_TRY(p_expression(state, AnyValue(), other));
    ZCL_TRY(Report(state, cg_to_register(state, other)));
    ZCL_TRY(Expect(state, Token::RightParen));
    return Report(state, cg_relate(state, kOpCmpref, value, std::move(other)));
}

}  // namespace

ZILError p_operand(ZCLState& state, const ZCLVar* target, Operand& value) {
    switch (PeekId(state)) {
        case Token::Identifier:
        case Token::String:
        case Token::Array:
        case Token::This:
        case Token::Scope: return p_name(state, target, value);
        case Token::IntLiteral:
        case Token::FloatLiteral: return p_number(state, target, value);
        case Token::CharLiteral: return p_character(state, value);
        case Token::StringLiteral: value = StringLiteral(state.file->Next().text); return 0;
        case Token::True:
        case Token::False: value = IntLiteral(state.file->Next().id == Token::True); return 0;
        case Token::Minus:
            // Only a minus directly in front of a number literal is folded into it; "-x" and
            // "-(5)" are negated by an instruction.
            if (IsNumberLiteral(PeekId(state, 1))) return p_number(state, target, value);
            return p_unary_operator(state, cg_neg_var, value);
        case Token::Not: return p_unary_operator(state, cg_not_var, value);
        case Token::BitNot: return p_unary_operator(state, cg_bnot_var, value);
        case Token::Rtchk: return p_rtchk(state, target, value);
        case Token::LeftParen:
            // Both begin with the same bracket, so the choice has to be made by lookahead before
            // either function takes it.
            return IsTypecast(state) ? p_typecast(state, target, value) : p_brackets(state, target, value);
        case Token::LeftBrace: return p_array_literal(state, target, value);
        case Token::Function:
        case Token::Method: return p_function_literal(state, target, value);
        case Token::New: return p_new(state, target, value);
        case Token::Typeof: return p_typeof(state, value);
        case Token::Sameref: return p_sameref(state, value);
        default: return Unexpected(state);
    }
}

}  // namespace zarvel
