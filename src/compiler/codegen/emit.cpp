/*
 * Appends instruction words to the current code function, picks the opcode variant that suits the
 * operands, and fills in branch targets later. Positions are word indexes into the code, while a
 * branch offset counts from the branch's own opcode. A cut piece can therefore move without
 * changes to its inner branches, but the recorded positions of its literals must be shifted.
 */
#include "compiler/codegen/emit.h"

#include <algorithm>
#include <iterator>

namespace zarvel {
namespace {

ZILOperandKind KindOf(const ZCLVar& place) {
    switch (place.mode) {
        case kModeRegister: return ZILOperandKind::Register;
        case kModeMember: return ZILOperandKind::Member;
        case kModeElement: return ZILOperandKind::Element;
        case kModeStack: return ZILOperandKind::Stack;
        default: return ZILOperandKind::None;
    }
}

// The count must not exceed the size. With ten items and a count of seven, the last three are
// returned and seven remain.
template <class Item>
std::vector<Item> CutTail(std::vector<Item>& items, size_t count) {
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(count);
    std::vector<Item> tail(std::make_move_iterator(first), std::make_move_iterator(items.end()));
    items.resize(count);
    return tail;
}

template <class Literal>
void AppendMoved(std::vector<Literal>& literals, std::vector<Literal>& moved, int distance) {
    for (Literal& literal : moved) {
        literal.position += distance;
        literals.push_back(std::move(literal));
    }
}

}  // namespace

void cg_opcode(ZCLState& state, std::initializer_list<int32_t> words) {
    ZCLIntArray& code = CodeFunc(state).code;
    code.insert(code.end(), words);
}

// The kinds start as those of the register variant, and each place overwrites its own entry while
// plain words keep theirs. Operands must therefore come in the order of the instruction. Nothing
// is appended until a variant is found, so a failure leaves the code as it was.
ZILError cg_emit(ZCLState& state, ZILOpcode family, std::initializer_list<InstructionOperand> operands) {
    ZILOperandKinds kinds = kInstructionTable[family].operands;
    auto kind = kinds.begin();
    for (const InstructionOperand& operand : operands) {
        if (operand.place) *kind = KindOf(*operand.place);
        ++kind;
    }
    const int opcode = ZILFindVariant(family, kinds);
    if (opcode < 0) return ZCL_FATAL(state, "Var mode not implemented");

    ZCLIntArray& code = CodeFunc(state).code;
    code.push_back(opcode);
    for (const InstructionOperand& operand : operands) {
        const ZCLVar* place = operand.place;
        if (!place) {
            code.push_back(operand.word);
        } else if (place->mode == kModeStack) {
            // The model counts slots from the bottom, the instruction from the top. With five
            // slots, index 1 becomes 5 - 1 - 1 = 3 and the top slot, index 4, becomes 0.
            code.push_back(SimStackSize(state) - 1 - place->index);
        } else {
            code.push_back(place->index);
            if (place->mode != kModeRegister) code.push_back(place->member);
        }
    }
    return 0;
}

void cg_push_n(ZCLState& state, int count) {
    if (count == 1) cg_opcode(state, {kOpPushNull});
    if (count > 1) cg_opcode(state, {kOpPushm, count});
}

void cg_pop_n(ZCLState& state, int count) {
    if (count == 1) cg_opcode(state, {kOpPopDiscard});
    if (count > 1) cg_opcode(state, {kOpPopm, count});
}

void cg_return(ZCLState& state) { cg_opcode(state, {kOpRet}); }

void cg_return_null(ZCLState& state) {
    cg_opcode(state, {kOpMoveh, kNullConstant, kResultRegister});
    if (!CodeFunc(state).is_cofunction) return cg_return(state);
    cg_opcode(state, {kOpYield});
    // The branch starts right after the yield, so going back by the yield's size lands on the
    // yield itself.
    cg_opcode(state, {kOpBra, -kInstructionTable[kOpYield].size});
}

void cg_branch(ZCLState& state, ZCLIntArray& branches) {
    branches.push_back(CodePosition(state));
    cg_opcode(state, {kOpBra, 0});
}

ZILError cg_branch_if(ZCLState& state, const Operand& condition, bool when_true, ZCLIntArray& branches) {
    if (condition.mode == kModeLiteral) {
        // A literal that decides for the branch makes it unconditional; otherwise no code is
        // emitted and control falls through.
        if ((condition.literal.int_value != 0) == when_true) cg_branch(state, branches);
        return 0;
    }
    branches.push_back(CodePosition(state));
    return cg_emit(state, when_true ? kOpTstne : kOpTsteq, {condition, 0});
}

void PatchBranchList(ZCLState& state, ZCLIntArray& branches, int target) {
    ZCLIntArray& code = CodeFunc(state).code;
    // The offset is the last word of every branch instruction.
    for (const int branch : branches) code[branch + kInstructionTable[code[branch]].size - 1] = target - branch;
    branches.clear();
}

void CodeFragment::Cut(const CodeContext& start) {
    origin_ = static_cast<int>(start.code_size);
    // Literals recorded since the start leave with the code, as their positions would otherwise
    // point past its end.
    body_.code = CutTail(start.func->code, start.code_size);
    body_.literals = CutTail(start.func->literals, start.literal_count);
    body_.function_literals = CutTail(start.func->function_literals, start.function_literal_count);
}

int CodeFragment::Paste(ZCLState& state) {
    ZCLFunc& func = CodeFunc(state);
    // The distance must be taken before the code is appended. Code cut at 30 and pasted at 50
    // moves by 20, so a literal at 33 ends at 53. The literals are moved out, so a fragment can be
    // pasted only once.
    const int distance = CodePosition(state) - origin_;
    func.code.insert(func.code.end(), body_.code.begin(), body_.code.end());
    AppendMoved(func.literals, body_.literals, distance);
    AppendMoved(func.function_literals, body_.function_literals, distance);
    return distance;
}

}  // namespace zarvel
