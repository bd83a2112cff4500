// The script classes list and iterator.
#include "builtins/builtin_class.h"
#include "builtins/list_object.h"

// `list` is null until a constructor has run.
struct ZILIterator {
    // DeleteIterator frees the record through this state, so it is set before anything else can
    // fail or run.
    ZILState* owner = nullptr;
    ZILHandleRef list;
    // While the cursor is empty, next, prev, delete and setting the value do nothing, and key and
    // value answer null.
    ZILListCursor node;
};

namespace zarvel {
namespace {

// Entries.

// A string is copied, so that appending to the script's variable does not rename the entry.
ZILHandleRef NewKey(ZILState* state, ZILHandle* key) {
    // ZILList_Find matches int, float and string keys, so an entry under a key of another type
    // could never be looked up again.
    if (!key->IsNumber() && key->type != type_string) Raise(ZIL_VM_Unsupported_Type);
    return CopyOrNull(state, key);
}

// A null `before` appends.
void Insert(ZILList& list, ZILListNode* before, ZILHandleRef key, ZILHandle* value) {
    ZILList_Insert(&list, before, std::move(key), MovedValue(list.owner, value));
}

// A null node is ignored, so setting the value through an iterator that stands nowhere changes
// nothing.
void SetValue(ZILListNode* node, ZILHandle* value) {
    if (node) Replace(node->owner, node->value, Moved(node->owner, value));
}

// These two turn a failed ZILList_Find or ZILList_At, or an empty cursor, into a null answer for
// the script.
ZILHandle* KeyOf(const ZILListNode* node) { return node ? node->key : nullptr; }
ZILHandle* ValueOf(const ZILListNode* node) { return node ? node->value : nullptr; }

// The class list.

void AddCopies(ZILList& self, const ZILList& source, ValueTransfer transfer) {
    // Appending a list to itself would never end: each visit adds a node at the back, and the walk
    // reads the next node only after the visit.
    if (&self == &source) return;
    ZILList_ForEach(&source, [&](const ZILListNode* node) {
        // The list constructor passes MovedValue as `transfer`, deepCopy passes CopyOrNull; key
        // and value are treated alike.
        ZILHandleRef key = transfer(self.owner, node->key);
        ZILList_Insert(&self, nullptr, std::move(key), transfer(self.owner, node->value));
    });
}

// The keys are the positions: an array of "a" and "b" becomes the entries 0 -> "a" and 1 -> "b".
void AddElements(ZILList& self, const ZILArray& array) {
    for (int32_t i = 0; i < array.length; ++i) {
        ZILList_Insert(&self, nullptr, ToScript(self.owner, i), ToScript(self.owner, array.items[i]));
    }
}

// No search for the key is made, so one key may stand in several entries; lookups then meet the
// one nearest the front.
void Add(ZILList& self, ZILHandle* key, ZILHandle* value) { Insert(self, nullptr, NewKey(self.owner, key), value); }

void AddOrSet(ZILList& self, ZILHandle* key, ZILHandle* value) {
    // A key that is found keeps its entry and its place, and just the value changes. An
    // unsupported key is never found, so it reaches Add and is refused there.
    if (ZILListNode* node = ZILList_Find(&self, key)) return SetValue(node, value);
    Add(self, key, value);
}

enum class Side { kBefore, kAfter };

// The new key is checked before the search, so a bad one is refused even when `key` has no entry.
// Without such an entry nothing is inserted. Behind the last node, node->next is null, which
// Insert takes as the end.
template <Side kSide>
void InsertBeside(ZILList& self, ZILHandle* key, ZILHandle* new_key, ZILHandle* value) {
    ZILHandleRef checked_key = NewKey(self.owner, new_key);
    ZILListNode* node = ZILList_Find(&self, key);
    if (node) Insert(self, kSide == Side::kBefore ? node : node->next, std::move(checked_key), value);
}

// The entries trade places while the nodes stay, so an iterator on the first node shows the second
// entry afterwards. If either key is missing, nothing happens.
void Swap(ZILList& self, ZILHandle* first_key, ZILHandle* second_key) {
    ZILListNode* first = ZILList_Find(&self, first_key);
    ZILListNode* second = ZILList_Find(&self, second_key);
    if (first && second) ZILListNode_SwapEntries(first, second);
}

// The node itself is relinked, so an iterator standing on it travels along, unlike in Swap. A node
// that is already first is left alone by ZILList_Move.
void MoveToFirst(ZILList& self, ZILHandle* key) {
    if (ZILListNode* node = ZILList_Find(&self, key)) ZILList_Move(node, self.first);
}

void MoveToLast(ZILList& self, ZILHandle* key) {
    if (ZILListNode* node = ZILList_Find(&self, key)) ZILList_Move(node, nullptr);
}

// Takes out the first entry with this key. An iterator on it can still read key and value, but the
// node has lost its neighbours, so next and prev lead nowhere.
void Remove(ZILList& self, ZILHandle* key) {
    if (ZILListNode* node = ZILList_Find(&self, key)) ZILListNode_Remove(node);
}

// The script function may remove entries, the current one included, because ZILList_ForEach holds
// cursors on the node and its follower.
void Enumerate(ZILList& self, const Delegate& enumerator, ZILHandle* args) {
    ZILList_ForEach(&self, [&](const ZILListNode* node) { enumerator(node->key, node->value, args); });
}

ZILListPtr DeepCopy(ZILList& self) {
    // The smart pointer owns the copy from the start, so a failure halfway deletes what was built.
    ZILListPtr copy(ZILList_New(self.owner));
    AddCopies(*copy, self, CopyOrNull);
    return copy;
}

ZILArrayPtr ToArray(ZILList& self) {
    // The array gets exactly as many slots as the loop fills, because Link and Unlink keep `count`
    // equal to the number of linked nodes. Values are shared with the list by reference, and keys
    // are dropped.
    ZILArrayPtr array(ZILArray_NewLength(self.owner, self.count));
    ZILHandle** slot = array->items;
    for (ZILListNode* node = self.first; node; node = node->next) Replace(self.owner, *slot++, AddRef(node->value));
    return array;
}

// The delegate rows have no native function; they declare the enumerator and comparator types that
// enumerate and sort take further down.
const NativeMember kListMembers[] = {
    {"delegate\tenumerator(const var key, var value, var args);"},
    {"delegate\tint\tcomparator(const var value1, const var value2);"},
    {"method\tlist();", Nothing<ZILList>},
    {"method\tlist(const list);", [](ZILList& self, const ZILList& source) { AddCopies(self, source, MovedValue); }},
    {"method\tlist(const array);", AddElements},
    {"accessor\tint\tlength();", Field<&ZILList::count>::Get},
    {"method\tadd(const var key, var val);", Add},
    {"method\taddOrSet(const var key, var val);", AddOrSet},
    {"method\tinsert(const var key, const var newKey, var newVal);", InsertBeside<Side::kBefore>},
    {"method\tinsertAfter(const var key, const var newKey, var newVal);", InsertBeside<Side::kAfter>},
    {"method\tswap(const var key1, const var key2);", Swap},
    {"method\tmoveToFirst(const var key);", MoveToFirst},
    {"method\tmoveToLast(const var key);", MoveToLast},
    {"method\tremove(const var key);", Remove},
    {"method\tclear();", [](ZILList& self) { ZILList_Clear(&self); }},
    {"method\tsort(const int mode, comparator fn);",
     [](ZILList& self, int mode, const std::optional<Delegate>& comparator) { ZILList_Sort(&self, mode, comparator); }},
    {"method\tvar\tvalue(const var key);",
     [](ZILList& self, ZILHandle* key) { return ValueOf(ZILList_Find(&self, key)); }},
    {"method\tvar\tvalueFromIndex(const int index);",
     [](ZILList& self, int index) { return ValueOf(ZILList_At(&self, index)); }},
    {"method\tconst var\tkeyFromIndex(const int index);",
     [](ZILList& self, int index) { return KeyOf(ZILList_At(&self, index)); }},
    {"method\tint\tkeyExists(const var key);",
     [](ZILList& self, ZILHandle* key) { return ZILList_Find(&self, key) != nullptr; }},
    {"method\tenumerate(enumerator fn, var args);", Enumerate},
    {"method\tlist\tdeepCopy();", DeepCopy},
    {"method\tarray\ttoArray();", ToArray},
};

// The class iterator.

ZILIterator* NewIterator(ZILState* state) {
    auto* iterator = NewRecord<ZILIterator>(state);
    iterator->owner = state;
    // With a null handle in place, the iterator can be marked or deleted before a constructor has
    // attached a list.
    iterator->list = ZILHandleRef(state, NewNull(state));
    return iterator;
}

void DeleteIterator(ZILIterator* iterator) {
    ZILState* const state = iterator->owner;
    // The state was read out first because the iterator's fields end here. Its cursor goes before
    // its list handle, which may free a node that was only waiting for this iterator to leave.
    std::destroy_at(iterator);
    Free(state, iterator);
}

// The node is marked apart from the list, since one that was removed is no longer reached by
// walking the list.
ZILError MarkIterator(ZILState* state, ZILIterator* iterator) {
    const ZILError error = ZILMarkHandle(state, iterator->list.Get());
    return error || !iterator->node ? error : ZILListNode_Mark(iterator->node.Get());
}

ZILList& ListOf(const ZILIterator& self) { return ExpectObject<ZILList>(self.owner, self.list.Get()); }

// The node is left first, so that an entry deleted through the iterator is not chosen again.
template <ZILListNode* ZILList::*kEnd>
void MoveToEnd(ZILIterator& self) {
    self.node.MoveTo(nullptr);
    // The end is read after the release above: if that freed a deleted first node, `first` already
    // names its successor.
    self.node.MoveTo(ListOf(self).*kEnd);
}

// Stepping past either end leaves the iterator on no node, and further steps do nothing. An entry
// deleted through an iterator is still linked, so stepping on from it works.
template <ZILListNode* ZILListNode::*kNeighbour>
void Step(ZILIterator& self) {
    if (self.node) self.node.MoveTo(self.node.Get()->*kNeighbour);
}

// A removed node has no neighbours either; without the test of node->list it would count as both
// first and last.
template <ZILListNode* ZILListNode::*kNeighbour>
bool IsAtEnd(const ZILIterator& self) {
    return self.node && self.node->list && !(self.node.Get()->*kNeighbour);
}

// The list must be stored first, because MoveToEnd looks it up through the iterator.
void Attach(ZILIterator& self, ZILHandleRef list) {
    self.list = std::move(list);
    MoveToEnd<&ZILList::first>(self);
}

// A node that has left the list marks no place in it.
void InsertHere(ZILIterator& self, ZILHandle* key, ZILHandle* value) {
    // With null the entry goes to the end of the list. Otherwise it lands in front of the
    // iterator's node, and the iterator stays where it was.
    ZILListNode* before = self.node && self.node->list ? self.node.Get() : nullptr;
    Insert(ListOf(self), before, NewKey(self.owner, key), value);
}

// The node is abandoned, not removed: it stays linked and counted until the last cursor leaves it,
// so that next and prev still find their way. Deleting twice does nothing more.
void DeleteHere(ZILIterator& self) {
    if (self.node) ZILListNode_Abandon(self.node.Get());
}

// valid tells whether the iterator stands on a node, even one that has left the list; key and
// value of such a node can still be read.
const NativeMember kIteratorMembers[] = {
    {"method\titerator(list);", Attach},
    {"method\titerator(const iterator);", CopyOf<ZILIterator>},
    {"method\tfirst();", MoveToEnd<&ZILList::first>},
    {"method\tlast();", MoveToEnd<&ZILList::last>},
    {"method\tprev();", Step<&ZILListNode::previous>},
    {"method\tnext();", Step<&ZILListNode::next>},
    {"method\tinsert(const var key, var value);", InsertHere},
    {"method\tdelete();", DeleteHere},
    {"accessor\tconst var\tkey();", [](ZILIterator& self) { return KeyOf(self.node.Get()); }},
    {"accessor\tvar\tvalue();", [](ZILIterator& self) { return ValueOf(self.node.Get()); }},
    {"accessor\tvalue(var value);", [](ZILIterator& self, ZILHandle* value) { SetValue(self.node.Get(), value); }},
    {"accessor\tint\tvalid();", [](ZILIterator& self) { return self.node.Get() != nullptr; }},
    {"accessor\tint\tisFirst();", IsAtEnd<&ZILListNode::previous>},
    {"accessor\tint\tisLast();", IsAtEnd<&ZILListNode::next>},
};

}  // namespace

// The entries are raw handles inside the nodes, so the class supplies its own delete and mark
// functions to reach them.
const NativeClass kListClass = BuiltInClass({
    .name = "list",
    .time_stamp = "01/28/2006",
    .description = "A list class for Zarvel.",
    .objects = InStateMemory<ZILList, ZILList_New, ZILList_Delete, ZILList_Mark>(),
    .refuses = kRefusesStatics | kRefusesPackage,
    .returns_declaration = true,
    .members = kListMembers,
});

// MarkIterator and DeleteIterator cover both things an iterator holds, the list handle and the
// node.
const NativeClass kIteratorClass = BuiltInClass({
    .name = "iterator",
    .time_stamp = "17.02.2006",
    .description = "An iterator class for Zarvel.",
    .objects = InStateMemory<ZILIterator, NewIterator, DeleteIterator, MarkIterator>(),
    .refuses = kRefusesStatics | kRefusesPackage,
    .returns_declaration = true,
    .members = kIteratorMembers,
});

}  // namespace zarvel
