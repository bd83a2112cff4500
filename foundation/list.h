// A doubly linked list whose nodes may be removed while it is being walked.
//
// Every iterator locks the list, so a range-for does too. A node removed meanwhile is unlinked at once, but it and its
// item live until the last lock is gone. A walk that stands on a removed node ENDS THERE; a loop that must go on walks
// a Snapshot(). Items appended during a walk are visited by it. The list must outlive its iterators.
#pragma once

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/error.h"

namespace ZTools {

template <typename T>
class ZList;

template <typename T>
class ZListNode {
public:
    explicit ZListNode(T value) : item(std::move(value)) {}

    ZListNode* Previous() const { return previous_; }
    ZListNode* Next() const { return next_.get(); }

    T item;

private:
    friend class ZList<T>;

    ZListNode* previous_ = nullptr;
    std::unique_ptr<ZListNode> next_;
};

// Walks from the head and holds one lock for as long as it lives. `Item` is T or const T.
template <typename T, typename Item = T>
class ZListIterator {
public:
    explicit ZListIterator(const ZList<T>& list) : list_(list), node_(list.Head()) { ++list_.lock_depth_; }
    ZListIterator(const ZListIterator& other) : ZListIterator(other.list_) { node_ = other.node_; }
    ZListIterator& operator=(const ZListIterator&) = delete;
    ~ZListIterator() { list_.Unlock(); }

    bool AtEnd() const { return node_ == nullptr; }
    ZListNode<T>* Node() const { return node_; }
    // Throws kErrNotAvailable past the end.
    Item& Current() const {
        if (AtEnd()) throw ZError(kErrNotAvailable);
        return node_->item;
    }

    Item& operator*() const { return Current(); }
    ZListIterator& operator++() {
        if (node_) node_ = node_->Next();
        return *this;
    }
    bool operator==(std::default_sentinel_t) const { return AtEnd(); }

private:
    const ZList<T>& list_;
    ZListNode<T>* node_;
};

template <typename T>
class ZList {
public:
    using Node = ZListNode<T>;
    // Called for an item just before its node is freed.
    using DestroyCallback = void (*)(T& item);

    ZList() = default;
    explicit ZList(DestroyCallback destroy) : destroy_(destroy) {}
    ZList(const ZList& other) { Assign(other); }
    // Takes copies of the other list's items, and its destroy callback.
    ZList& operator=(const ZList& other) {
        if (&other == this) return *this;
        RemoveAll();
        destroy_ = other.destroy_;
        for (const T& item : other) Append(item);
        return *this;
    }
    ~ZList() { RemoveAll(); }

    int Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    int LockDepth() const { return lock_depth_; }
    Node* Head() const { return head_.get(); }
    Node* Tail() const { return tail_; }

    ZListIterator<T> begin() { return ZListIterator<T>(*this); }
    ZListIterator<T, const T> begin() const { return ZListIterator<T, const T>(*this); }
    std::default_sentinel_t end() const { return {}; }

    // The first node whose item passes the test; null when there is none.
    template <typename Test>
    Node* FindIf(Test test) const {
        auto walk = begin();
        while (!walk.AtEnd() && !test(*walk)) ++walk;
        return walk.Node();
    }

    Node* NodeAt(int index) const {
        Node* node = index < 0 ? nullptr : Head();
        for (; node && index > 0; --index) node = node->Next();
        return node;
    }

    std::vector<T> Snapshot() const {
        std::vector<T> items;
        items.reserve(count_);
        for (const T& item : *this) items.push_back(item);
        return items;
    }

    Node* Append(T item) {
        std::unique_ptr<Node>& link = LinkAfter(tail_);
        link = std::make_unique<Node>(std::move(item));
        link->previous_ = std::exchange(tail_, link.get());
        ++count_;
        return tail_;
    }

    // Does nothing for null, or for a node that is only waiting to be freed.
    void RemoveNode(Node* node) {
        if (!node || LinkAfter(node->previous_).get() != node) return;
        std::unique_ptr<Node>& link = LinkAfter(node->previous_);
        std::unique_ptr<Node> removed = std::move(link);
        link = std::move(removed->next_);
        (link ? link->previous_ : tail_) = std::exchange(removed->previous_, nullptr);
        --count_;
        if (lock_depth_ > 0) {
            deferred_.push_back(std::move(removed));
        } else {
            Free(std::move(removed));
        }
    }

    // Removes every item that passes the test, which must leave the list alone. Answers how many.
    template <typename Test>
    int RemoveIf(Test test) {
        auto walk = begin();
        std::vector<Node*> passed;
        for (; !walk.AtEnd(); ++walk) {
            if (test(*walk)) passed.push_back(walk.Node());
        }
        for (Node* node : passed) RemoveNode(node);
        return static_cast<int>(passed.size());
    }

    void RemoveAll() {
        while (head_) RemoveNode(Head());
    }

    void Assign(const ZList& other) { *this = other; }

    // Ends one walk, as an iterator's destructor does, and answers the number still running.
    int Unlock() const {
        if (lock_depth_ > 0) --lock_depth_;
        while (lock_depth_ == 0 && !deferred_.empty()) {
            std::unique_ptr<Node> node = std::move(deferred_.back());
            deferred_.pop_back();
            Free(std::move(node));
        }
        return lock_depth_;
    }

private:
    template <typename, typename>
    friend class ZListIterator;

    std::unique_ptr<Node>& LinkAfter(Node* previous) { return previous ? previous->next_ : head_; }

    void Free(std::unique_ptr<Node> node) const {
        if (destroy_) destroy_(node->item);
    }

    std::unique_ptr<Node> head_;
    Node* tail_ = nullptr;
    int count_ = 0;
    DestroyCallback destroy_ = nullptr;
    mutable int lock_depth_ = 0;
    mutable std::vector<std::unique_ptr<Node>> deferred_;
};

}  // namespace ZTools
