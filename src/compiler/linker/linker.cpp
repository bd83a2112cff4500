// A link has two halves. The first completes functions and may fail; only the second touches the running program.
//
// The code segment holds the functions in the order of their classes and indexes. It is rewritten from the first
// function that has changed, so a typed line costs about the same however many came before it.
#include <algorithm>
#include <utility>

#include "compiler/global_init.h"
#include "compiler/linker/function_link.h"
#include "compiler/model/text_forms.h"
#include "compiler/zilcompiler.h"
#include "runtime/opcodes.h"
#include "zilapi.h"

namespace {

using zarvel::CodeChange;
using zarvel::LinkedFunction;

constexpr double kMillisecondsPerSecond = 1000;

bool HoldsCode(const ZCLClass& type) {
    return (type.family == kFamilyClass || type.family == kFamilyThread) && !IsNativeClass(type);
}

LinkedFunction& Linked(ZCLState& state, const ZCLFunc& func) { return state.linked_program.functions.at(func.handle); }

void SortChangedFunctions(ZCLState& state) {
    std::vector<ZCLFunc*>& changed = state.changed_functions;
    changed.push_back(&InitFunc(state));
    std::sort(changed.begin(), changed.end(), [](const ZCLFunc* a, const ZCLFunc* b) {
        return std::pair(a->class_id, a->index) < std::pair(b->class_id, b->index);
    });
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
}

int ReportMissingBody(ZCLState& state, const ZCLFunc& func) {
    const bool is_inherited = IsInheritedMethod(state, state.classes[func.class_id], func.index);
    return EmitError(state, ZCLFunc_ToString(func, state, kTextCompact),
                     is_inherited ? ZCL_ERR_Inherited_Method_Not_Implemented : ZCL_ERR_Function_Not_Defined);
}

// A strict function without a body fails one link, together with all others like it. It must not fail every later one
// as well, or a single typed line would put an end to the program.
ZILError CompleteFunctions(ZCLState& state) {
    ZILError error = ZIL_No_Exception;
    for (ZCLFunc* func : state.changed_functions) {
        if (!HoldsCode(state.classes[func->class_id])) continue;
        const bool lacks_body = func->code.empty() && func->is_strict && func->forward_index == ZCLFunc::kNotForwarded;
        const bool fails = lacks_body && !std::exchange(Linked(state, *func).reported_missing, true);
        if (!error) error = fails ? ReportMissingBody(state, *func) : ZCLFunc_Link(*func, state);
    }
    return error;
}

ZILError DescribeClass(ZILState* runtime, const ZCLClass& type) {
    if (type.family != kFamilyClass || (type.modifiers & kModifierNative) || type.type_id == type_global) {
        return ZIL_No_Exception;
    }
    std::vector<int> methods;
    if (!type.is_native) {
        ZCL_TRY(ZILSetClassInstanceSize(runtime, type.type_id, type.members.Count()));
        for (const ZCLFunc& func : type.functions) methods.push_back(func.handle);
    }
    ZCL_TRY(ZILSetClassVTable(runtime, type.type_id, methods.data(), type.functions.Count()));
    ZILTypeInfo& info = runtime->program.Type(type.type_id);
    info.default_constructor = type.special.default_constructor;
    info.copy_constructor = type.special.copy_constructor;
    info.third_special_method = type.special.third_special_method;
    info.string_convertor = type.special.string_convertor;
    return ZIL_No_Exception;
}

// A class may change after its first link: a later text can give it a body, and a method literal adds a method. Members
// never come without a constructor, so the changed functions tell.
ZILError DescribeChangedClasses(ZCLState& state) {
    int described = type_null;
    for (const ZCLFunc* func : state.changed_functions) {
        if (std::exchange(described, func->class_id) == func->class_id) continue;
        ZCL_TRY(DescribeClass(state.runtime, state.classes[described]));
    }
    return ZIL_No_Exception;
}

// Where the function before this one ends.
int StartAddress(ZCLState& state, const ZCLFunc& func) {
    for (int type_id = func.class_id; type_id >= type_global; --type_id) {
        const ZCLClass& type = state.classes[type_id];
        const int count = type_id == func.class_id ? func.index : type.functions.Count();
        if (count > 0 && HoldsCode(type)) return Linked(state, type.functions[count - 1]).End();
    }
    return 0;
}

ZILCodePlacement Place(ZCLState& state, const ZCLFunc& func) {
    zarvel::LinkedProgram& program = state.linked_program;
    LinkedFunction& linked = Linked(state, func);
    linked.address = static_cast<int>(program.code.size());
    program.code.insert(program.code.end(), linked.code.begin(), linked.code.end());
    for (int offset : linked.calls) program.calls.push_back({linked.address + offset, linked.code[offset + 1]});
    return {func.handle, linked.address, static_cast<int>(linked.code.size()), linked.change == CodeChange::Replaced};
}

// Lays out this function and all that follow it.
std::vector<ZILCodePlacement> PlaceFrom(ZCLState& state, const ZCLFunc& first) {
    zarvel::LinkedProgram& program = state.linked_program;
    const int start = StartAddress(state, first);
    program.code.resize(start);
    while (!program.calls.empty() && program.calls.back().address >= start) program.calls.pop_back();

    std::vector<ZILCodePlacement> placements;
    for (int type_id = first.class_id; type_id < state.classes.Count(); ++type_id) {
        const ZCLClass& type = state.classes[type_id];
        if (!HoldsCode(type)) continue;
        for (int index = type_id == first.class_id ? first.index : 0; index < type.functions.Count(); ++index) {
            placements.push_back(Place(state, type.functions[index]));
        }
    }
    return placements;
}

// Turns every call by function handle into a jump to the function's address.
void ZCLPostLink(ZCLState& state) {
    zarvel::LinkedProgram& program = state.linked_program;
    for (const zarvel::LinkedCall& call : program.calls) {
        const auto handle = static_cast<size_t>(call.function);
        if (handle >= program.functions.size() || program.functions[handle].code.empty()) {
            ZILMessageLog(state.runtime, "Error in ZCLPostLink(): Function handle %d not found!\n", call.function);
            continue;
        }
        program.code[call.address] = kOpJsr;
        program.code[call.address + 1] = program.functions[handle].address;
    }
}

ZILError InstallCode(ZCLState& state) {
    const std::vector<ZCLFunc*>& changed = state.changed_functions;
    const auto first = std::find_if(changed.begin(), changed.end(), [&](const ZCLFunc* func) {
        return Linked(state, *func).change != CodeChange::None;
    });
    if (first == changed.end()) return ZIL_No_Exception;
    const std::vector<ZILCodePlacement> placements = PlaceFrom(state, **first);
    ZCLPostLink(state);
    return ZILInstallCode(state.runtime, state.linked_program.code, placements);
}

ZILError Link(ZCLState& state) {
    state.optimizer_totals = {};
    state.linked_program.functions.resize(state.runtime->program.functions.size());
    SortChangedFunctions(state);
    ZCL_TRY(CompleteFunctions(state));
    ZCL_TRY(DescribeChangedClasses(state));
    ZCL_TRY(InstallCode(state));
    for (const ZCLFunc* func : state.changed_functions) Linked(state, *func).change = CodeChange::None;
    state.changed_functions.clear();
    return ZIL_No_Exception;
}

void PrintStatistics(ZCLState& state) {
    if (!state.CurrentOptions().verbose) return;
    const zarvel::OptimizerTotals& totals = state.optimizer_totals;
    if (totals.instructions_saved != 0) {
        VerbosePrint(state, "Saved %d instructions in total.\n", totals.instructions_saved);
        VerbosePrint(state, "Code size reduced from %d to %d bytes in total.\n", totals.bytes_before,
                     totals.bytes_after);
    } else {
        VerbosePrint(state, "Created %d bytes of code in total.\n", totals.bytes_before);
    }
    VerbosePrint(state, "%d Files, %d Errors, %d Warnings, %g seconds.\n", state.compiled_text_count,
                 state.messages.error_count, state.messages.warning_count,
                 (ZILProcessorClock() - state.start_time) / kMillisecondsPerSecond);
}

}  // namespace

ZILError ZCLLink(ZILState* runtime) {
    if (!runtime->compiler) return ZIL_ERR_No_Compiler;
    ZCLState& state = *runtime->compiler;
    VerbosePrint(state, "Linking ...\n");
    ZCL_TRY(ZCLCloseInit(state));
    const ZILError error = Link(state);
    FlushMessages(state);
    PrintStatistics(state);
    return error;
}
