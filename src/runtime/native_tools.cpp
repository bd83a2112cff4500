// What a type proc calls to handle values and to declare its class.

#include <string>

#include "builtins/string_object.h"
#include "runtime/heap.h"
#include "runtime/zcl_string.h"
#include "ziltools.h"

using namespace zarvel;

namespace {

// Whether the payload of the type's values is an object that native code may hold.
bool HoldsObject(const ZILTypeInfo* type) {
    return type && (type->is_native || type->family == kFamilyClass || type->family == kFamilyDelegate);
}

}  // namespace

// For type_int and type_float, the object points to a number, which is copied into the new handle.
// For a native type, class or delegate the handle stores the pointer itself. A null object, an
// unknown type id or a type whose values hold no object gives a null handle.
ZILHandle* NTLNewHandleForObject(ZILState* state, int type_id, void* object) {
    if (!object) return NewNull(state);
    if (type_id == type_int) return NewInt(state, *static_cast<const ZILLong*>(object));
    if (type_id == type_float) return NewFloat(state, *static_cast<const ZILFloat*>(object));
    const ZILTypeInfo* type = ZILGetTypeInfo(state, type_id);
    if (!HoldsObject(type)) return NewNull(state);

    ZILHandle* handle = state->handles.Take(type_id);
    handle->object = object;
    if (type->IsScriptClass()) handle->Set(kHandleScriptObject);
    return handle;
}

ZILHandle* NTLNewWeakHandleForObject(ZILState* state, int type_id, void* object) {
    ZILHandle* handle = NTLNewHandleForObject(state, type_id, object);
    // NTLExpireWeakHandle acts on this flag alone, so the null handle made for a null object or an
    // unsuitable type is not marked.
    if (!handle->IsNull()) handle->Set(kHandleWeak);
    return handle;
}

void NTLExpireWeakHandle(ZILState* state, ZILHandle* handle) {
    if (handle && handle->Is(kHandleWeak)) ExpireWeakHandle(state, handle);
}

void* NTLHandleToObject(ZILState* state, int type_id, ZILHandle* handle) {
    if (!handle || type_id == type_null) return nullptr;
    const ZILTypeInfo* type = ZILGetTypeInfo(state, handle->type);
    // Besides the handle's own type, only the one base id stored in that type matches; no chain of
    // bases is walked.
    if (!type || (type_id != handle->type && type_id != type->base_type_id)) return nullptr;
    // The pointer to a number leads into the handle itself, so writing through it changes the
    // handle's value, and it is good only while the handle lives.
    if (handle->type == type_int) return &handle->int_value;
    if (handle->type == type_float) return &handle->float_value;
    return HoldsObject(type) ? handle->object : nullptr;
}

const char* NTLHandleToString(ZILHandle* handle) {
    return handle && handle->type == type_string ? handle->string->CStr() : "";
}

ZILHandle* NTLConvertToString(ZILState* state, ZILHandle* handle) {
    ZILHandle* text = nullptr;
    // Null stands both for a null handle and for a failed conversion; the error code is dropped.
    return handle && ZILConvertToString(handle, &text, state) == ZIL_No_Exception ? text : nullptr;
}

ZILError NTLHandleToError(ZILState* state, ZILHandle* handle) { return ZILGetExceptionError(state, handle); }

void NTLReturnString(ZILState* state, const char* text) {
    Replace(state, NTLResultSlot(state), text ? NewString(state, text) : NewNull(state));
}

ZILError NTLDeclareVerbatim(ZILUnknown* buffer, const char* text) {
    if (!buffer || !text) return ZIL_ERR_Illegal_Argument;
    // Nothing is added around the text, so the caller supplies any semicolon and newline.
    ZCLString_Append(static_cast<NTLDeclBuffer*>(buffer)->text, text);
    return ZIL_No_Exception;
}

ZILError NTLDeclareConstantInt(ZILUnknown* buffer, int type_id, const char* name, ZILLong value) {
    if (!buffer || !name) return ZIL_ERR_Illegal_Argument;
    const std::string type = ZILGetTypeName(static_cast<NTLDeclBuffer*>(buffer)->state, type_id);
    // For a type named int, the name kMax and the value 5, this appends "const int kMax = 5;" and
    // a newline.
    return NTLDeclareVerbatim(buffer, ("const " + type + " " + name + " = " + std::to_string(value) + ";\n").c_str());
}
