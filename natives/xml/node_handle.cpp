/*
 * Guards access to the node and the two cursors, and adds entries through them. Opening a cursor
 * replaces the one before, and the cursor itself links a new record and steps onto it.
 */
#include "natives/xml/node_handle.h"

#include "natives/xml/writer.h"

namespace ZTools {
namespace {

template <typename Holder>
auto& Present(Holder& holder) {
    if (!holder) throw ZError(kErrNullPointer);
    return *holder;
}

}  // namespace

ZMLDocumentNode& ZMLNodeHandle::Node() const { return Present(node_); }

ZString ZMLNodeHandle::GetInnerText() const { return WriteCompactXml(Node()); }

int ZMLNodeHandle::OpenChildCursor() {
    if (!node_) return 0;
    children_.emplace(node_->children);
    return static_cast<int>(node_->children.size());
}

int ZMLNodeHandle::OpenAttributeCursor() {
    if (!node_) return 0;
    attributes_.emplace(node_->attributes);
    return static_cast<int>(node_->attributes.size());
}

ZMLNodeCursor<ZMLDocumentNode>& ZMLNodeHandle::Children() { return Present(children_); }

ZMLNodeCursor<ZMLDocumentAttribute>& ZMLNodeHandle::Attributes() { return Present(attributes_); }

// The new pointer aims at the child but shares ownership with node_, so the whole tree lives on as
// long as the child's handle does.
ZMLNodeHandle ZMLNodeHandle::HandleAtChild() { return ZMLNodeHandle({node_, &Children().Current()}); }

void ZMLNodeHandle::AddChild(int kind, const ZString& name) {
    if (!node_) return;
    OpenChildCursor();
    children_->Append(node_->MakeChild(kind, name));
}

void ZMLNodeHandle::InsertChild(int kind, const ZString& name) {
    if (!node_) return;
    // An open cursor is kept, since the new child goes in front of the one it stands on; past the
    // end it goes last.
    if (!children_) OpenChildCursor();
    children_->Insert(node_->MakeChild(kind, name));
}

void ZMLNodeHandle::AddAttribute(const ZString& name, const ZString& value) {
    if (!node_) return;
    OpenAttributeCursor();
    attributes_->Append({name, value});
}

}  // namespace ZTools
