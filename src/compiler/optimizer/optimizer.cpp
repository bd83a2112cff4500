#include "compiler/optimizer/optimizer.h"

#include "compiler/optimizer/passes.h"

namespace zarvel {
namespace {

enum class Repeat { Once, UntilStable };

struct Pass {
    int level;
    bool (*run)(InstructionList& code, RegisterSet temporaries);
    Repeat repeat = Repeat::Once;
};

constexpr Pass kPasses[] = {
    {1, MergeStackAdjustments},  {1, FoldLoadIntoMove, Repeat::UntilStable},
    {2, FoldSelfCopy},           {2, FoldLoadIntoArithmetic},
    {2, FoldLoadIntoComparison}, {2, ExchangeCommutativeOperands, Repeat::UntilStable},
    {3, ReuseRegisters},         {3, DropUnneededSaves},
};

}  // namespace

OptimizerRuns ZCLOptimize(InstructionList& code, const OptimizerSettings& settings) {
    OptimizerRuns runs;
    for (const Pass& pass : kPasses) {
        if (pass.level > settings.level || (pass.run == ReuseRegisters && !settings.reuse_registers)) continue;
        for (bool again = true; again; ++runs.total) {
            const bool changed = pass.run(code, ~settings.local_registers);
            runs.changing += changed ? 1 : 0;
            again = changed && pass.repeat == Repeat::UntilStable;
        }
    }
    return runs;
}

}  // namespace zarvel
