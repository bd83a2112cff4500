// The runtime's array object and its primitives.
//
// Each slot below the length holds a handle and one reference to it; the slots beyond it hold nothing. Record and
// slots come from the owning state's allocator. Appending takes amortised constant time. Whatever allocates throws
// std::bad_alloc when memory or kMaxArrayLength runs out, and then leaves the array valid.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

struct ZILHandle;
struct ZILState;
struct ZILString;

// One stray index must not take all of the machine's memory: this many slots fill half a gigabyte.
inline constexpr int32_t kMaxArrayLength = 1 << 26;

struct ZILArray {
    int32_t length = 0;
    int32_t capacity = 0;  // the length, rounded up to the growth step once the array has been resized
    ZILHandle** items = nullptr;
    ZILState* owner = nullptr;
    int32_t reserved = 0;  // the true number of slots, which appends let run ahead of the capacity

    bool Has(int32_t index) const { return static_cast<uint32_t>(index) < static_cast<uint32_t>(length); }
    // Good until the array changes, which any call into script code may do.
    std::span<ZILHandle* const> Elements() const { return {items, static_cast<size_t>(length)}; }
};

ZILArray* ZILArray_New(ZILState* state);
// Elements are 0 for the type int, 0.0 for float and null for any other. A negative length counts as 0.
ZILArray* ZILArray_NewOfType(ZILState* state, int32_t length, int32_t type_id);
// All elements are null.
ZILArray* ZILArray_NewLength(ZILState* state, int32_t length);
// Ignores null.
void ZILArray_Delete(ZILArray* array);

// New elements are null; dropped ones are released.
void ZILArray_Resize(ZILArray* array, int32_t length);
void ZILArray_Clear(ZILArray* array);

// The element, without a reference added; the null handle when there is none at the index.
ZILHandle* ZILArray_Get(const ZILArray* array, int32_t index);

// The capacity that resizing to the length gives. A buffer is given up when the elements need less than a
// kArraySparseFactor'th part of it.
inline constexpr int32_t kArrayGrowthStep = 32;
inline constexpr int32_t kArraySparseFactor = 4;
inline int32_t ZILArray_CapacityFor(int32_t length) { return kArrayGrowthStep * (length / kArrayGrowthStep + 1); }

// Whether the array can take one more element at its end without allocating.
inline bool ZILArray_CanAppendInPlace(const ZILArray* array) {
    const int32_t capacity = ZILArray_CapacityFor(array->length + 1);
    return array->length < kMaxArrayLength && capacity <= array->reserved &&
           capacity >= array->reserved / kArraySparseFactor;
}

// Appends the value, which takes over the caller's reference, as growing the array by a slot and storing it there
// would. The array must be able to take it in place.
inline void ZILArray_AppendInPlace(ZILArray* array, ZILHandle* value) {
    array->items[array->length++] = value;
    array->capacity = ZILArray_CapacityFor(array->length);
}

// The cold half of ZILArray_Slot.
ZILHandle** ZILArray_GrowToSlot(ZILArray* array, int32_t index);

// The slot at the index, for which the array grows if need be; null for a negative index.
inline ZILHandle** ZILArray_Slot(ZILArray* array, int32_t index) {
    return array->Has(index) ? array->items + index : ZILArray_GrowToSlot(array, index);
}

// Store by reference (ints and floats are copied), or a copy (null if none can be made). A negative index does nothing.
void ZILArray_MoveTo(int32_t index, ZILArray* array, ZILHandle* value);
void ZILArray_CopyTo(int32_t index, ZILArray* array, ZILHandle* value);

// Append in the same two ways. A value that is an array, even this one, adds its elements.
void ZILArray_ArrMove(ZILArray* array, ZILHandle* value);
void ZILArray_ArrCopy(ZILArray* array, ZILHandle* value);

// Copy shares strings and objects, DeepCopy copies them too. These two, the two above and ToString throw NativeError
// with ZIL_VM_Stack_Overflow when arrays are nested beyond the runtime's limit.
ZILArray* ZILArray_Copy(const ZILArray* array);
ZILArray* ZILArray_DeepCopy(const ZILArray* array);

// The texts of all elements, joined by nothing.
ZILString* ZILArray_ToString(const ZILArray* array);

// Owns an array until a handle takes it over.
struct ZILArrayDeleter {
    void operator()(ZILArray* array) const { ZILArray_Delete(array); }
};
using ZILArrayPtr = std::unique_ptr<ZILArray, ZILArrayDeleter>;
