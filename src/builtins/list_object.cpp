/*
 * Keeps a doubly linked list whose nodes are counted by reference. Link and Unlink alone change
 * the ends, the neighbours and the count, and the other functions build on them. The list gives up
 * its reference in ZILListNode_Abandon, cursors give up theirs in ZILListNode_Release, and
 * whichever comes last unlinks and frees the node. Sorting and swapping exchange entries between
 * nodes and leave the links as they are.
 */
#include "builtins/list_object.h"

#include "builtins/elements.h"

namespace {

using Comparator = std::optional<zarvel::Delegate>;

void Link(ZILList* list, ZILListNode* node, ZILListNode* before) {
    node->list = list;
    node->next = before;
    // One exchange reads the old neighbour and puts the node in its place. For X before B in A, B:
    // B's previous becomes X, X's previous becomes A, and then A's next becomes X.
    node->previous = std::exchange(before ? before->previous : list->last, node);
    (node->previous ? node->previous->next : list->first) = node;
    ++list->count;
}

void Unlink(ZILListNode* node) {
    ZILList* list = std::exchange(node->list, nullptr);
    // A node may come here twice, first on removal and again when its last reference goes.
    if (!list) return;
    (node->previous ? node->previous->next : list->first) = node->next;
    (node->next ? node->next->previous : list->last) = node->previous;
    node->previous = node->next = nullptr;
    --list->count;
}

// Comparing avoids the overflow that a subtraction of large ints could cause.
template <class Number>
int Order(Number a, Number b) {
    return (a > b) - (a < b);
}

int CompareValues(ZILHandle* a, ZILHandle* b, const Comparator& comparator) {
    if (a->type != b->type) return Order(a->type, b->type);
    switch (a->type) {
        case type_int: return Order(a->int_value, b->int_value);
        case type_float: return Order(a->float_value, b->float_value);
        case type_string: return ZILString_Compare(a->string, b->string);
        default: return comparator ? zarvel::OrderIn((*comparator)(a, b)) : 0;
    }
}

// Ties in the primary field are settled by the other one, and descending order reverses both. Full
// equality answers false in either direction, which keeps the sort stable.
bool SortsBefore(const ZILListNode& a, const ZILListNode& b, int mode, const Comparator& comparator) {
    const auto primary = mode & kSortByValue ? &ZILListNode::value : &ZILListNode::key;
    const auto secondary = mode & kSortByValue ? &ZILListNode::key : &ZILListNode::value;
    int order = CompareValues(a.*primary, b.*primary, comparator);
    if (order == 0) order = CompareValues(a.*secondary, b.*secondary, comparator);
    return mode & kSortDescending ? order > 0 : order < 0;
}

}  // namespace

ZILList* ZILList_New(ZILState* state) {
    auto* list = zarvel::NewRecord<ZILList>(state);
    list->owner = state;
    return list;
}

void ZILList_Delete(ZILList* list) {
    ZILList_Clear(list);
    zarvel::Free(list->owner, list);
}

// Freeing an entry may change the list, so `first` is read anew in every round.
void ZILList_Clear(ZILList* list) {
    while (list->first) ZILListNode_Remove(list->first);
}

ZILError ZILList_Mark(ZILState*, ZILList* list) {
    for (ZILListNode* node = list->first; node; node = node->next) {
        if (const ZILError error = ZILListNode_Mark(node)) return error;
    }
    return ZIL_No_Exception;
}

ZILListNode* ZILList_Find(const ZILList* list, const ZILHandle* key) {
    ZILListNode* node = list->first;
    while (node && !zarvel::AreEqualKeys(node->key, key)) node = node->next;
    return node;
}

ZILListNode* ZILList_At(const ZILList* list, int32_t index) {
    if (index < 0 || index >= list->count) return nullptr;
    ZILListNode* node = list->first;
    while (index-- > 0) node = node->next;
    return node;
}

void ZILList_Insert(ZILList* list, ZILListNode* before, ZILHandleRef key, ZILHandleRef value) {
    // The allocation comes before the handles are detached; if it throws, `key` and `value` still
    // own them.
    auto* node = zarvel::NewRecord<ZILListNode>(list->owner);
    node->owner = list->owner;
    node->key = key.Detach();
    node->value = value.Detach();
    Link(list, node, before);
}

void ZILList_Move(ZILListNode* node, ZILListNode* before) {
    // Once unlinked, the node could not serve as its own neighbour. It must be in a list, since
    // Link writes through the one noted here.
    if (node == before) return;
    ZILList* list = node->list;
    Unlink(node);
    Link(list, node, before);
}

// An insertion sort: 3, 1, 2 becomes 1, 3, 2 and then 1, 2, 3. The comparator may unlink nodes, so
// the neighbour is checked again after the comparison, and the cursors keep both nodes alive until
// then.
void ZILList_Sort(ZILList* list, int mode, const Comparator& comparator) {
    ZILList_ForEach(list, [&](ZILListNode* unsorted) {
        for (ZILListCursor node(unsorted); node->previous;) {
            const ZILListCursor previous(node->previous);
            if (!SortsBefore(*node.Get(), *previous.Get(), mode, comparator) || node->previous != previous.Get()) break;
            ZILListNode_SwapEntries(node.Get(), previous.Get());
            node = previous;
        }
    });
}

void ZILListNode_Release(ZILListNode* node) {
    if (!node || --node->ref_count > 0) return;
    // The value may hold an iterator of this very list, so the list is put right first.
    Unlink(node);
    NTLFreeHandle(node->owner, node->key);
    NTLFreeHandle(node->owner, node->value);
    zarvel::Free(node->owner, node);
}

// The flag is cleared before the release, so the list's reference is given up once at most.
void ZILListNode_Abandon(ZILListNode* node) {
    if (std::exchange(node->held_by_list, false)) ZILListNode_Release(node);
}

void ZILListNode_Remove(ZILListNode* node) {
    Unlink(node);
    ZILListNode_Abandon(node);
}

void ZILListNode_SwapEntries(ZILListNode* a, ZILListNode* b) {
    std::swap(a->key, b->key);
    std::swap(a->value, b->value);
}

ZILError ZILListNode_Mark(ZILListNode* node) {
    const ZILError error = ZILMarkHandle(node->owner, node->key);
    return error ? error : ZILMarkHandle(node->owner, node->value);
}
