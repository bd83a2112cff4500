// Calls: finding the function, and passing the arguments.
//
// The function depends on the types of the arguments, and their code on the function. So an argument list is first
// probed, compiled for its types alone. A call inside a probe is only resolved, and every probe is remembered; however
// deeply calls nest, each argument is compiled twice.
#include "compiler/codegen/calls.h"

#include "compiler/codegen/emit.h"
#include "compiler/codegen/moves.h"
#include "compiler/model/compatibility.h"
#include "compiler/parser/expressions.h"
#include "compiler/parser/guards.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

ZILError p_probe(ZCLState& state, const ZCLClass& owner, ArgumentProbe& probe) {
    const ScopedChange probing(state.probing, true);
    const ScopedChange qualifier(state.miQualClass, owner.type_id);
    const CodeContext context = SaveCodeContext(state);
    ZCL_TRY(Expect(state, Token::LeftParen));
    ZCL_TRY(p_list(state, Token::RightParen, [&]() -> ZILError {
        Operand value;
        ZCL_TRY(p_expression(state, AnyValue(), value));
        probe.arguments.emplace_back().type = value.type;
        return Report(state, CheckReadable(value));
    }));
    RestoreCodeContext(state, context);
    return 0;
}

// The function of that name which suits the arguments best; errors show the name as it was written. The locator stays
// where it is.
ZILError SelectFunction(ZCLState& state, const ZCLClass& owner, const std::string& name, const ZCLVar* target,
                        const ZCLFunc*& func, const std::string& written) {
    const ArgumentProbe* probe = nullptr;
    ZCL_TRY(ProbeArguments(state, owner, written, probe));
    return Report(state, written, FindBestOverload(state, owner, name, probe->arguments, target, func));
}

ZILError SelectFunction(ZCLState& state, const ZCLClass& owner, const std::string& name, const ZCLVar* target,
                        const ZCLFunc*& func) {
    return SelectFunction(state, owner, name, target, func, name);
}

// The same, but that none suits is no error.
ZILError TryClass(ZCLState& state, const ZCLClass& owner, const std::string& name, const ZCLVar* target,
                  const ZCLFunc*& func) {
    const int start = Locator(state);
    const CodeContext context = SaveCodeContext(state);
    const ZILError error = SelectFunction(state, owner, name, target, func);
    if (!IsSoftFailure(error)) return error;
    RestoreCodeContext(state, context);
    state.file->SetLocator(start);
    func = nullptr;
    return 0;
}

ZILError SearchClass(ZCLState& state, const ZCLClass& owner, const std::string& name, const ZCLVar* target,
                     const ZCLFunc*& func) {
    func = nullptr;
    return FunctionsNamed(owner, name).empty() ? 0 : TryClass(state, owner, name, target, func);
}

ZILError CheckCallWithoutObject(ZCLState& state, const ZCLFunc& func) {
    if (func.is_constructor) return ZCL_ERR_Cannot_Call_Constructor;
    if (!func.is_method) return 0;
    if (func.class_id != state.miScopeClass) return ZCL_ERR_Method_Without_Object;
    return ScopeFunc(state).is_method ? 0 : ZCL_ERR_Method_From_Function;
}

// The global functions and those of the using list are of equal rank.
ZILError SearchGlobalFunctions(ZCLState& state, const std::string& name, const ZCLVar* target, const ZCLFunc*& func) {
    for (const int type_id : GlobalSearchList(state)) {
        const ZCLFunc* candidate = nullptr;
        ZCL_TRY(SearchClass(state, state.classes[type_id], name, target, candidate));
        if (!candidate) continue;
        ZCL_TRY(Report(state, name, CheckCallWithoutObject(state, *candidate)));
        if (func) return EmitError(state, name, ZCL_ERR_Ambiguous_Function_Call);
        func = candidate;
    }
    return 0;
}

