/*
 * Creates, resizes, fills, copies and frees the runtime's arrays of handles. Writes by index and
 * appends go through Store, which gets its slot from ZILArray_Slot, growing the array if need be,
 * and replaces what the slot held. Copying and appending share their loops and differ in the
 * ValueTransfer they pass: MovedUnlessArray shares all but numbers and arrays, CopyOrNull copies.
 * Since a transfer may run script code, lengths and slots are read again after it.
 */
#include "builtins/array_object.h"

#include "builtins/elements.h"
#include "native_values.h"

namespace {

using zarvel::CopyOrNull;
using zarvel::MovedValue;

// Takes 64 bits so that callers can pass a sum, such as index + 1 for the largest int32_t, without
// overflow.
void CheckLength(int64_t length) {
    if (length > kMaxArrayLength) throw std::bad_alloc();
}

// The slots must cover the length, which is why ZILArray_Resize drops surplus elements first. The
// fields change after Reallocate has returned, so a throw leaves them as they were.
void Reserve(ZILArray* array, int32_t slots) {
    constexpr size_t kSlotSize = sizeof(ZILHandle*);  // NOLINT(bugprone-sizeof-expression): a slot holds a pointer
    void* items = zarvel::Reallocate(array->owner, array->items, array->length * kSlotSize, slots * kSlotSize);
    array->items = static_cast<ZILHandle**>(items);
    array->reserved = slots;
}

// The length goes down before the handle is freed, so whatever the freeing sets off no longer
// finds that element in the array.
void DropElementsFrom(ZILArray* array, int32_t index) {
    while (array->length > index) NTLFreeHandle(array->owner, array->items[--array->length]);
}

// The slots must be reserved already. The right side of the assignment is evaluated first, so if
// NewNull throws, the length still counts filled slots alone.
void AddNullsUpTo(ZILArray* array, int32_t length) {
    while (array->length < length) array->items[array->length++] = zarvel::NewNull(array->owner);
}

void Store(ZILArray* array, int32_t index, ZILHandleRef value) {
    ZILHandle** slot = ZILArray_Slot(array, index);
    // Without a slot, for a negative index, the value keeps its reference and releases it on
    // return.
    if (slot) zarvel::Replace(array->owner, *slot, value.Detach());
}

ZILHandleRef MovedUnlessArray(ZILState* state, ZILHandle* value) {
    if (value->type != type_array) return MovedValue(state, value);
    // Calls itself for deeper arrays by way of NewFrom, whose NestingGuard also ends the descent
    // into an array that contains itself.
    return zarvel::ToScript(state, ZILArrayPtr(ZILArray_Copy(value->array)));
}

ZILArray* NewFrom(const ZILArray* source, zarvel::ValueTransfer transfer) {
    ZILState* const state = source->owner;
    const zarvel::NestingGuard nesting(state);
    ZILArrayPtr copy(ZILArray_NewLength(state, source->length));
    // Runs to the length of the copy, which script code cannot reach. If a transfer shortens the
    // source, ZILArray_Get supplies nulls for the rest.
    for (int32_t i = 0; i < copy->length; ++i) Store(copy.get(), i, transfer(state, ZILArray_Get(source, i)));
    return copy.release();
}

void AppendFrom(ZILArray* array, ZILHandle* value, zarvel::ValueTransfer transfer) {
    ZILState* const state = array->owner;
    const auto append = [&](ZILHandle* element) {
        // Made before array->length is read: the transfer may change the array, and the order in
        // which arguments are evaluated is not fixed.
        ZILHandleRef transferred = transfer(state, element);
        Store(array, array->length, std::move(transferred));
    };
    if (value->type != type_array) return append(value);
    const ZILHandleRef source = ZILHandleRef::Share(state, value);
    // Fixing the count lets an array be appended to itself: {1, 2} becomes {1, 2, 1, 2} and the
    // loop ends.
    const int32_t count = value->array->length;
    CheckLength(int64_t{array->length} + count);
    for (int32_t i = 0; i < count && source->type == type_array; ++i) append(ZILArray_Get(source->array, i));
}

void AppendText(ZILString* result, ZILHandle* value) {
    ZILState* const state = result->owner;
    // Noted before the conversion, which may run script code that changes the value. The type's
    // name stands in for a value without text.
    const int type_id = value->type;
    const ZILHandleRef text = zarvel::AsString(state, value);
    ZILString_AppendText(result, text ? text->string->View() : ZILGetTypeName(state, type_id));
}

}  // namespace

