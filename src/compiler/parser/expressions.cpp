// Operators with two operands, assignments and increments.
#include "compiler/parser/expressions.h"

#include "compiler/codegen/conversions.h"
#include "compiler/codegen/emit.h"
#include "compiler/codegen/moves.h"
#include "compiler/codegen/operators.h"
#include "compiler/parser/guards.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

// From the loosest to the tightest. All associate to the left.
enum Level { kNoOperator, kOr, kAnd, kBitOr, kBitXor, kBitAnd, kEquality, kRelation, kShift, kSum, kProduct };

Level LevelOf(Token id) {
    using enum Token;
    switch (id) {
        case Or: return kOr;
        case And: return kAnd;
        case BitOr: return kBitOr;
        case BitXor: return kBitXor;
        case BitAnd: return kBitAnd;
        case Equal:
        case NotEqual: return kEquality;
        case Greater:
        case GreaterEqual:
        case Less:
        case LessEqual: return kRelation;
        case ShiftLeft:
        case ShiftRight: return kShift;
        case Plus:
        case Minus: return kSum;
        case Star:
        case Slash:
        case Percent: return kProduct;
        default: return kNoOperator;
    }
}

// How far to look for a change to a variable before assuming that there is one.
constexpr int kMaxLookAhead = 64;

// Nothing but the rest of the expression itself can change a local variable.
bool StaysUnchanged(const ZCLState& state, const std::string& name) {
    using enum Token;
    int depth = 0;
    for (int ahead = 0; ahead < kMaxLookAhead; ++ahead) {
        const ZCLToken& token = state.file->Peek(ahead);
        if (token.id == LeftParen || token.id == LeftBracket || token.id == LeftBrace) ++depth;
        if (token.id == RightParen || token.id == RightBracket || token.id == RightBrace) --depth;
        if (depth < 0 || (depth == 0 && (token.id == Comma || token.id == Semicolon))) return true;
        if (token.id != Identifier || token.text != name) continue;
        const Token after = PeekId(state, ahead + 1);
        if (IsAssignmentOperator(after) || IsIncrementOrDecrement(after)) return false;
        if (IsIncrementOrDecrement(PeekId(state, ahead - 1))) return false;
    }
    return false;
}

ZILError p_expr_binary(ZCLState& state, int level, const ZCLVar* target, Operand& value);

ZILError p_right_operand(ZCLState& state, const ZCLToken& op, Operand& value) {
    return p_expr_binary(state, LevelOf(op.id) + 1, &AnyValue(), value);
}

// The value is that of the operand that decides.
ZILError p_short_circuit(ZCLState& state, const ZCLToken& op, Operand& left) {
    ZCLIntArray decided;
    ZCL_TRY(Report(state, op.text, cg_retype_var(state, left, type_int)));
    ZCL_TRY(Report(state, op.text, cg_to_temporary(state, left)));
    ZCL_TRY(Report(state, op.text, cg_branch_if(state, left, op.id == Token::Or, decided)));

    // Where the right operand is evaluated the left one is dead, so they can share a register.
    left.base = {};
    Operand right;
    ZCL_TRY(p_right_operand(state, op, right));
    ZCL_TRY(Report(state, op.text, cg_retype_var(state, right, type_int)));
    ZCL_TRY(Report(state, op.text, cg_share(state, right, left)));
    PatchBranchList(state, decided);

    left.own_value = left.own_value && right.own_value;
    left.type.is_const = IsImmutable(left) && IsImmutable(right);
    left.const_container = false;
    right = {};
    left.base = Temporary(state.machine, left.index);
    return 0;
}

ZILError cg_binary(ZCLState& state, Token op, Operand& left, Operand& right) {
    switch (LevelOf(op)) {
        case kSum:
        case kProduct:
            ZCL_TRY(cg_make_addable(state, left, right));
            return cg_math_var(state, op, left, std::move(right));
        case kEquality:
        case kRelation:
            ZCL_TRY(cg_make_comparable(state, left, right));
            return cg_compare_var(state, op, left, std::move(right));
        default: return cg_and_or_xor_var(state, op, left, std::move(right));
    }
}

ZILError p_binary_operator(ZCLState& state, Operand& left) {
    const ZCLToken& op = state.file->Next();
    const Level level = LevelOf(op.id);
    ZCL_TRY(Report(state, op.text, CheckReadable(left)));
    if (level == kOr || level == kAnd) return p_short_circuit(state, op, left);
    if (level == kEquality && Accept(state, Token::Null)) {
        return Report(state, op.text, cg_testnull_var(state, op.id, left));
    }
    if (level == kShift || (level >= kBitOr && level <= kBitAnd)) {
        ZCL_TRY(Report(state, op.text, cg_retype_var(state, left, type_int)));
    }
    ZCL_TRY(HoldValue(state, left));
    Operand right;
    ZCL_TRY(p_right_operand(state, op, right));
    return Report(state, op.text, cg_binary(state, op.id, left, right));
}

// Operands joined by operators of the level or a tighter one.
ZILError p_expr_binary(ZCLState& state, int level, const ZCLVar* target, Operand& value) {
    const Nesting nesting(state);
    ZCL_TRY(nesting.Check());
    ZCL_TRY(p_expr_unary(state, target, value));
    while (LevelOf(PeekId(state)) >= level) ZCL_TRY(p_binary_operator(state, value));
    return 0;
}

