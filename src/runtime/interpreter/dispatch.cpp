/*
 * Builds one handler for each opcode at compile time and runs the loop that calls them. Each round
 * first lets the step cache run what it can, then executes one instruction from the code segment:
 * its opcode and size are checked, the program counter moves past it, and its handler decodes the
 * operands and calls the family's function in instructions. Faults leave the loop as exceptions,
 * and a later call goes on from the program counter they left.
 */
#include "runtime/interpreter/dispatch.h"

#include <array>
#include <utility>

#include "runtime/interpreter/object_instructions.h"
#include "runtime/interpreter/value_instructions.h"
#include "runtime/limits.h"
#include "runtime/steps/step_cache.h"

namespace zarvel::vm {
namespace {

template <ZILOpcode kFamily>
struct Body;

// Ties each family to the function of the same name in instructions. Operand kinds are distinct
// types, so overloads and templates there can tell them apart.
#define ZIL_BIND_BODY(name, first, mnemonic, forms)                                           \
    template <>                                                                               \
    struct Body<kOp##name> {                                                                  \
        static void Run(Machine& m, auto... operands) { instructions::name(m, operands...); } \
    };
ZIL_OPCODE_FAMILIES(ZIL_BIND_BODY)
#undef ZIL_BIND_BODY

// Reads one operand after the other, then hands them all to the body of the opcode's family.
template <int kOpcode, class... Decoded>
void DecodeAndRun(Machine& m, [[maybe_unused]] const int32_t* words, Decoded... decoded) {
    constexpr ZILInstructionInfo kInfo = kInstructionTable[kOpcode];
    // The number of operands decoded so far is the recursion's counter, and it ends when the
    // table's count is reached.
    if constexpr (sizeof...(Decoded) == kInfo.operand_count) {
        Body<kInfo.family>::Run(m, decoded...);
    } else {
        constexpr ZILOperandKind kKind = kInfo.operands[sizeof...(Decoded)];
        constexpr int kWords = ZILOperandWords(kKind);
        // In a one-word operand both indexes are 0, so second repeats first and no word beyond the
        // operand is read.
        DecodeAndRun<kOpcode>(m, words + kWords, decoded..., Operand<kKind>{words[0], words[kWords - 1]});
    }
}

using Handler = void (*)(Machine&, const int32_t*);

template <int... kOpcodes>
constexpr std::array<Handler, kOpcodeCount> MakeHandlers(std::integer_sequence<int, kOpcodes...>) {
    return {&DecodeAndRun<kOpcodes>...};
}

constexpr auto kHandlers = MakeHandlers(std::make_integer_sequence<int, kOpcodeCount>());

void ExecuteInstruction(Machine& machine) {
    const Program& program = machine.state->program;
    int32_t& address = machine.Context()->program_counter;
    // Zero marks a fault outside the code, after which ZILExecute does not resume.
    machine.instruction_size = 0;
    if (!program.HasAddress(address)) Raise(ZIL_VM_Invalid_Code_Address);

    ++machine.state->instruction_counter;
    const int32_t* words = &program.code[address];
    // The opcode is tested before it indexes the table. The size must fit in what is left: 3 words
    // at address 98 of 100 are illegal, so handlers need no bounds check for operand words.
    const bool is_legal = ZILIsOpcode(*words) && kInstructionTable[*words].size <= program.CodeSize() - address;
    // An illegal word counts as one, so that a run resumed after the fault goes on behind it.
    machine.instruction_size = is_legal ? kInstructionTable[*words].size : 1;
    address += machine.instruction_size;
    if (!is_legal) Raise(ZIL_VM_Illegal_Instruction);
    kHandlers[*words](machine, words + 1);
}

}  // namespace

void Interpret(Machine& machine) {
    StepCache& steps = *machine.state->steps;
    while (!machine.finished) {
#ifdef TOVIX_FUZZING
        if (machine.state->instruction_counter > kFuzzingInstructionLimit) [[unlikely]] {
            machine.state->blocked = true;
            Raise(ZIL_VM_Abort);
        }
#endif
        // InstructionAddress subtracts the size from the program counter, so a fault from a step
        // needs one as well. The assertions keep the three sizes equal, so that one serves for
        // all.
        if (const ZILError fault = steps.Run(machine.state)) {
            static_assert(kInstructionTable[kOpCallm].size == kInstructionTable[kOpCalln].size);
            static_assert(kInstructionTable[kOpAllocn].size == kInstructionTable[kOpCalln].size);
            machine.instruction_size = kInstructionTable[kOpCalln].size;
            Raise(fault);
        }
        ExecuteInstruction(machine);
    }
}

}  // namespace zarvel::vm
