/*
 * Copies, converts, compares and walks the values that collections hold, turning error codes into
 * exceptions through RaiseIfError.
 */
#include "builtins/elements.h"

#include "native_values.h"

namespace zarvel {

ZILHandleRef CopyOrNull(ZILState* state, ZILHandle* value) {
    // A copy constructor may take the value out of the collection that holds it.
    const ZILHandleRef original = ZILHandleRef::Share(state, value);
    ZILHandle* copy = nullptr;
    const ZILError error = ZILCopyHandle(state, value, &copy);
    // These two errors mean that the value cannot be copied, which counts as null; others are
    // raised.
    if (error == ZIL_VM_Unsupported_Type || error == ZIL_ERR_Unsupported_Native_Call) return {state, NewNull(state)};
    RaiseIfError(error);
    return {state, copy};
}

ZILHandleRef AsString(ZILState* state, ZILHandle* value) {
    ZILHandle* converted = nullptr;
    RaiseIfError(ZILConvertToString(value, &converted, state));
    ZILHandleRef text(state, converted);
    return text && text->type == type_string ? text : ZILHandleRef();
}

// Two nulls are not equal here, so IndexOf tests for them itself. A NaN equals nothing.
bool AreEqualKeys(const ZILHandle* a, const ZILHandle* b) {
    if (a->type != b->type) return false;
    switch (a->type) {
        case type_int: return a->int_value == b->int_value;
        case type_float: return a->float_value == b->float_value;
        case type_string: return ZILString_Equal(a->string, b->string);
        default: return false;
    }
}

void ForEachLeaf(const ZILArray& array, const std::function<void(ZILHandle*)>& visit) {
    ZILState* const state = array.owner;
    const NestingGuard nesting(state);
    // The fixed count leaves out elements that the visitor appends, and Has ends the walk if it
    // shortens the array.
    for (int32_t i = 0, count = array.length; i < count && array.Has(i); ++i) {
        // Keeps the element alive even if the visitor removes it from the array.
        const ZILHandleRef element = ZILHandleRef::Share(state, array.items[i]);
        if (element->type == type_array) {
            ForEachLeaf(*element->array, visit);
        } else {
            visit(element.Get());
        }
    }
}

}  // namespace zarvel
