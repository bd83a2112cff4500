// A hold on one node of an XML tree, with cursors over its children and its attributes. A handle keeps the whole tree
// alive. Its operations throw a ZError: kErrNullPointer for a missing node or cursor, kErrNotAvailable for a cursor
// that stands past the end.
#pragma once

#include <list>
#include <memory>
#include <optional>

#include "natives/xml/node.h"

namespace ZTools {

// Stands on a record or past the end, where it also lands by stepping back from the first. Only First, Last and adding
// bring it back from there. The moves answer whether it stands on a record.
template <typename Record>
class ZMLNodeCursor {
public:
    explicit ZMLNodeCursor(std::list<Record>& records) : records_(&records), position_(records.begin()) {}

    bool IsValid() const { return position_ != records_->end(); }
    Record& Current() const {
        if (!IsValid()) throw ZError(kErrNotAvailable);
        return *position_;
    }

    bool First() { return MoveTo(records_->begin()); }
    bool Last() { return MoveBefore(records_->end()); }
    bool Next() { return IsValid() && MoveTo(std::next(position_)); }
    bool Previous() { return IsValid() && MoveBefore(position_); }

    // Both move onto the new record.
    void Insert(Record record) { MoveTo(records_->insert(position_, std::move(record))); }
    void Append(Record record) { MoveTo(records_->insert(records_->end(), std::move(record))); }

private:
    using Position = typename std::list<Record>::iterator;

    bool MoveTo(Position position) {
        position_ = position;
        return IsValid();
    }
    bool MoveBefore(Position position) {
        return MoveTo(position == records_->begin() ? records_->end() : std::prev(position));
    }

    std::list<Record>* records_;
    Position position_;
};

class ZMLNodeHandle {
public:
    ZMLNodeHandle() = default;
    explicit ZMLNodeHandle(std::shared_ptr<ZMLDocumentNode> node) : node_(std::move(node)) {}

    bool HasNode() const { return node_ != nullptr; }
    ZMLDocumentNode& Node() const;
    // The children as compact XML.
    ZString GetInnerText() const;

    // Both start afresh on the first entry and answer the number of entries; without a node they only answer 0.
    int OpenChildCursor();
    int OpenAttributeCursor();
    bool IsOnChild() const { return children_ && children_->IsValid(); }
    bool IsOnAttribute() const { return attributes_ && attributes_->IsValid(); }
    ZMLNodeCursor<ZMLDocumentNode>& Children();
    ZMLNodeCursor<ZMLDocumentAttribute>& Attributes();
    // A handle without cursors for the child under the cursor.
    ZMLNodeHandle HandleAtChild();

    // These open their cursor if need be and move it onto what they add. Without a node they do nothing.
    void AddChild(int kind, const ZString& name);
    void InsertChild(int kind, const ZString& name);
    void AddAttribute(const ZString& name, const ZString& value);

private:
    std::shared_ptr<ZMLDocumentNode> node_;  // Shares the ownership of the root.
    std::optional<ZMLNodeCursor<ZMLDocumentNode>> children_;
    std::optional<ZMLNodeCursor<ZMLDocumentAttribute>> attributes_;
};

}  // namespace ZTools
