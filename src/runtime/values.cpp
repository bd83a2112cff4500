/*
 * Makes the handles that hold script values, copies them and turns them into text. Most makers
 * attach the payload to a blank handle owned by a ZILHandleRef and set the type last through
 * Complete, so an exception on the way releases what was made. Copied chooses by type between
 * sharing, duplicating and running a copy constructor. Errors travel as exceptions inside the
 * namespace; ZILCopyHandle and ZILConvertToString run under Catching and answer codes.
 */
#include "runtime/values.h"

#include <algorithm>

#include "builtins/array_object.h"
#include "builtins/builtins.h"
#include "builtins/string_object.h"
#include "runtime/calls.h"
#include "runtime/heap.h"
#include "runtime/native_call.h"
#include "runtime/number_text.h"

namespace zarvel {
namespace {

// Until it has its payload a new handle is null, so that it can be released like any other if making the payload fails.
ZILHandleRef NewBlank(ZILState* state) { return {state, ZILNewHandle(state)}; }

// The type is stored in 16 bits, so every type id has to fit them.
ZILHandle* Complete(ZILHandleRef& handle, int type_id) {
    handle->type = static_cast<uint16_t>(type_id);
    return handle.Detach();
}

// The count lies in a header directly before the first member, and the answer points past that
// header. The slots hold no valid pointers until the caller fills them.
ZILHandle** NewMembers(ZILState* state, size_t count) {
    // NOLINTNEXTLINE(bugprone-sizeof-expression): the members are pointers
    auto* header = new (Allocate(state, sizeof(MemberHeader) + count * sizeof(ZILHandle*))) MemberHeader{count};
    return reinterpret_cast<ZILHandle**>(header + 1);
}

// Empty slots refer to the shared null handle rather than to nullptr, so Replace can release the
// old value without a test.
void FillWithNulls(ZILState* state, std::span<ZILHandle*> slots) {
    for (ZILHandle*& slot : slots) slot = NewNull(state);
}

// A shallow copy: numbers get handles of their own, other members are shared with the source. The
// new object starts full of nulls, so it can be released whole if a step throws.
ZILHandle* CopyMembers(ZILState* state, ZILHandle* source) {
    ZILHandleRef copy(state, NewScriptObject(state, source->type, MemberCount(source)));
    for (size_t i = 0; i < MemberCount(source); ++i) Replace(state, copy->members[i], Moved(state, source->members[i]));
    return copy.Detach();
}

ZILHandle* CopyByConstructor(ZILState* state, ZILHandle* source, const ZILTypeInfo& type) {
    ZILHandleRef copy(state, ZILNewObjectOfType(state, type.type_id));
    // CopyObject has already established that this is a class, so null here means that a native
    // proc delivered no object.
    if (!copy) throw NativeError{ZIL_VM_Allocation_Failed};
    const SavedContext saved(state);
    Push(state, source);
    RaiseIfError(ZILCallMember(state, copy.Get(), type.copy_constructor));
    return copy.Detach();
}

ZILHandle* CopyArray(ZILState* state, ZILHandle* source) { return AdoptArray(state, ZILArray_Copy(source->array)); }

// A copied delegate shares its target object. For classes a copy constructor takes precedence;
// without one, script objects are copied member by member, while native objects are refused, since
// their payload is known only to their proc.
ZILHandle* CopyObject(ZILState* state, ZILHandle* source) {
    const ZILTypeInfo& type = state->program.Type(source->type);
    if (type.family == kFamilyDelegate) {
        return NewDelegate(state, source->type, source->delegate->index, source->delegate->object);
    }
    if (type.family != kFamilyClass) throw NativeError{ZIL_VM_Unsupported_Type};
    if (type.copy_constructor != kNoMethod) return CopyByConstructor(state, source, type);
    if (type.is_native) throw NativeError{ZIL_ERR_Unsupported_Native_Call};
    return CopyMembers(state, source);
}

// Null and strings are answered as they are, with one more reference. An object without a string
// convertor yields the name of its type.
ZILHandle* TextOf(ZILState* state, ZILHandle* value) {
    if (value->IsNull() || value->type == type_string) return AddRef(value);
    if (value->type == type_int) return NewString(state, NumberText(value->int_value).View());
    if (value->type == type_float) return NewString(state, NumberText(value->float_value).View());
    const int convertor = state->program.Type(value->type).string_convertor;
    if (convertor == kNoMethod) return NewString(state, ZILGetTypeName(state, value->type));
    const SavedContext saved(state);
    RaiseIfError(ZILCallMember(state, value, convertor));
    // The reference for the caller is taken before `saved` goes out of scope.
    return AddRef(NTLResultSlot(state));
}

}  // namespace

ZILHandle* NewString(ZILState* state, std::string_view text) {
    ZILHandleRef handle = NewBlank(state);
    handle->string = ZILString_NewText(state, text);
    return Complete(handle, type_string);
}

ZILHandle* AdoptArray(ZILState* state, ZILArray* array) {
    // Owns the array while the handle is being taken, so the array is freed if that throws.
    ZILArrayPtr owner(array);
    ZILHandle* handle = state->handles.Take(type_array);
    handle->array = owner.release();
    return handle;
}

ZILHandle* NewScriptObject(ZILState* state, int type_id, size_t member_count) {
    ZILHandleRef handle = NewBlank(state);
    handle->members = NewMembers(state, member_count);
    handle->Set(kHandleScriptObject);
    FillWithNulls(state, Members(handle.Get()));
    return Complete(handle, type_id);
}

// Only enlarges. Growing from 2 to 5 members moves two pointers to a new block and adds three
// nulls. The old references move along, so no count changes. If the allocation throws, the object
// still has its old block.
void GrowScriptObject(ZILState* state, ZILHandle* object, size_t member_count) {
    const std::span<ZILHandle*> old = Members(object);
    if (member_count <= old.size()) return;
    object->members = NewMembers(state, member_count);
    std::copy(old.begin(), old.end(), object->members);
    FillWithNulls(state, Members(object).subspan(old.size()));
    // The block starts at the header, one MemberHeader before the first slot. Only the block is
    // freed; its members live on in the new one.
    Free(state, reinterpret_cast<MemberHeader*>(old.data()) - 1);
    if (!object->Is(kHandleWatched)) return;
    // Watchers keep their own copy of the members pointer, which would otherwise still point to
    // the freed block.
    for (ZILHandle* watcher : state->heap->watchers.at(object)) watcher->members = object->members;
}

ZILHandle* NewNativeObject(ZILState* state, ZILTypeInfo& type) {
    // Made before the proc is asked, so that no native object is left without an owner if making
    // the handle throws.
    ZILHandleRef handle = NewBlank(state);
    void* object = nullptr;
    if (SendMessage(type, NTL_NewObject, 0, nullptr, &object) != ZIL_No_Exception || !object) return nullptr;
    handle->object = object;
    return Complete(handle, type.type_id);
}

ZILHandle* NewDelegate(ZILState* state, int type_id, int index, ZILHandle* object) {
    ZILHandleRef handle = NewBlank(state);
    void* block = Allocate(state, sizeof(ZILDelegate));
    // The reference to the object is added after the allocation, so a failure leaves its count
    // unchanged. `object` may be null.
    handle->delegate = new (block) ZILDelegate{index, object ? AddRef(object) : nullptr};
    return Complete(handle, type_id);
}

ZILHandle* Copied(ZILState* state, ZILHandle* source) {
    switch (source->type) {
        case type_null: return NewNull(state);
        case type_int:
        case type_float: return Moved(state, source);
        case type_string: return NewString(state, source->string->View());
        case type_array: return CopyArray(state, source);
        default: return CopyObject(state, source);
    }
}

}  // namespace zarvel

using namespace zarvel;

// On failure `result` is not written.
ZILError ZILCopyHandle(ZILState* state, ZILHandle* source, ZILHandle** result) {
    return Catching([&] {
        *result = Copied(state, source);
        return ZIL_No_Exception;
    });
}

ZILHandle* ZILNewObjectOfType(ZILState* state, int type_id) {
    ZILTypeInfo* type = ZILGetTypeInfo(state, type_id);
    if (!type || type->family != kFamilyClass) return nullptr;
    return type->is_native ? NewNativeObject(state, *type) : NewScriptObject(state, type_id, type->instance_size);
}

ZILHandle* ZILNewException(ZILState* state, ZILError code) {
    if (!state->code_initialized) return nullptr;
    return NewRuntimeException(state, code, ZILGetExceptionString(code));
}

ZILError ZILConvertToString(ZILHandle* value, ZILHandle** result, ZILState* state) {
    return Catching([&] {
        *result = TextOf(state, value);
        return ZIL_No_Exception;
    });
}
