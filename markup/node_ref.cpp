/*
 * Resolves a dotted path to a declared node and then reads that node's children by index. Find
 * comes first: until a node is set there are no children, and the child calls answer null or an
 * error code.
 */
#include "markup/node_ref.h"

#include "markup/script/script_tag.h"
#include "markup/script_host.h"

namespace ZTools {

ZMLNodeRef::ZMLNodeRef(ZMLScriptHost* script_host) : host(script_host) {
    if (!host) throw ZError(kErrNullPointer);
}

int ZMLNodeRef::Find(const char* node_path) {
    path = node_path;
    return host->FindObject(path.CStr(), &node);
}

int ZMLNodeRef::GetChildCount() const { return node ? static_cast<int>(node->children.size()) : 0; }

ZMLObjectNode* ZMLNodeRef::GetChild(int index) const {
    return index >= 0 && index < GetChildCount() ? node->children[index].get() : nullptr;
}

int ZMLNodeRef::GetChildPath(int index, ZString& out) const {
    const ZMLObjectNode* child = GetChild(index);
    if (!child || child->name.IsEmpty()) return kZMLObjectNotDefined;
    // With path "a.b" and a child named "c" this gives "a.b.c"; for an unnamed child out keeps its
    // old content.
    out = path + "." + child->name;
    return kOk;
}

int ZMLNodeRef::GetScriptTag(ScriptTag** out) const {
    if (!out) return kZMLObjectNotDefined;
    *out = nullptr;
    const ZMLObjectNode* child = GetChild(0);
    if (!child) return kZMLObjectNotDefined;
    if (!child->object) return kZMLBranchNotCreated;
    // The declared type and the live object must both agree, otherwise out stays null.
    if (child->type->IsA(kScriptTagInterface)) *out = dynamic_cast<ScriptTag*>(child->object.get());
    return *out ? kOk : kZMLInterfaceMismatch;
}

}  // namespace ZTools