ZILArray* ZILArray_New(ZILState* state) {
    auto* array = zarvel::NewRecord<ZILArray>(state);
    array->owner = state;
    return array;
}

ZILArray* ZILArray_NewOfType(ZILState* state, int32_t length, int32_t type_id) {
    ZILArrayPtr array(ZILArray_NewLength(state, length));
    if (type_id == type_int || type_id == type_float) {
        for (ZILHandle*& slot : std::span(array->items, array->length)) {
            zarvel::Replace(state, slot, type_id == type_int ? zarvel::NewInt(state, 0) : zarvel::NewFloat(state, 0));
        }
    }
    return array.release();
}

ZILArray* ZILArray_NewLength(ZILState* state, int32_t length) {
    CheckLength(length);
    ZILArrayPtr array(ZILArray_New(state));
    if (length > 0) {
        Reserve(array.get(), length);
        AddNullsUpTo(array.get(), length);
        // The exact length, not yet rounded: 5 here, but 32 after a resize to 5.
        array->capacity = length;
    }
    return array.release();
}

void ZILArray_Delete(ZILArray* array) {
    if (!array) return;
    // Clearing resets the record but keeps the owner, which the next line needs.
    ZILArray_Clear(array);
    zarvel::Free(array->owner, array);
}

void ZILArray_Resize(ZILArray* array, int32_t length) {
    if (length <= 0) return ZILArray_Clear(array);
    CheckLength(length);
    DropElementsFrom(array, length);
    const int32_t capacity = ZILArray_CapacityFor(length);
    if (capacity > array->reserved) {
        // At least doubles the buffer: 640 slots resized to length 640 need capacity 672 and get
        // 1280. With 1280 reserved, length 300 keeps the buffer, as 320 is not below 1280 / 4,
        // while length 287 shrinks it to 288.
        Reserve(array, std::max(capacity, std::min(array->reserved * 2, kMaxArrayLength)));
    } else if (capacity < array->reserved / kArraySparseFactor) {
        Reserve(array, capacity);
    }
    AddNullsUpTo(array, length);
    array->capacity = capacity;
}

void ZILArray_Clear(ZILArray* array) {
    DropElementsFrom(array, 0);
    if (array->items) zarvel::Free(array->owner, array->items);
    *array = {.owner = array->owner};
}

ZILHandle* ZILArray_Get(const ZILArray* array, int32_t index) {
    return array->Has(index) ? array->items[index] : array->owner->null_handle;
}

ZILHandle** ZILArray_GrowToSlot(ZILArray* array, int32_t index) {
    if (index < 0) return nullptr;
    CheckLength(int64_t{index} + 1);
    ZILArray_Resize(array, index + 1);
    // Read after the resize, which may have moved the buffer.
    return array->items + index;
}

void ZILArray_MoveTo(int32_t index, ZILArray* array, ZILHandle* value) {
    Store(array, index, MovedValue(array->owner, value));
}

// Checks the index first, so that no copy constructor runs for a value that would not be stored.
void ZILArray_CopyTo(int32_t index, ZILArray* array, ZILHandle* value) {
    if (index >= 0) Store(array, index, CopyOrNull(array->owner, value));
}

void ZILArray_ArrMove(ZILArray* array, ZILHandle* value) { AppendFrom(array, value, MovedUnlessArray); }

void ZILArray_ArrCopy(ZILArray* array, ZILHandle* value) { AppendFrom(array, value, CopyOrNull); }

ZILArray* ZILArray_Copy(const ZILArray* array) { return NewFrom(array, MovedUnlessArray); }

ZILArray* ZILArray_DeepCopy(const ZILArray* array) { return NewFrom(array, CopyOrNull); }

ZILString* ZILArray_ToString(const ZILArray* array) {
    ZILStringPtr result(ZILString_New(array->owner));
    // Nested arrays add their texts in place: {"a", {"b", "c"}} gives "abc".
    zarvel::ForEachLeaf(*array, [&](ZILHandle* element) { AppendText(result.get(), element); });
    return result.release();
}
