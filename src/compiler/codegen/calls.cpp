/*
 * Emits the code for calls and for making objects, arrays, delegates and threads, and keeps the
 * simulated stack in step with each push and pop. A method call has a fixed order: save r0, push
 * the arguments, put the object into r0, call, drop the arguments, restore r0. The saved r0 lies
 * under the arguments, so it can be popped only once they are gone. Most functions take an operand
 * by reference and overwrite it with their result, so its old value must be read first.
 */
#include "compiler/codegen/calls.h"

#include "compiler/codegen/emit.h"
#include "compiler/codegen/moves.h"

namespace zarvel {
namespace {

// Where the function is named in newdg and newdgm.
constexpr int kDelegateFunctionWord = 2;

}  // namespace

ZILError CheckUsableClass(const ZCLClass& type) {
    if (type.family != kFamilyClass) return ZCL_ERR_Not_A_Class;
    if (!type.has_body) return ZCL_ERR_Class_Without_Body;
    return type.modifiers & kModifierNative ? ZCL_ERR_Unimplemented_Native_Type : 0;
}

// The model has to grow together with the push, because cg_emit works out stack offsets from the
// simulated size. Each save needs one cg_restore_this after the arguments have been dropped.
ZILError cg_save_this(ZCLState& state) {
    cg_opcode(state, {kOpPush, kThisRegister});
    return SimStackReserve(state, 1);
}

void cg_restore_this(ZCLState& state) {
    cg_opcode(state, {kOpPop, kThisRegister});
    SimStackPop(state, 1);
}

ZILError cg_change_context(ZCLState& state, const Operand& object) {
    return cg_share(state, object, RegisterOperand(kThisRegister, object.type));
}

// A count of zero emits nothing and leaves the model as it is, so callers need no test for
// functions without arguments.
void cg_drop(ZCLState& state, size_t count) {
    cg_pop_n(state, static_cast<int>(count));
    SimStackPop(state, static_cast<int>(count));
}

ZILError cg_call(ZCLState& state, const ZCLFunc& func, Operand& result) {
    const ZCLClass& owner = state.classes[func.class_id];
    if (owner.modifiers & kModifierNative) return ZCL_ERR_Unimplemented_Native_Type;
    // Native classes and interfaces have their functions called by type and index; any other
    // function is called directly by its handle.
    if (owner.is_native || owner.family == kFamilyInterface) {
        cg_opcode(state, {func.is_method ? kOpCallm : kOpCalln, owner.type_id, func.index});
    } else {
        cg_opcode(state, {kOpCalls, func.handle});
    }
    // The result waits in r1, so popping the arguments after the call does not disturb it.
    cg_drop(state, func.arguments.size());
    result = ResultOperand(func.result.type);
    return 0;
}

// The object is loaded into r0 only after the arguments are pushed, so that their code still runs
// with the caller's own r0. cg_call then overwrites the operand, which is no longer needed as the
// object.
ZILError cg_finish_method_call(ZCLState& state, const ZCLFunc& method, Operand& object) {
    ZCL_TRY(cg_change_context(state, object));
    ZCL_TRY(cg_call(state, method, object));
    cg_restore_this(state);
    return 0;
}

ZILError cg_call_method(ZCLState& state, const ZCLFunc& method, Operand& object) {
    ZCL_TRY(cg_save_this(state));
    return cg_finish_method_call(state, method, object);
}

ZILError cg_call_method(ZCLState& state, const ZCLFunc& method, Operand& object, Operand argument) {
    ZCL_TRY(cg_save_this(state));
    // The method must declare at least one argument, since the type for the push is taken from the
    // first.
    ZCL_TRY(cg_push_var(state, std::move(argument), method.arguments.front().type));
    return cg_finish_method_call(state, method, object);
}

ZILError cg_construct(ZCLState& state, const ZCLFunc& constructor, Operand& object) {
    const ZCLClass& type = state.classes[constructor.class_id];
    ZCLType made = ZCLType::Of(type.type_id);
    if (type.family == kFamilyInterface) {
        made = ZCLType::ArrayOf(type.type_id);
        cg_opcode(state, {kOpAlloci, type.type_id, kThisRegister});
        cg_opcode(state, {kOpCalli, type.type_id, constructor.index});
        cg_drop(state, constructor.arguments.size());
    } else {
        cg_opcode(state, {type.is_native ? kOpAllocn : kOpAlloc, type.type_id, kThisRegister});
        // What cg_call leaves in the operand is only the constructor's result; the temporary made
        // below replaces it.
        ZCL_TRY(cg_call(state, constructor, object));
    }
    // The new object, or the array for an interface, is still in r0. It must be moved to a
    // temporary before the restore, which overwrites r0 with the caller's object.
    ZCL_TRY(MakeTempVar(state, made, object));
    cg_opcode(state, {kOpMove, kThisRegister, object.index});
    cg_restore_this(state);
    return 0;
}

ZILError cg_call_delegate(ZCLState& state, Operand& delegate) {
    // The reference points into the class table, not into the operand, so it stays usable when the
    // delegate is replaced by the result below.
    const ZCLSignature& signature = state.classes[delegate.type.id].signature;
    ZCL_TRY(cg_emit(state, kOpCalldg, {delegate}));
    cg_drop(state, signature.arguments.size());
    cg_restore_this(state);
    delegate = ResultOperand(signature.result.type);
    return 0;
}

ZILError cg_newctx(ZCLState& state, const ZCLFunc& cofunction, Operand& thread) {
    ZCL_TRY(MakeTempVar(state, ZCLType::Of(cofunction.class_id), thread));
    const auto argument_count = static_cast<int>(cofunction.arguments.size());
    cg_opcode(state, {kOpNewctx, cofunction.class_id, cofunction.handle, argument_count, thread.index});
    cg_drop(state, cofunction.arguments.size());
    return 0;
}

ZILError cg_resume(ZCLState& state, Operand& thread) {
    ZCL_TRY(cg_emit(state, kOpResume, {thread}));
    thread = ResultOperand(state.classes[thread.type.id].signature.result.type);
    return 0;
}

ZILError cg_alloca_var(ZCLState& state, int element_type, int dimensions, Operand& array) {
    ZCL_TRY(MakeTempVar(state, ZCLType::ArrayOf(element_type), array));
    cg_opcode(state, {kOpAlloca, element_type, dimensions, array.index});
    // Each dimension has pushed one length, so an array of two dimensions drops two slots.
    cg_drop(state, static_cast<size_t>(dimensions));
    return 0;
}

ZILError cg_new_delegate(ZCLState& state, const FunctionReference& reference, const Operand* object,
                         Operand& delegate) {
    const int type_id = reference.delegate_type;
    ZCL_TRY(MakeTempVar(state, ZCLType::Of(type_id), delegate));
    // A plain function is named by its handle, but a bound method by its index.
    if (!object) return cg_emit(state, kOpNewdg, {type_id, reference.func->handle, delegate});
    if (object->mode == kModeRegister) {
        return cg_emit(state, kOpNewdgm, {type_id, reference.func->index, *object, delegate});
    }
    // An object outside a register is first loaded into the delegate's own temporary, which then
    // serves as both source and target of the instruction.
    ZCL_TRY(cg_share(state, *object, delegate));
    return cg_emit(state, kOpNewdgm, {type_id, reference.func->index, delegate, delegate});
}

ZILError cg_function_literal(ZCLState& state, ZCLFunctionLiteral literal, Operand& delegate) {
    ZCL_TRY(MakeTempVar(state, ZCLType::Of(literal.type), delegate));
    // The position is taken after the temporary is made and before the instruction is emitted, so
    // it counts from the opcode. An instruction that starts at 40 has its type at 41 and the
    // function at 42, where a 0 holds the place.
    literal.position = CodePosition(state) + kDelegateFunctionWord;
    CodeFunc(state).function_literals.push_back(literal);
    if (literal.is_method) return cg_emit(state, kOpNewdgm, {literal.type, 0, kThisRegister, delegate});
    return cg_emit(state, kOpNewdg, {literal.type, 0, delegate});
}

}  // namespace zarvel