ZILError p_assignment(ZCLState& state, Operand& value) {
    if (value.name == "this") return EmitError(state, value.name, ZCL_ERR_Not_An_LValue);
    if (!value.assignable) {
        const std::string& op = state.file->Next().text;
        if (value.mode != kModeNone) EmitWarning(state, op, ZCL_WARN_Operator_Without_Effect);
        return EmitError(state, op, ZCL_ERR_Not_An_LValue);
    }
    return Accept(state, Token::Assign) ? p_expression_into(state, value) : p_compound_assignment(state, value);
}

ZILError ApplyIncrement(ZCLState& state, const ZCLToken& op, Operand& value) {
    if (value.mode == kModeNone) return EmitError(state, op.text, ZCL_ERR_Not_An_LValue);
    return Report(state, op.text, cg_incdec_var(state, op.id == Token::Increment, value));
}

ZILError p_postfix_increment(ZCLState& state, bool value_is_used, Operand& value) {
    const ZCLToken& op = state.file->Next();
    const bool may_be_number = value.type.IsNumber() || value.type.IsTypeless();
    if (may_be_number && !value.assignable) {
        EmitWarning(state, op.text, ZCL_WARN_Operator_Without_Effect);
        return 0;
    }
    if (!may_be_number || !value_is_used) return ApplyIncrement(state, op, value);
    Operand old(static_cast<const ZCLVar&>(value));
    ZCL_TRY(Report(state, op.text, cg_own_copy(state, old)));
    ZCL_TRY(ApplyIncrement(state, op, value));
    value = std::move(old);
    return 0;
}

}  // namespace

const ZCLVar& AnyValue() {
    static const ZCLVar any = [] {
        ZCLVar var;
        var.type = ZCLType::Of(type_var);
        return var;
    }();
    return any;
}

ZILError p_expression(ZCLState& state, const ZCLVar& target, Operand& value) {
    if (!Accept(state, Token::Null)) return p_expr_binary(state, kOr, &target, value);
    value = NullLiteral();
    return 0;
}

ZILError p_expression_as(ZCLState& state, int type_id, Operand& value) {
    ZCLVar target;
    target.type = ZCLType::Of(type_id);
    ZCL_TRY(p_expression(state, target, value));
    return Report(state, cg_convert_var(state, value, target));
}

ZILError p_expression_into(ZCLState& state, Operand& destination) {
    Operand value;
    ZCL_TRY(p_expression(state, destination, value));
    return Report(state, destination.name, cg_move_var(state, std::move(value), destination));
}

ZILError p_expression_statement(ZCLState& state) {
    Operand value;
    ZCL_TRY(p_expr_unary(state, nullptr, value));
    if (!IsOperatorToken(PeekId(state))) return 0;
    return EmitError(state, state.file->Next().text, ZCL_ERR_Expression_Without_LValue);
}

ZILError p_expr_unary(ZCLState& state, const ZCLVar* target, Operand& value) {
    const Nesting nesting(state);
    ZCL_TRY(nesting.Check());
    const ZCLToken* prefix = IsIncrementOrDecrement(PeekId(state)) ? &state.file->Next() : nullptr;
    const ZCLVar* operand_target = prefix ? &AnyValue() : target;
    ZCL_TRY(p_operand(state, operand_target, value));
    ZCL_TRY(p_postfix_chain(state, operand_target, value));

    if (IsAssignmentOperator(PeekId(state))) {
        return prefix ? EmitError(state, prefix->text, ZCL_ERR_Unexpected_Token) : p_assignment(state, value);
    }
    if (prefix) {
        // A statement that changes nothing but a computed value does nothing, in either order.
        const bool may_be_number = value.type.IsNumber() || value.type.IsTypeless();
        if (!target && may_be_number && !value.assignable && value.mode != kModeNone) {
            EmitWarning(state, prefix->text, ZCL_WARN_Operator_Without_Effect);
        }
        ZCL_TRY(ApplyIncrement(state, *prefix, value));
    }
    return IsIncrementOrDecrement(PeekId(state)) ? p_postfix_increment(state, target, value) : 0;
}

ZILError p_compound_assignment(ZCLState& state, Operand& value) {
    const ZCLToken& op = state.file->Next();
    Operand right;
    ZCL_TRY(p_expression(state, AnyValue(), right));
    const auto generate = IsCompoundArithmeticAssign(op.id) ? cg_math_var : cg_and_or_xor_var;
    return Report(state, op.text, generate(state, op.id, value, std::move(right)));
}

const ZCLVar* TargetAt(const ZCLState& state, const ZCLVar* target, int locator) {
    const Token next = state.file->At(locator).id;
    if (IsPostfixToken(next) || IsIncrementOrDecrement(next) || IsAssignmentOperator(next)) return &AnyValue();
    // A cast binds more tightly than any operator with two operands.
    return target && !target->cast && LevelOf(next) != kNoOperator ? &AnyValue() : target;
}

const ZCLVar* TargetAfterGroup(const ZCLState& state, const ZCLVar* target) {
    const int end = state.file->Peek().group_end;
    return end > 0 ? TargetAt(state, target, end) : target;
}

ZILError HoldValue(ZCLState& state, Operand& operand) {
    if (operand.mode == kModeLiteral) return 0;
    const bool in_named_register = operand.mode == kModeRegister && !operand.base && !IsResult(operand);
    if ((operand.mode == kModeStack || in_named_register) && StaysUnchanged(state, operand.name)) return 0;
    const bool may_change_in_place = operand.type.IsNumber() && !IsImmutable(operand);
    return Report(state, may_change_in_place ? cg_own_copy(state, operand) : cg_to_temporary(state, operand));
}

}  // namespace zarvel
