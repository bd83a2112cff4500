/*
 * Generates the code of arithmetic, bitwise, comparison and unary operators, including string
 * concatenation and appending to arrays. A binary operator mostly converts the right operand to
 * the type of the left, checks the types, picks an instruction by them and leaves its result in
 * the left operand. Instructions that change their operand go through cg_make_changeable or
 * cg_own_copy first, so that a plain operator works on a copy and an assigning one on the variable
 * itself. Comparisons write to a separate place and go through cg_relate. Balancing the left
 * operand's type against the right is a separate step, done by cg_make_addable and
 * cg_make_comparable.
 */
#include "compiler/codegen/operators.h"

#include <algorithm>

#include "compiler/codegen/conversions.h"
#include "compiler/codegen/emit.h"
#include "compiler/codegen/moves.h"
#include "compiler/model/compatibility.h"

namespace zarvel {
namespace {

// One operation on ints, on floats, and on whichever of the two its operands turn out to be.
struct Instructions {
    // Float wins over int, and int over anything else: an int and a typeless operand use the int
    // form, two typeless ones the generic form. Callers check first that the types suit the
    // operator.
    ZILOpcode For(const ZCLType& a, const ZCLType& b) const {
        if (a.id == type_float || b.id == type_float) return on_floats;
        return a.id == type_int || b.id == type_int ? on_ints : generic;
    }

