// What the built-in collections do alike with their records and with the values they hold.
#pragma once

#include <algorithm>
#include <functional>
#include <new>

#include "runtime/values.h"

namespace zarvel {

// A record with its default values, from the state's allocator. Free gives it back.
template <class Record>
Record* NewRecord(ZILState* state, size_t extra_bytes = 0) {
    return new (Allocate(state, sizeof(Record) + extra_bytes)) Record;
}

// What is left of a range in a text or an array of `size` when the start is moved and the end is cut to fit.
struct Range {
    Range(int32_t size, int32_t index, int32_t length)
        : start(std::clamp(index, 0, size)), count(std::clamp(length, 0, size - start)) {}

    int32_t End() const { return start + count; }

    int32_t start;
    int32_t count;
};

// How a value gets from one collection into another. It may run script code, which may change both.
using ValueTransfer = ZILHandleRef (*)(ZILState* state, ZILHandle* value);

// A number in a new handle, anything else shared.
inline ZILHandleRef MovedValue(ZILState* state, ZILHandle* value) { return {state, Moved(state, value)}; }

// A copy of the value, or null if it is of a kind that cannot be copied. Throws NativeError when copying goes wrong.
ZILHandleRef CopyOrNull(ZILState* state, ZILHandle* value);

// The value as a string; no handle if it has no text. Throws NativeError when its convertor goes wrong.
ZILHandleRef AsString(ZILState* state, ZILHandle* value);

// Whether both are ints, floats or strings, of one type and equal.
bool AreEqualKeys(const ZILHandle* a, const ZILHandle* b);

// What a comparator has answered: anything but an int means equal.
inline int32_t OrderIn(const ZILHandleRef& answer) { return answer->type == type_int ? answer->int_value : 0; }

// Visits the elements of an array and, in their place, those of the arrays inside it. The visitor may change any of
// them; the walk never goes beyond the length that an array had when it was entered.
void ForEachLeaf(const ZILArray& array, const std::function<void(ZILHandle*)>& visit);

}  // namespace zarvel
