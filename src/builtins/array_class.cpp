// The script class array.
#include "builtins/builtin_class.h"

namespace zarvel {
namespace {

using Elements = std::span<ZILHandle* const>;

// Stops at the first element that ZILMarkHandle reports an error for and hands that error on.
// InStateMemory wraps this function as the mark callback of the class, so it has to keep this
// signature.
ZILError MarkElements(ZILState* state, ZILArray* array) {
    for (ZILHandle* element : array->Elements()) {
        if (const ZILError error = ZILMarkHandle(state, element)) return error;
    }
    return ZIL_No_Exception;
}

// A new array that shares the handles of all pieces, numbers too.
ZILArrayPtr Joined(ZILState* state, std::initializer_list<Elements> pieces) {
    // Three full pieces come to 3 * 67108864 = 201326592 elements, which an int32_t holds.
    // ZILArray_NewLength thus sees the true sum and throws when it exceeds kMaxArrayLength.
    int32_t length = 0;
    for (const Elements piece : pieces) length += static_cast<int32_t>(piece.size());
    ZILArrayPtr result(ZILArray_NewLength(state, length));
    ZILHandle** slot = result->items;
    for (const Elements piece : pieces) {
        // The new slots already hold null handles, so each is replaced, not just written. AddRef
        // gives the result a reference of its own beside the one that the piece keeps.
        for (ZILHandle* element : piece) Replace(state, *slot++, AddRef(element));
    }
    return result;
}

// The array with other elements in the place of a range. Where that changes nothing, a plain copy.
ZILArrayPtr Spliced(const ZILArray& self, int index, int length, Elements replacement) {
    // With 5 elements, index 3 and length 10 give start 3 and count 2: the first three stay, the
    // replacement follows, and the tail is empty. An index past the end appends.
    const Range range(self.length, index, length);
    // ZILArray_Copy gives numbers new handles and copies nested arrays, while Joined shares both
    // with this array.
    if (range.count == 0 && replacement.empty()) return ZILArrayPtr(ZILArray_Copy(&self));
    return Joined(self.owner, {self.Elements().first(range.start), replacement, self.Elements().subspan(range.End())});
}

ZILArrayPtr InsertItem(const ZILArray& self, ZILHandle* item, int index) {
    // Keeps the item's reference until Joined has added one for the result, and releases it on
    // return or on a throw.
    const ZILHandleRef moved(self.owner, Moved(self.owner, item));
    ZILHandle* const elements[] = {moved.Get()};
    return Spliced(self, index, 0, elements);
}

// A negative index moves to 0 without shortening the length: index -2 and length 3 give elements 0
// to 2. A start past the end gives an empty array.
ZILArrayPtr SubArray(const ZILArray& self, int index, int length) {
    const Range range(self.length, index, length);
    return Joined(self.owner, {self.Elements().subspan(range.start, range.count)});
}

void Swap(ZILArray& self, int first, int second) {
    // A negative index stands for the first element, so -3 and 2 swap elements 0 and 2. An index
    // past the end swaps nothing.
    first = std::max(first, 0);
    second = std::max(second, 0);
    if (self.Has(first) && self.Has(second)) std::swap(self.items[first], self.items[second]);
}

ZILStringPtr ToString(const ZILArray& self) { return ZILStringPtr(ZILArray_ToString(&self)); }

ZILArrayPtr Process(const ZILArray& self, const Delegate& processor, ZILHandle* args) {
    ZILArrayPtr result(ZILArray_New(self.owner));
    ForEachLeaf(self, [&](ZILHandle* element) {
        const ZILHandleRef processed = processor(element, args);
        // A null answer adds nothing, and an answer that is an array adds its elements one by one,
        // so the result can be shorter or longer than the input.
        if (!processed->IsNull()) ZILArray_ArrMove(result.get(), processed.Get());
    });
    return result;
}

void Enumerate(const ZILArray& self, const Delegate& enumerator, ZILHandle* args) {
    ForEachLeaf(self, [&](ZILHandle* element) { enumerator(element, args); });
}

// On an empty array the index is -1, for which ZILArray_Get returns the null handle.
ZILHandle* Top(const ZILArray& self) { return ZILArray_Get(&self, self.length - 1); }

ZILHandleRef Pop(ZILArray& self) {
    // The reference is taken before the resize, which gives up the array's own and could otherwise
    // end the element. On an empty array this shares the null handle, and resizing to -1 just
    // clears.
    ZILHandleRef top = ZILHandleRef::Share(self.owner, Top(self));
    ZILArray_Resize(&self, self.length - 1);
    return top;
}

// The comparator cannot reach the copy, and an insertion sort ends whatever it answers.
ZILArrayPtr Sort(const ZILArray& self, const Delegate& comparator) {
    ZILArrayPtr sorted(ZILArray_Copy(&self));
    ZILHandle** const items = sorted->items;
    for (int32_t next = 1; next < sorted->length; ++next) {
        // Equal elements never swap, so they keep their order. {3, 1, 2} becomes {1, 3, 2} and
        // then {1, 2, 3}, where comparing 1 with 2 ends the last pass.
        for (int32_t i = next; i > 0 && OrderIn(comparator(items[i - 1], items[i])) > 0; --i) {
            std::swap(items[i - 1], items[i]);
        }
    }
    return sorted;
}

int IndexOf(const ZILArray& self, ZILHandle* item, int index) {
    // Numbers and strings match by type and value, so the int 1 does not find the float 1.0. Other
    // items match by identity, except that one null matches another.
    const bool by_value = item->IsNumber() || item->type == type_string;
    // A negative index fails Has at once and gives -1; it is not moved to 0 as in the methods that
    // take a Range.
    for (; self.Has(index); ++index) {
        const ZILHandle* element = self.items[index];
        if (by_value ? AreEqualKeys(element, item) : element == item || (element->IsNull() && item->IsNull()))
            return index;
    }
    return -1;
}

// Pairs each script signature with the native function behind it; the delegates declare just the
// types that process, enumerate and sort take. Unlike ZILArray_ArrMove, push stores an array item
// as one element.
const NativeMember kArrayMembers[] = {
    {"delegate\tenumerator(var element, var args);"},
    {"delegate\tvar\tprocessor(var element, var args);"},
    {"delegate\tint\tcomparator(const var value1, const var value2);"},
    {"method\tarray();", Nothing<ZILArray>},
    {"explicit\tstring\tconvertor();", ToString},
    {"accessor\tint\tlength();", Field<&ZILArray::length>::Get},
    {"accessor\tvar\ttop();", Top},
    {"method\tarray\tdeepCopy();", [](ZILArray& self) { return ZILArrayPtr(ZILArray_DeepCopy(&self)); }},
    {"method\tarray\tinsert(const array src, const int index);",
     [](ZILArray& self, const ZILArray& source, int index) { return Spliced(self, index, 0, source.Elements()); }},
    {"method\tarray\tinsertItem(var item, const int index);", InsertItem},
    {"method\tarray\tremove(const int index, const int length);",
     [](ZILArray& self, int index, int length) { return Spliced(self, index, length, Elements()); }},
    {"method\tarray\tsubArray(const int index, const int length);", SubArray},
    {"method\tswap(const int index1, const int index2);", Swap},
    {"method\tstring\tformat(const string format);",
     [](ZILArray& self, const ZILString& format) { return ZILStringPtr(ZILString_FormatValues(&self, &format)); }},
    {"method\tstring\ttoString();", ToString},
    {"method\tarray\tprocess(processor fn, var args);", Process},
    {"method\tenumerate(enumerator fn, var args);", Enumerate},
    {"method\tpush(var item);", [](ZILArray& self, ZILHandle* item) { ZILArray_MoveTo(self.length, &self, item); }},
    {"method\tvar\tpop();", Pop},
    {"method\tarray\tsort(comparator fn);", Sort},
    {"method\tint\tindexOf(var item, const int index);", IndexOf},
};

}  // namespace

// The extern declaration in builtin_class.h gives this const object external linkage, which
// builtins.cpp needs to register it.
const NativeClass kArrayClass = BuiltInClass({
    .name = "array",
    .time_stamp = "06/15/2005",
    .description = "Built-in array class for Zarvel.",
    .objects = InStateMemory<ZILArray, ZILArray_New, ZILArray_Delete, MarkElements>(),
    .refuses = kRefusesStatics | kRefusesPackage,
    .returns_declaration = true,
    .members = kArrayMembers,
});

}  // namespace zarvel
