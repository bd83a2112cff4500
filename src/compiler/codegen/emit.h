// Appending instructions to the code function. Nothing here checks a type or changes the simulated machine.
#pragma once

#include <initializer_list>
#include <span>

#include "compiler/codegen/machine.h"
#include "runtime/opcodes.h"

namespace zarvel {

// The data-segment entry of null.
inline constexpr int kNullConstant = 0;

// Where the next instruction goes.
inline int CodePosition(ZCLState& state) { return static_cast<int>(CodeFunc(state).code.size()); }

// An instruction word for word. The first opcode of a family is the one whose operands are registers.
void cg_opcode(ZCLState& state, std::initializer_list<int32_t> words);

// An operand for cg_emit: a place, or a word that is the same in every variant.
struct InstructionOperand {
    InstructionOperand(const ZCLVar& var) : place(&var) {}
    InstructionOperand(int32_t value) : word(value) {}

    const ZCLVar* place = nullptr;
    int32_t word = 0;
};

// The variant of the family that takes these places. That there is none is an internal failure.
ZILError cg_emit(ZCLState& state, ZILOpcode family, std::initializer_list<InstructionOperand> operands);

void cg_push_n(ZCLState& state, int count);
void cg_pop_n(ZCLState& state, int count);
void cg_return(ZCLState& state);

// What a function does that has nothing to do: it returns null or, as a cofunction, yields null for ever.
void cg_return_null(ZCLState& state);

// Branches. They are emitted without a target, and the list learns their position.
void cg_branch(ZCLState& state, ZCLIntArray& branches);
// Taken when the int is not zero, or when it is. A literal decides at once.
ZILError cg_branch_if(ZCLState& state, const Operand& condition, bool when_true, ZCLIntArray& branches);

// Gives the branches their target, by default the next instruction, and empties the list.
void PatchBranchList(ZCLState& state, ZCLIntArray& branches, int target);
inline void PatchBranchList(ZCLState& state, ZCLIntArray& branches) {
    PatchBranchList(state, branches, CodePosition(state));
}

// Code that is written before the place where it runs, as the condition and the increment of a loop are.
class CodeFragment {
public:
    // Takes out what was generated since the context was saved.
    void Cut(const CodeContext& start);

    // Appends it again, and answers how far it has moved.
    int Paste(ZCLState& state);

private:
    int origin_ = 0;
    ZCLBody body_;
};

}  // namespace zarvel
