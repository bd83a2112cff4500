#include "runtime/interpreter/object_instructions.h"

#include <algorithm>
#include <span>
#include <vector>

#include "runtime/limits.h"
#include "runtime/native_call.h"

namespace zarvel::vm::instructions {
namespace {

// The lengths on the stack, the outermost first. Refuses at once what would take too much memory piece by piece.
std::vector<int> ReadLengths(const Machine& m, int dimensions) {
    m.RequireOnStack(dimensions);
    std::vector<int> lengths;
    int64_t elements = 1;
    for (int i = dimensions - 1; i >= 0; --i) {
        lengths.push_back(std::max(NumberIn<ZILLong>(m.Context()->top[i]), 0));
        elements *= lengths.back();
        if (elements > kMaxArrayLength) Raise(ZIL_VM_Allocation_Failed);
    }
    return lengths;
}

ZILHandle* NewNestedArray(ZILState* state, std::span<const int> lengths, int element_type) {
    if (lengths.empty()) return AdoptArray(state, ZILArray_New(state));
    if (lengths.size() == 1) return AdoptArray(state, ZILArray_NewOfType(state, lengths[0], element_type));

    const NestingGuard nesting(state);
    ZILArrayPtr array(ZILArray_NewLength(state, lengths[0]));
    for (int i = 0; i < array->length; ++i) {
        Replace(state, array->items[i], NewNestedArray(state, lengths.subspan(1), element_type));
    }
    return AdoptArray(state, array.release());
}

ZILHandle* NewObject(ZILState* state, int type_id) {
    ZILHandle* object = ZILNewObjectOfType(state, type_id);
    if (!object) Raise(ZIL_VM_Allocation_Failed);
    return object;
}

// Answers whether the call went to script code.
bool CallMethod(Machine& m, ZILHandle* object, int member_index) {
    const ZILTypeInfo& type = m.TypeOf(object, kFamilyClass);
    if (type.is_native) {
        m.CallNative([&] { return CallNativeMethod(m.state, object, member_index); });
        return false;
    }
    m.CallScript(MethodEntry(m.state->program, type, member_index));
    return true;
}

ZILError CallOnEach(ZILState* state, const ZILArray* objects, int member_index) {
    const NativeScope scope(state);
    ZILHandle** registers = state->context->registers;
    ZILHandleRef array = ZILHandleRef::Share(state, registers[kThisRegister]);
    ZILHandleRef result = ZILHandleRef::Share(state, registers[kResultRegister]);
    ZILError error = ZIL_No_Exception;
    for (int i = 0; !error && i < objects->length; ++i) {
        Replace(state, registers[kThisRegister], AddRef(objects->items[i]));
        ZILHandle* object = registers[kThisRegister];
        error = object->IsNull() ? ZIL_VM_Null_Reference : ZILCallMember(state, object, member_index);
    }
    Replace(state, registers[kThisRegister], array.Detach());
    Replace(state, registers[kResultRegister], result.Detach());
    return error;
}

}  // namespace

void Alloc(Machine& m, TypeOperand type, RegisterOperand destination) {
    const ZILTypeInfo& info = m.Type(type);
    if (!info.IsScriptClass()) Raise(ZIL_VM_Type_Mismatch);
    m.Store(destination, NewScriptObject(m.state, info.type_id, info.instance_size));
}

void Allocn(Machine& m, TypeOperand type, RegisterOperand destination) {
    if (!m.Type(type).is_native) Raise(ZIL_VM_Allocation_Failed);
    m.Store(destination, NewObject(m.state, type.first));
}

void Alloca(Machine& m, TypeOperand element_type, NumberOperand dimensions, RegisterOperand destination) {
    m.Store(destination, NewNestedArray(m.state, ReadLengths(m, dimensions.first), element_type.first));
}

void Alloci(Machine& m, TypeOperand interface_type, RegisterOperand destination) {
    const int base_type_id = m.Type(interface_type, kFamilyInterface).type_id;
    ZILArrayPtr objects(ZILArray_New(m.state));
    for (int type_id = 0; type_id < m.state->program.TypeCount(); ++type_id) {
        const ZILTypeInfo& type = m.state->program.Type(type_id);
        if (type.family != kFamilyClass || type.base_type_id != base_type_id) continue;
        const ZILHandleRef object(m.state, NewObject(m.state, type_id));
        ZILArray_MoveTo(objects->length, objects.get(), object.Get());
    }
    m.Store(destination, AdoptArray(m.state, objects.release()));
}

void Calls(Machine& m, NumberOperand function) { m.CallScript(FunctionEntry(m.state->program, function.first)); }

void Callm(Machine& m, TypeOperand, NumberOperand member) { CallMethod(m, m.Register(kThisRegister), member.first); }

void Calln(Machine& m, TypeOperand type, NumberOperand function) {
    ZILTypeInfo& info = m.Type(type);
    m.CallNative([&] { return CallNativeFunction(m.state, info, function.first); });
}

void Calli(Machine& m, TypeOperand, NumberOperand member) {
    const ZILArray* objects = Expect(m.Register(kThisRegister), type_array)->array;
    m.CallNative([&] { return CallOnEach(m.state, objects, member.first); });
}

void Ret(Machine& m) {
    ZILContext* context = m.Context();
    if (context->call_top == context->call_stack_end) Raise(ZIL_VM_Invalid_Code_Address);
    const int32_t address = *context->call_top++;
    m.finished = address == kNativeEntry;
    context->program_counter = m.finished ? m.InstructionAddress() : address;
}

void Newdg(Machine& m, TypeOperand type, NumberOperand function, RegisterOperand destination) {
    m.Store(destination, NewDelegate(m.state, m.Type(type, kFamilyDelegate).type_id, function.first, nullptr));
}

void Newdgm(Machine& m, TypeOperand type, NumberOperand member, RegisterOperand object, RegisterOperand destination) {
    ZILHandle* target = m.Value(object);
    m.TypeOf(target, kFamilyClass);
    m.Store(destination, NewDelegate(m.state, m.Type(type, kFamilyDelegate).type_id, member.first, target));
}

void CallDelegate(Machine& m, ZILHandle* delegate) {
    if (delegate->IsNull()) return NTLReturnHandle(m.state, nullptr);
    m.TypeOf(delegate, kFamilyDelegate);
    const ZILDelegate target = *delegate->delegate;
    if (target.object) {
        if (CallMethod(m, target.object, target.index))
            m.Store(RegisterOperand{kThisRegister, 0}, AddRef(target.object));
        return;
    }
    if (!m.state->program.HasFunction(target.index)) Raise(ZIL_ERR_Invalid_Function_Index);
    const ZILFuncInfo& function = m.state->program.functions[target.index];
    const TypeOperand type{function.type_id, 0};
    if (m.Type(type).is_native) return Calln(m, type, {function.member_index, 0});
    Calls(m, {target.index, 0});
}

void Newctx(Machine& m, TypeOperand type, NumberOperand function, NumberOperand arg_count,
            RegisterOperand destination) {
    const int type_id = m.Type(type, kFamilyThread).type_id;
    m.RequireOnStack(arg_count.first);
    ZILHandleRef thread(m.state, ZILNewHandle(m.state));
    thread->context = ZILNewContext(m.state, arg_count.first, FunctionEntry(m.state->program, function.first));
    thread->type = static_cast<uint16_t>(type_id);
    m.Store(destination, thread.Detach());
}

void ResumeThread(Machine& m, ZILHandle* thread) {
    m.TypeOf(thread, kFamilyThread);
    ZILContext* context = thread->context;
    if (context->resumer) Raise(ZIL_VM_Invalid_Operand);
    if (m.state->thread_depth >= kMaxThreadDepth) Raise(ZIL_VM_Stack_Overflow);
    ++m.state->thread_depth;
    context->running_thread = AddRef(OwnerOf(m.state, thread));
    context->resumer = std::exchange(m.state->context, context);
}

void LeaveThread(ZILState* state) {
    ZILContext* thread = state->context;
    state->context = std::exchange(thread->resumer, nullptr);
    --state->thread_depth;
    Release(state, std::exchange(thread->running_thread, nullptr));
}

void Yield(Machine& m) {
    // The context that the run began in has no resumer, or one that waits below native code.
    if (m.Context() == m.first_context) Raise(ZIL_VM_Illegal_Instruction);
    ZILHandle* value = AddRef(m.Register(kResultRegister));
    LeaveThread(m.state);
    Replace(m.state, m.Register(kResultRegister), value);
}

void Throw(Machine& m) {
    NTLFreeHandle(m.state, std::exchange(m.state->thrown_object, AddRef(m.Register(kResultRegister))));
    Raise(ZIL_VM_Software_Exception);
}

void CheckType(Machine& m, TypeOperand type, const ZILHandle* value) {
    if (value->IsNull() || value->type == type.first) return;
    if (value->type != type_delegate || m.Type(type).family != kFamilyDelegate) Raise(ZIL_VM_Type_Mismatch);
}

void Dcvt(Machine& m, TypeOperand type, RegisterOperand source, RegisterOperand destination) {
    if (type.first != type_string) Raise(ZIL_VM_Unsupported_Type);
    ZILHandle* text = nullptr;
    RaiseIfError(ZILConvertToString(m.Value(source), &text, m.state));
    m.Store(destination, text);
}

}  // namespace zarvel::vm::instructions