    ZILOpcode generic;
    ZILOpcode on_ints;
    ZILOpcode on_floats;
};

constexpr Instructions IntsOnly(ZILOpcode opcode) { return {opcode, opcode, opcode}; }

// One row serves both forms of an operator: + and += find the same instructions, and cg_arithmetic
// tells them apart by the token. Comparisons have no assigning form.
struct Operator {
    Token token;
    Token assigning;
    Instructions instructions;
    bool commutative = false;
};

constexpr Operator kOperators[] = {
    {Token::Plus, Token::PlusAssign, {kOpAdd, kOpAddl, kOpAddf}, true},
    {Token::Minus, Token::MinusAssign, {kOpSub, kOpSubl, kOpSubf}},
    {Token::Star, Token::StarAssign, {kOpMul, kOpMull, kOpMulf}, true},
    {Token::Slash, Token::SlashAssign, {kOpDiv, kOpDivl, kOpDivf}},
    {Token::Percent, Token::PercentAssign, {kOpMod, kOpModl, kOpModf}},
    {Token::BitAnd, Token::BitAndAssign, IntsOnly(kOpAnd), true},
    {Token::BitOr, Token::BitOrAssign, IntsOnly(kOpOr), true},
    {Token::BitXor, Token::BitXorAssign, IntsOnly(kOpXor), true},
    {Token::ShiftLeft, Token::ShiftLeftAssign, IntsOnly(kOpLsl)},
    {Token::ShiftRight, Token::ShiftRightAssign, IntsOnly(kOpLsr)},
    {Token::Equal, Token::None, {kOpCseq, kOpCseql, kOpCseqf}},
    {Token::NotEqual, Token::None, {kOpCsne, kOpCsnel, kOpCsnef}},
    {Token::Greater, Token::None, {kOpCsgt, kOpCsgtl, kOpCsgtf}},
    {Token::GreaterEqual, Token::None, {kOpCsge, kOpCsgel, kOpCsgef}},
    {Token::Less, Token::None, {kOpCslt, kOpCsltl, kOpCsltf}},
    {Token::LessEqual, Token::None, {kOpCsle, kOpCslel, kOpCslef}},
};

constexpr Instructions kNegate = {kOpNeg, kOpNegl, kOpNegf};
constexpr Instructions kIncrement = {kOpInc, kOpIncl, kOpIncf};
constexpr Instructions kDecrement = {kOpDec, kOpDecl, kOpDecf};

// Up to this, adding a literal is done by increments, which need no register for it.
constexpr int kMaxIncrements = 2;

// The token must be in the table, as the result of the search is used without a test.
const Operator& FindOperator(Token token) {
    return *std::find_if(std::begin(kOperators), std::end(kOperators),
                         [token](const Operator& row) { return row.token == token || row.assigning == token; });
}

// Typeless operands pass here and in MayBeInt, since the generic instruction settles their type at
// run time. IsComparable does not accept them, so a typeless left operand is first given a type.
bool MayBeNumber(const ZCLType& type) { return type.IsNumber() || type.IsTypeless(); }
bool MayBeInt(const ZCLType& type) { return type.id == type_int || type.IsTypeless(); }
bool IsComparable(const ZCLType& type) { return type.IsNumber() || type.id == type_string; }
bool IsAddable(const ZCLType& type) { return IsComparable(type) || type.IsArray(); }

// Gives the left operand a usable type: that of the right if it suits, otherwise int. An int is
// then widened when the right is a float, so 1 + 2.5 is computed in floats; the operators convert
// the right operand to the left's type and would otherwise make 2.5 an int.
ZILError cg_make_suitable(ZCLState& state, Operand& left, Operand& right, bool (*suits)(const ZCLType&)) {
    if (!suits(left.type)) {
        // A convertor would overwrite a result that is still in r1.
        if (IsResult(right) && !left.type.IsTypeless()) ZCL_TRY(cg_to_temporary(state, right));
        ZCL_TRY(cg_retype_var(state, left, suits(right.type) ? right.type.id : type_int));
        // A converted value may itself be left in r1, where the next call would overwrite it.
        if (IsResult(left)) ZCL_TRY(cg_to_temporary(state, left));
    }
    const bool widens = left.type.id == type_int && right.type.id == type_float;
    return widens ? cg_convert_var(state, left, type_float) : 0;
}

// Makes the operand a place that an instruction may change: the one it designates, or a copy of its value.
ZILError cg_make_changeable(ZCLState& state, Operand& operand, bool in_place, bool as_number) {
    if (!in_place || !operand.assignable) return cg_own_copy(state, operand);
    ZCL_TRY(CheckReadable(operand));
    ZCL_TRY(CheckWritable(operand));
    // A number in such a place may have other holders. Copying the place onto itself gives it a
    // number of its own, so that v += 1 does not change them. Strings and arrays come with
    // as_number false and are changed where they are, in view of all that share them.
    const bool may_be_shared = operand.type.IsTypeless() || operand.mode == kModeElement;
    return as_number && may_be_shared ? cg_emit(state, kOpCopy, {operand, operand}) : 0;
}

// No instruction takes a literal, or two operands outside the registers.
ZILError cg_make_pair(ZCLState& state, const Operand& left, Operand& right) {
    // With the left operand in a register, the right may stay in a stack slot or a member. With
    // the left in a member, the right is loaded.
    if (right.mode != kModeLiteral && left.mode == kModeRegister) return CheckReadable(right);
    return cg_to_register(state, right);
}

ZILError cg_apply(ZCLState& state, ZILOpcode family, bool assigning, bool as_number, Operand& left, Operand& right) {
    const bool is_constant = IsImmutable(left) && IsImmutable(right);
    ZCL_TRY(cg_make_changeable(state, left, assigning, as_number));
    // A copy takes over the constness of the left operand, but the result is constant only if both
    // operands are: 2 * 3 is, 2 * x is not. A variable being assigned to keeps its own type.
    if (!left.assignable) left.type.is_const = is_constant;

    // For an int x, x + 2 becomes two increments and x - 1 one decrement. With 3, 0 or a negative
    // number the literal is loaded into a register and the general instruction is used.
    const int steps = right.mode == kModeLiteral ? right.literal.int_value : 0;
    if ((family == kOpAddl || family == kOpSubl) && steps >= 1 && steps <= kMaxIncrements) {
        for (int i = 0; i < steps; ++i) ZCL_TRY(cg_emit(state, family == kOpAddl ? kOpIncl : kOpDecl, {left}));
        return 0;
    }
    ZCL_TRY(cg_make_pair(state, left, right));
    // The second operand is the one changed: x -= y names y first and then x.
    return cg_emit(state, family, {right, left});
}

// In a + b * c the product is already a value of its own, so a is added to it. String
// concatenation must not come this way, because a swap would reverse the strings.
ZILError cg_arithmetic(ZCLState& state, Token token, Operand& left, Operand& right) {
    const Operator& op = FindOperator(token);
    const bool assigning = token == op.assigning;
    // Working on the operand that is a copy already saves making another.
    if (op.commutative && !assigning && right.own_value && !left.own_value) std::swap(left, right);
    return cg_apply(state, op.instructions.For(left.type, right.type), assigning, true, left, right);
}

// The items may be a single value or a whole array: an array of int takes an int or an array of
// int. A var on either side passes unchecked, and an object fits if its class implements the
// element type.
ZILError cg_append_to_array(ZCLState& state, bool assigning, Operand& array, Operand& items) {
    ZCL_TRY(CheckReadable(items));
    const int element = array.type.element;
    const int item = items.type.IsArray() ? items.type.element : items.type.id;
    if (element != type_var && item != type_var && item != element && !Implements(state, item, element)) {
        return ZCL_ERR_Incompatible_Type;
    }
    // Items are shared only with an array declared to hold references, and constants are copied
    // even then, so they cannot be changed through an element.
    const bool by_reference = array.type.element_is_reference && !IsConstVar(items);
    return cg_apply(state, by_reference ? kOpArrmv : kOpArrcp, assigning, false, array, items);
}

// The instruction changes its operand in place, so -x works on a copy and leaves x as it was.
ZILError cg_unary(ZCLState& state, ZILOpcode family, Operand& operand) {
    ZCL_TRY(cg_own_copy(state, operand));
    return cg_emit(state, family, {operand});
}

ZILError cg_unary_on_int(ZCLState& state, ZILOpcode family, Operand& operand) {
    return MayBeInt(operand.type) ? cg_unary(state, family, operand) : ZCL_ERR_Incompatible_Type;
}

}  // namespace

ZILError cg_make_addable(ZCLState& state, Operand& left, Operand& right) {
    return cg_make_suitable(state, left, right, IsAddable);
}

ZILError cg_make_comparable(ZCLState& state, Operand& left, Operand& right) {
    return cg_make_suitable(state, left, right, IsComparable);
}

ZILError cg_math_var(ZCLState& state, Token op, Operand& left, Operand right) {
    const bool assigning = op == Token::PlusAssign;
    const bool adds = assigning || op == Token::Plus;
    // Decided before the conversion below, which would try to turn a single item into the type of
    // the array.
    if (adds && (left.type.IsArray() || (left.type.IsTypeless() && right.type.IsArray()))) {
        return cg_append_to_array(state, assigning, left, right);
    }
    ZCL_TRY(cg_convert_var(state, right, left.type.id));
    if (adds && right.type.id == type_string) return cg_apply(state, kOpStradd, assigning, false, left, right);
    if (!MayBeNumber(left.type) || !MayBeNumber(right.type)) return ZCL_ERR_Incompatible_Type;
    return cg_arithmetic(state, op, left, right);
}

// The right operand is converted before the check, so a float there may still become an int,
// whereas a float on the left is refused.
ZILError cg_and_or_xor_var(ZCLState& state, Token op, Operand& left, Operand right) {
    ZCL_TRY(cg_convert_var(state, right, left.type.id));
    if (!MayBeInt(left.type) || !MayBeInt(right.type)) return ZCL_ERR_Incompatible_Type;
    return cg_arithmetic(state, op, left, right);
}

ZILError cg_compare_var(ZCLState& state, Token op, Operand& left, Operand right) {
    ZCL_TRY(cg_convert_var(state, right, left.type.id));
    ZILOpcode family = FindOperator(op).instructions.For(left.type, right.type);
    // Strings can be tested for equality only, with instructions of their own; ordering them falls
    // through to the type error.
    if (left.type.id == type_string && (op == Token::Equal || op == Token::NotEqual)) {
        family = op == Token::Equal ? kOpStreq : kOpStrne;
    } else if (!MayBeNumber(left.type) || !MayBeNumber(right.type)) {
        return ZCL_ERR_Incompatible_Type;
    }
    return cg_relate(state, family, left, std::move(right));
}

// The instruction writes its result to a third place, so neither operand has to be copied to
// protect it.
ZILError cg_relate(ZCLState& state, ZILOpcode family, Operand& left, Operand right) {
    const bool is_constant = IsImmutable(left) && IsImmutable(right);
    ZCL_TRY(left.mode == kModeLiteral ? cg_to_register(state, left) : CheckReadable(left));
    ZCL_TRY(cg_make_pair(state, left, right));
    // Released before the result is placed, so the result may take over the register. With a local
    // in r3 and a temporary in r4, the local must survive and the result goes to r4.
    right.base = {};
    right.subscript = {};
    Operand result;
    ZCL_TRY(MakeResultTemp(state, left, ZCLType::Of(type_int), result));
    ZCL_TRY(cg_emit(state, family, {right, left, result}));
    result.type.is_const = is_constant;
    left = std::move(result);
    return 0;
}

// Any token other than NotEqual gives the test for being null.
ZILError cg_testnull_var(ZCLState& state, Token op, Operand& operand) {
    return cg_derive(state, op == Token::NotEqual ? kOpSnnul : kOpSnul, operand, type_int);
}

ZILError cg_not_var(ZCLState& state, Operand& operand) {
    ZCL_TRY(cg_unary_on_int(state, kOpUnot, operand));
    // The result is an int even when the operand was typeless, so later operators can use their
    // int forms.
    SetTypeOf(operand, ZCLType::Of(type_int));
    return 0;
}

ZILError cg_bnot_var(ZCLState& state, Operand& operand) { return cg_unary_on_int(state, kOpNot, operand); }

ZILError cg_neg_var(ZCLState& state, Operand& operand) {
    if (!MayBeNumber(operand.type)) return ZCL_ERR_Incompatible_Type;
    return cg_unary(state, kNegate.For(operand.type, operand.type), operand);
}

// A variable is changed where it is and the operand goes on naming it, so a caller that needs the
// old value must copy it beforehand. A value without a place is copied, and the copy is changed.
ZILError cg_incdec_var(ZCLState& state, bool increment, Operand& operand) {
    if (!MayBeNumber(operand.type)) return ZCL_ERR_Incompatible_Type;
    ZCL_TRY(cg_make_changeable(state, operand, true, true));
    return cg_emit(state, (increment ? kIncrement : kDecrement).For(operand.type, operand.type), {operand});
}

}  // namespace zarvel
