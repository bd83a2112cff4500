#include "compiler/linker/function_link.h"

#include "compiler/model/text_forms.h"
#include "compiler/optimizer/optimizer.h"
#include "compiler/optimizer/register_saves.h"
#include "runtime/errors.h"

namespace {

using zarvel::CodeOperand;
using zarvel::InstructionList;

constexpr int kWordSize = sizeof(int32_t);
constexpr CodeOperand kNullConstant = {ZILOperandKind::Data, 0};
constexpr CodeOperand kThis = {ZILOperandKind::Register, kThisRegister};
constexpr CodeOperand kResult = {ZILOperandKind::Register, kResultRegister};

CodeOperand StackSlot(int offset) { return {ZILOperandKind::Stack, offset}; }
CodeOperand OwnMember(int index) { return {ZILOperandKind::Member, kThisRegister, index}; }

void AdjustStack(InstructionList& code, ZILOpcode one, ZILOpcode several, int slots) {
    if (slots == 1) code.push_back({one});
    if (slots > 1) code.push_back({several, {CodeOperand::Number(slots)}});
}

// Passes the call on to the hybrid base, which is the object's first member.
InstructionList ForwardingCode(const ZCLFunc& func, const ZCLState& state) {
    const int count = static_cast<int>(func.arguments.size());
    InstructionList code = {{kOpPush, {kThis}}};
    AdjustStack(code, kOpPushNull, kOpPushm, count);
    for (int i = 0; i < count; ++i) code.push_back({kOpMove, {StackSlot(count + i + 1), StackSlot(i)}});
    if (func.is_accessor) {
        const CodeOperand interface = {ZILOperandKind::Type, state.classes[func.class_id].base_id};
        code.push_back({kOpMove, {OwnMember(0), kThis}});
        code.push_back({kOpCallm, {interface, CodeOperand::Number(func.forward_index)}});
    } else {
        code.push_back({kOpCalldg, {OwnMember(func.forward_index)}});
    }
    AdjustStack(code, kOpPopDiscard, kOpPopm, count);
    code.push_back({kOpPop, {kThis}});
    code.push_back({kOpRet});
    return code;
}

InstructionList DefaultCode(const ZCLFunc& func, ZCLState& state) {
    if (func.forward_index != ZCLFunc::kNotForwarded) return ForwardingCode(func, state);
    EmitWarning(state, ZCLFunc_ToString(func, state, kTextCompact), ZCL_WARN_Default_Code);
    const zarvel::Instruction answer_null = {kOpMoveh, {kNullConstant, kResult}};
    if (!func.is_cofunction) return {answer_null, {kOpRet}};
    constexpr CodeOperand kBackToYield = {ZILOperandKind::Branch, 1};
    return {answer_null, {kOpYield}, {kOpBra, {kBackToYield}}};
}

ZILError AddConstant(ZILState* runtime, const ZCLLiteral& literal, int* index) {
    switch (literal.type) {
        case type_int: return ZILAddDataInt(runtime, literal.int_value, index);
        case type_float: return ZILAddDataFloat(runtime, literal.float_value, index);
        case type_string: return ZILAddDataString(runtime, literal.string_value.c_str(), index);
        default: return ZIL_No_Exception;
    }
}

// The function's code from a word on, with the constants of its literals from one on filled in.
ZILError ReadBody(const ZCLFunc& func, ZCLState& state, size_t first_word, size_t first_literal,
                  InstructionList& code) {
    if (first_word >= func.code.size()) return ZCL_FATAL(state, "Linked code has been taken back");
    ZCLIntArray words(func.code.begin() + static_cast<std::ptrdiff_t>(first_word), func.code.end());
    for (size_t i = first_literal; i < func.literals.size(); ++i) {
        const size_t position = static_cast<size_t>(func.literals[i].position) - first_word;
        if (position >= words.size()) return ZCL_FATAL(state, "Literal outside its code");
        ZCL_TRY(AddConstant(state.runtime, func.literals[i], &words[position]));
    }
    std::optional<InstructionList> decoded = zarvel::Decode(words);
    if (!decoded) return ZCL_FATAL(state, "Malformed code");
    code = std::move(*decoded);
    return ZIL_No_Exception;
}

void Optimize(InstructionList& code, const ZCLFunc& func, ZCLState& state) {
    const ZCLOptions& options = state.CurrentOptions();
    if (func.optimize > 0 && options.verbose) {
        VerbosePrint(state, "Optimizing %s ...\n", ZCLFunc_ToString(func, state, kTextKind | kTextCompact).c_str());
    }
    const int count_before = static_cast<int>(code.size());
    const int bytes_before = CountWords(code) * kWordSize;
    const zarvel::OptimizerRuns runs = ZCLOptimize(code, {func.optimize, func.local_registers, options.stack_locals});
    const int saved = count_before - static_cast<int>(code.size());
    const int bytes_after = CountWords(code) * kWordSize;
    if (runs.changing > 0) {
        VerbosePrint(state, "Saved %d instructions in %d of %d passes.\nCode size reduced from %d to %d bytes.\n",
                     saved, runs.changing, runs.total, bytes_before, bytes_after);
    }
    state.optimizer_totals.instructions_saved += saved;
    state.optimizer_totals.bytes_before += bytes_before;
    state.optimizer_totals.bytes_after += bytes_after;
}

void Append(zarvel::LinkedFunction& linked, const InstructionList& code) {
    const ZCLIntArray words = Encode(code);
    for (size_t at = 0; at < words.size(); at += static_cast<size_t>(kInstructionTable[words[at]].size)) {
        if (words[at] == kOpCalls) linked.calls.push_back(static_cast<int>(linked.code.size() + at));
    }
    linked.code.insert(linked.code.end(), words.begin(), words.end());
}

ZILError LinkBody(ZCLFunc& func, ZCLState& state, zarvel::LinkedFunction& linked) {
    InstructionList code;
    if (func.code.empty()) {
        code = DefaultCode(func, state);
    } else {
        ZCL_TRY(ReadBody(func, state, 0, 0, code));
    }
    // A cofunction has registers of its own.
    if (!func.is_cofunction && !func.no_register_save) SetSaves(code, CountNeededSaves(code));
    Optimize(code, func, state);
    linked.code.clear();
    linked.calls.clear();
    linked.change = zarvel::CodeChange::Replaced;
    Append(linked, code);
    return ZIL_No_Exception;
}

// The new initialisers take the place of the closing return, which is where the runtime goes on.
ZILError LinkNewInitializers(ZCLFunc& init, ZCLState& state, zarvel::LinkedFunction& linked) {
    zarvel::LinkedProgram& program = state.linked_program;
    InstructionList code;
    ZCL_TRY(ReadBody(init, state, program.init_words, program.init_literals, code));
    Optimize(code, init, state);
    if (code.size() > 1) linked.change = zarvel::CodeChange::Extended;
    if (!linked.code.empty()) linked.code.pop_back();
    Append(linked, code);
    program.init_words = init.code.size() - 1;
    program.init_literals = init.literals.size();
    return ZIL_No_Exception;
}

}  // namespace

ZILError ZCLFunc_Link(ZCLFunc& func, ZCLState& state) {
    if (func.linked) return ZIL_No_Exception;
    zarvel::LinkedFunction& linked = state.linked_program.functions.at(func.handle);
    ZCL_TRY(&func == &InitFunc(state) ? LinkNewInitializers(func, state, linked) : LinkBody(func, state, linked));
    func.linked = true;
    return ZIL_No_Exception;
}