ZILError SearchFunction(ZCLState& state, const std::string& name, const ZCLVar* target, const ZCLFunc*& func) {
    if (state.miScopeClass != type_global) {
        for (const ZCLClass* scope = &ScopeClass(state); scope; scope = EnclosingClass(state, *scope)) {
            ZCL_TRY(SearchClass(state, *scope, name, target, func));
            if (func) return 0;
        }
    }
    const ZCLFunc* of_called_class = nullptr;
    if (state.miQualClass != 0) {
        ZCL_TRY(SearchClass(state, state.classes[state.miQualClass], name, target, of_called_class));
    }
    // A method of that class cannot be called from here, so it does not hide a function that can.
    if (!of_called_class || of_called_class->is_method) ZCL_TRY(SearchGlobalFunctions(state, name, target, func));
    if (!func) func = of_called_class;
    if (func) return 0;

    // A fault in the arguments says more than that no function takes them.
    ZCL_TRY(TryClass(state, GlobalClass(state), name, target, func));
    return EmitError(state, name, ZCL_ERR_No_Matching_Function);
}

ZILError p_argument(ZCLState& state, const ZCLSignature& signature, size_t position) {
    const ZCLVar& parameter = signature.arguments[position];
    Operand value;
    ZCL_TRY(p_expression(state, parameter, value));
    if (signature.arguments.size() == 1) return Report(state, cg_push_var(state, std::move(value), parameter.type));
    Operand slot = StackSlot(SimStackSize(state) - 1 - static_cast<int>(position), parameter.type);
    return Report(state, cg_move_var(state, std::move(value), slot));
}

// The arguments are evaluated from left to right, and the first ends up on top: several need their slots beforehand.
ZILError p_call_args(ZCLState& state, const ZCLSignature& signature, const std::string& name) {
    const size_t count = signature.arguments.size();
    if (count > 1) {
        cg_push_n(state, static_cast<int>(count));
        ZCL_TRY(Report(state, SimStackReserve(state, static_cast<int>(count))));
    }
    size_t position = 0;
    ZCL_TRY(Expect(state, Token::LeftParen));
    ZCL_TRY(p_list(state, Token::RightParen, [&]() -> ZILError {
        if (position == count) return EmitError(state, name, ZCL_ERR_No_Matching_Function);
        return p_argument(state, signature, position++);
    }));
    return position == count ? 0 : EmitError(state, name, ZCL_ERR_No_Matching_Function);
}

ZCLType TypeOfCall(const ZCLState& state, const ZCLFunc& func) {
    if (!func.is_constructor && !func.is_cofunction) return func.result.type;
    const bool makes_array = TypeFamily(state, func.class_id) == kFamilyInterface;
    return makes_array ? ZCLType::ArrayOf(func.class_id) : ZCLType::Of(func.class_id);
}

ZILError cg_finish_call(ZCLState& state, const ZCLFunc& func, bool changes_object, Operand& value) {
    if (func.is_constructor) return cg_construct(state, func, value);
    if (func.is_cofunction) return cg_newctx(state, func, value);
    return changes_object ? cg_finish_method_call(state, func, value) : cg_call(state, func, value);
}

// With `changes_object`, the method is called on the object that `value` holds.
ZILError p_call(ZCLState& state, const ZCLFunc& func, bool changes_object, Operand& value) {
    if (state.probing) {
        value = ResultOperand(TypeOfCall(state, func));
        return p_skip_block(state, Token::LeftParen);
    }
    if (changes_object && !func.arguments.empty()) ZCL_TRY(HoldValue(state, value));
    if (changes_object || func.is_constructor) ZCL_TRY(Report(state, cg_save_this(state)));
    const ScopedChange qualifier(state.miQualClass, func.class_id);
    ZCL_TRY(p_call_args(state, func, func.name));
    return Report(state, func.name, cg_finish_call(state, func, changes_object, value));
}

ZILError p_delegate_call(ZCLState& state, Operand& delegate) {
    const std::string name = delegate.name;
    // A variable is read when the call is made.
    if (IsResult(delegate) || delegate.mode == kModeElement) ZCL_TRY(HoldValue(state, delegate));
    ZCL_TRY(Report(state, cg_save_this(state)));
    ZCL_TRY(p_call_args(state, state.classes[delegate.type.id].signature, name));
    return Report(state, cg_call_delegate(state, delegate));
}

