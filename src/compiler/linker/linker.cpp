// A link has two halves. The first completes functions and may fail; only the second touches the running program.
#include "compiler/global_init.h"
#include "compiler/linker/function_link.h"
#include "compiler/model/text_forms.h"
#include "compiler/zilcompiler.h"
#include "runtime/opcodes.h"
#include "zilapi.h"

namespace {

using zarvel::LinkedFunction;

constexpr double kMillisecondsPerSecond = 1000;

bool HoldsCode(const ZCLClass& type) {
    return (type.family == kFamilyClass || type.family == kFamilyThread) && !IsNativeClass(type);
}

// In the order of the code segment.
template <class Visit>
void ForEachFunction(const ZCLState& state, Visit visit) {
    for (const ZCLClass& type : state.classes) {
        if (!HoldsCode(type)) continue;
        for (ZCLFunc& func : type.functions) visit(func);
    }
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
    ForEachFunction(state, [&](ZCLFunc& func) {
        if (func.linked) return;
        const bool lacks_body = func.code.empty() && func.is_strict && func.forward_index == ZCLFunc::kNotForwarded;
        bool& reported = state.linked_program.functions.at(func.handle).reported_missing;
        const bool fails = lacks_body && !std::exchange(reported, true);
        if (!error) error = fails ? ReportMissingBody(state, func) : ZCLFunc_Link(func, state);
    });
    return error;
}

ZILError DescribeScriptClass(ZCLState& state, const ZCLClass& type) {
    zarvel::LinkedClass layout = {type.members.Count(), {}};
    for (const ZCLFunc& func : type.functions) layout.methods.push_back(func.handle);
    zarvel::LinkedClass& known = state.linked_program.classes[type.type_id];
    if (layout == known) return ZIL_No_Exception;
    ZCL_TRY(ZILSetClassInstanceSize(state.runtime, type.type_id, layout.instance_size));
    ZCL_TRY(ZILSetClassVTable(state.runtime, type.type_id, layout.methods.data(), type.functions.Count()));
    known = std::move(layout);
    return ZIL_No_Exception;
}

// A class may change after its first link: a later text can give it a body, and a method literal adds a method.
ZILError DescribeClasses(ZCLState& state) {
    for (const ZCLClass& type : state.classes) {
        if (type.family != kFamilyClass || (type.modifiers & kModifierNative) || type.type_id == type_global) continue;
        ZCL_TRY(type.is_native ? ZILSetClassVTable(state.runtime, type.type_id, nullptr, type.functions.Count())
                               : DescribeScriptClass(state, type));
        ZILTypeInfo& info = state.runtime->program.Type(type.type_id);
        info.default_constructor = type.special.default_constructor;
        info.copy_constructor = type.special.copy_constructor;
        info.third_special_method = type.special.third_special_method;
        info.string_convertor = type.special.string_convertor;
    }
    return ZIL_No_Exception;
}

// Turns every call by function handle into a jump to the function's address.
void ZCLPostLink(ZCLState& state, const std::vector<ZILCodePlacement>& placements, ZCLIntArray& code) {
    const std::vector<LinkedFunction>& functions = state.linked_program.functions;
    for (const ZILCodePlacement& caller : placements) {
        for (int offset : functions[caller.function].calls) {
            int32_t* call = &code[caller.address + offset];
            const auto handle = static_cast<size_t>(call[1]);
            if (handle >= functions.size() || functions[handle].code.empty()) {
                ZILMessageLog(state.runtime, "Error in ZCLPostLink(): Function handle %d not found!\n", call[1]);
                continue;
            }
            call[0] = kOpJsr;
            call[1] = functions[handle].address;
        }
    }
}

ZILError InstallCode(ZCLState& state) {
    ZCLIntArray code;
    std::vector<ZILCodePlacement> placements;
    ForEachFunction(state, [&](const ZCLFunc& func) {
        LinkedFunction& linked = state.linked_program.functions[func.handle];
        linked.address = static_cast<int>(code.size());
        const bool is_new = std::exchange(linked.is_new, false);
        placements.push_back({func.handle, linked.address, static_cast<int>(linked.code.size()), is_new});
        code.insert(code.end(), linked.code.begin(), linked.code.end());
    });
    ZCLPostLink(state, placements, code);
    return ZILInstallCode(state.runtime, std::move(code), placements);
}

ZILError Link(ZCLState& state) {
    state.optimizer_totals = {};
    state.changed_functions.clear();
    state.linked_program.functions.resize(state.runtime->program.functions.size());
    state.linked_program.classes.resize(state.classes.Count());
    ZCL_TRY(CompleteFunctions(state));
    ZCL_TRY(DescribeClasses(state));
    return InstallCode(state);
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
