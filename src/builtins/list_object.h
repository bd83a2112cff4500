// The runtime's list object: entries of a key and a value, doubly linked.
//
// A node is shared between its list and the cursors that stand on it, so no change of the list, nor its end, leaves a
// cursor dangling. Whatever allocates throws std::bad_alloc and changes nothing then.
#pragma once

#include <memory>
#include <optional>

#include "native_values.h"

struct ZILListNode {
    ZILState* owner = nullptr;
    ZILList* list = nullptr;  // null once the node is unlinked; it has no neighbours then
    ZILListNode* previous = nullptr;
    ZILListNode* next = nullptr;
    ZILHandle* key = nullptr;
    ZILHandle* value = nullptr;
    int32_t ref_count = 1;
    bool held_by_list = true;  // whether one of the references is the list's
};

struct ZILList {
    int32_t count = 0;
    ZILListNode* first = nullptr;
    ZILListNode* last = nullptr;
    ZILState* owner = nullptr;
};

ZILList* ZILList_New(ZILState* state);
void ZILList_Delete(ZILList* list);
void ZILList_Clear(ZILList* list);
ZILError ZILList_Mark(ZILState* state, ZILList* list);

// The first node whose key is an int, float or string equal to this one, and the node at a position; or null.
ZILListNode* ZILList_Find(const ZILList* list, const ZILHandle* key);
ZILListNode* ZILList_At(const ZILList* list, int32_t index);

// In both, `before` is a node of the list, or null for its end.
void ZILList_Insert(ZILList* list, ZILListNode* before, ZILHandleRef key, ZILHandleRef value);
void ZILList_Move(ZILListNode* node, ZILListNode* before);

enum ZILListSortMode : int { kSortDescending = 1 << 0, kSortByValue = 1 << 1 };

// Stable. Values of different types sort by type id; the comparator orders those that are neither numbers nor strings,
// and may change the list.
void ZILList_Sort(ZILList* list, int mode, const std::optional<zarvel::Delegate>& comparator);

// Gives up a reference; the last one unlinks and frees the node. Ignores null.
void ZILListNode_Release(ZILListNode* node);
// Gives up the list's reference, if it still has one: the node stays in the list as long as a cursor stands on it.
void ZILListNode_Abandon(ZILListNode* node);
// Takes the node out of its list at once.
void ZILListNode_Remove(ZILListNode* node);
void ZILListNode_SwapEntries(ZILListNode* a, ZILListNode* b);
ZILError ZILListNode_Mark(ZILListNode* node);

struct ZILListDeleter {
    void operator()(ZILList* list) const { ZILList_Delete(list); }
};
using ZILListPtr = std::unique_ptr<ZILList, ZILListDeleter>;

// Stands on a node and keeps it alive, or on none.
class ZILListCursor {
public:
    explicit ZILListCursor(ZILListNode* node = nullptr) { MoveTo(node); }
    ZILListCursor(const ZILListCursor& other) : ZILListCursor(other.node_) {}
    // MoveTo takes the new node before it lets go of the old one, so assigning a cursor to itself is safe.
    ZILListCursor& operator=(const ZILListCursor& other) {  // NOLINT(bugprone-unhandled-self-assignment)
        MoveTo(other.node_);
        return *this;
    }
    ~ZILListCursor() { MoveTo(nullptr); }

    void MoveTo(ZILListNode* node) {
        if (node) ++node->ref_count;
        ZILListNode_Release(std::exchange(node_, node));
    }

    ZILListNode* Get() const { return node_; }
    ZILListNode* operator->() const { return node_; }
    explicit operator bool() const { return node_ != nullptr; }

private:
    ZILListNode* node_ = nullptr;
};

// Visits the nodes from the front. The visitor may change the list: when it takes out the node it was given, the walk
// goes on with the one that followed.
template <class Visit>
void ZILList_ForEach(const ZILList* list, Visit visit) {
    for (ZILListCursor node(list->first); node && node->list;) {
        const ZILListCursor follower(node->next);
        const bool was_deleted = !node->held_by_list && node->ref_count == 1;
        if (!was_deleted) visit(node.Get());
        node.MoveTo(node->list ? node->next : follower.Get());
    }
}
