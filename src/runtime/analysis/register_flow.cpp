#include "runtime/analysis/register_flow.h"

namespace zarvel {
namespace {

constexpr RegisterSet kWorkRegisters = ~0ULL << kFirstWorkRegister;

RegisterSet WorkRegister(int32_t number) { return (RegisterSet(1) << static_cast<size_t>(number)) & kWorkRegisters; }

bool WritesRegister(const Instruction& instruction) {
    const Effect effect = EffectOf(instruction.family);
    return (effect == Effect::Share || effect == Effect::Create) && Destination(instruction).IsRegister();
}

RegisterSet RegistersRead(const Instruction& instruction) {
    if (!WritesRegister(instruction)) return RegistersOf(instruction);
    RegisterSet read;
    for (const CodeOperand* operand = instruction.operands.data(); operand != &Destination(instruction); ++operand) {
        read |= RegistersOf(*operand);
    }
    return read;
}

}  // namespace

// clang-format off
Effect EffectOf(ZILOpcode family) {
    switch (family) {
        case kOpMove: case kOpMoveh: case kOpWref: case kOpPop: case kOpDcvt:
            return Effect::Share;

        case kOpCopy: case kOpCopyh: case kOpLdz: case kOpCvf: case kOpCvl: case kOpSize: case kOpType:
        case kOpSnul: case kOpSnnul: case kOpCmpref:
        case kOpAlloc: case kOpAlloca: case kOpAllocn: case kOpAlloci: case kOpNewctx: case kOpNewdg: case kOpNewdgm:
            return Effect::Create;

        case kOpAdd: case kOpSub: case kOpMul: case kOpDiv: case kOpMod: case kOpInc: case kOpDec: case kOpNeg:
        case kOpAddl: case kOpSubl: case kOpMull: case kOpDivl: case kOpModl: case kOpIncl: case kOpDecl: case kOpNegl:
        case kOpAddf: case kOpSubf: case kOpMulf: case kOpDivf: case kOpModf: case kOpIncf: case kOpDecf: case kOpNegf:
        case kOpAnd: case kOpOr: case kOpXor: case kOpAsl: case kOpAsr: case kOpLsl: case kOpLsr: case kOpNot:
        case kOpUnot: case kOpStradd: case kOpArrcp: case kOpArrmv:
            return Effect::InPlace;

        default:
            return IsComparison(family) ? Effect::Create : Effect::None;
    }
}

bool IsComparison(ZILOpcode family) {
    switch (family) {
        case kOpCseq: case kOpCsne: case kOpCsgt: case kOpCsge: case kOpCslt: case kOpCsle:
        case kOpCseql: case kOpCsnel: case kOpCsgtl: case kOpCsgel: case kOpCsltl: case kOpCslel:
        case kOpCseqf: case kOpCsnef: case kOpCsgtf: case kOpCsgef: case kOpCsltf: case kOpCslef:
        case kOpStreq: case kOpStrne:
            return true;
        default:
            return false;
    }
}
// clang-format on

const CodeOperand& Destination(const Instruction& instruction) {
    return instruction.operands[kInstructionTable[instruction.family].operand_count - 1];
}

RegisterSet RegistersOf(const CodeOperand& operand) {
    switch (operand.kind) {
        case ZILOperandKind::Register:
        case ZILOperandKind::Member: return WorkRegister(operand.first);
        case ZILOperandKind::Element: return WorkRegister(operand.first) | WorkRegister(operand.second);
        default: return {};
    }
}

RegisterSet RegistersOf(const Instruction& instruction) {
    RegisterSet registers;
    if (instruction.is_save) return registers;
    for (const CodeOperand& operand : instruction.operands) registers |= RegistersOf(operand);
    return registers;
}

RegisterSet RegistersOf(const InstructionList& code) {
    RegisterSet registers;
    for (const Instruction& instruction : code) registers |= RegistersOf(instruction);
    return registers;
}

RegisterSet RegistersWritten(const Instruction& instruction) {
    return !instruction.is_save && WritesRegister(instruction) ? RegistersOf(Destination(instruction)) : RegisterSet();
}

// Sweeps backwards until nothing changes, which takes one more sweep for each level of nested loops.
std::vector<RegisterSet> FindLiveRegisters(const InstructionList& code) {
    std::vector<RegisterSet> before(code.size() + 1);
    std::vector<RegisterSet> after(code.size());
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = code.size(); i-- > 0;) {
            const Instruction& instruction = code[i];
            if (instruction.FallsThrough()) after[i] |= before[i + 1];
            if (const CodeOperand* branch = instruction.Branch()) after[i] |= before[branch->first];
            const RegisterSet live = (after[i] & ~RegistersWritten(instruction)) | RegistersRead(instruction);
            changed = changed || live != before[i];
            before[i] = live;
        }
    }
    return after;
}

}  // namespace zarvel