ZILError p_cofunction_resume(ZCLState& state, const ZCLVar* target, Operand& thread) {
    const bool wants_value = TargetAfterGroup(state, target);
    ZCL_TRY(Expect(state, Token::LeftParen));
    ZCL_TRY(Expect(state, Token::RightParen));
    ZCL_TRY(Report(state, cg_resume(state, thread)));
    return wants_value && thread.type.IsVoid() ? EmitError(state, ZCL_ERR_Cannot_Return_Value) : 0;
}

}  // namespace

bool IsSoftFailure(ZILError error) {
    return error == ZCL_ERR_Undefined_Identifier || error == ZCL_ERR_No_Matching_Function ||
           error == ZCL_ERR_Cannot_Compile_Arguments;
}

ZILError ProbeArguments(ZCLState& state, const ZCLClass& owner, const std::string& name, const ArgumentProbe*& probe) {
    const int start = Locator(state);
    auto known = state.probes.find({start, owner.type_id});
    if (known == state.probes.end()) {
        ArgumentProbe result;
        result.error = p_probe(state, owner, result);
        if (result.error && !IsSoftFailure(result.error)) return result.error;
        state.file->SetLocator(start);
        known = state.probes.emplace(std::pair(start, owner.type_id), std::move(result)).first;
        // An argument list further in has said so already.
        if (known->second.error == ZCL_ERR_Cannot_Compile_Arguments) return ZCL_ERR_Cannot_Compile_Arguments;
    }
    probe = &known->second;
    return probe->error ? EmitError(state, name, ZCL_ERR_Cannot_Compile_Arguments) : 0;
}

ZILError p_function_call(ZCLState& state, const std::string& name, const ZCLVar* target, Operand& value) {
    const ZCLFunc* func = nullptr;
    ZCL_TRY(SearchFunction(state, name, TargetAfterGroup(state, target), func));
    ZCL_TRY(Report(state, name, CheckCallWithoutObject(state, *func)));
    return p_call(state, *func, false, value);
}

ZILError p_member_call(ZCLState& state, const ZCLClass& owner, const std::string& name, const ZCLVar* target,
                       Operand& value) {
    const ZCLFunc* func = nullptr;
    ZCL_TRY(SelectFunction(state, owner, name, TargetAfterGroup(state, target), func));
    ZCL_TRY(Report(state, name, CheckCallWithoutObject(state, *func)));
    return p_call(state, *func, false, value);
}

ZILError p_method_call(ZCLState& state, const std::string& name, const ZCLVar* target, Operand& value) {
    const ZCLFunc* func = nullptr;
    ZCL_TRY(SelectFunction(state, state.classes[value.type.id], name, TargetAfterGroup(state, target), func));
    if (func->is_constructor) return EmitError(state, name, ZCL_ERR_Cannot_Call_Constructor);
    return p_call(state, *func, func->is_method, value);
}

ZILError p_constructor_call(ZCLState& state, const ZCLClass& type, const std::string& name, const std::string& written,
                            Operand& value) {
    const ZCLFunc* func = nullptr;
    ZCL_TRY(SelectFunction(state, type, name, nullptr, func, written));
    if (!func->is_constructor && !func->is_cofunction) return EmitError(state, written, ZCL_ERR_Not_A_Constructor);
    return p_call(state, *func, false, value);
}

ZILError p_value_call(ZCLState& state, const ZCLVar* target, Operand& value) {
    if (!IsCallable(state, value.type.id)) return EmitError(state, ZCL_ERR_Not_Callable);
    if (value.mode == kModeLiteral) ZCL_TRY(Report(state, cg_to_register(state, value)));
    const bool is_thread = TypeFamily(state, value.type.id) == kFamilyThread;
    return is_thread ? p_cofunction_resume(state, target, value) : p_delegate_call(state, value);
}

}  // namespace zarvel
