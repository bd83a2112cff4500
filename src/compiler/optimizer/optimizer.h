// Runs the optimizer's passes over one function's code, as far as its optimisation level goes.
#pragma once

#include "runtime/analysis/instruction_list.h"
#include "runtime/analysis/register_flow.h"

namespace zarvel {

struct OptimizerSettings {
    int level = 0;
    // The registers in which named variables live. They keep their objects alive, so no load into them is dropped.
    RegisterSet local_registers;
    bool reuse_registers = true;
};

struct OptimizerRuns {
    int total = 0;
    int changing = 0;
};

OptimizerRuns ZCLOptimize(InstructionList& code, const OptimizerSettings& settings);

}  // namespace zarvel
