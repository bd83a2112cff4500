/*
 * Builds and searches the tree. A child is made with its depth already checked and then linked to
 * the end of its parent's list, while both lookups scan in list order and stop at the first match.
 */
#include "natives/xml/node.h"

namespace ZTools {

ZMLDocumentNode ZMLDocumentNode::MakeChild(int child_kind, ZString child_name) const {
    // The check comes before anything is linked, so a throw leaves the tree as it was. Below a
    // node at 999 a child at 1000 still fits; below one at 1000 none does.
    if (depth >= kXmlMaxDepth) throw ZError(kZMLSyntaxError);
    return {.kind = child_kind, .name = std::move(child_name), .depth = depth + 1};
}

ZMLDocumentNode& ZMLDocumentNode::AddChild(int child_kind, ZString child_name) {
    return children.emplace_back(MakeChild(child_kind, std::move(child_name)));
}

ZMLDocumentNode* ZMLDocumentNode::FindElement(std::string_view element_name) {
    for (ZMLDocumentNode& child : children) {
        if (child.kind == kElement && child.name.CompareNoCase(element_name) == 0) return &child;
    }
    return nullptr;
}

ZMLDocumentAttribute* ZMLDocumentNode::FindAttribute(std::string_view attribute_name) {
    for (ZMLDocumentAttribute& attribute : attributes) {
        if (attribute.name.CompareNoCase(attribute_name) == 0) return &attribute;
    }
    return nullptr;
}

bool ZMLDocumentNode::AddAttribute(const ZString& attribute_name, const ZString& value) {
    if (FindAttribute(attribute_name)) return false;
    attributes.push_back({attribute_name, value});
    return true;
}

ZString ZMLDocumentNode::GetText() const {
    std::string text;
    for (const ZMLDocumentNode& child : children) {
        if (child.kind == kText) text += child.name.Str();
    }
    return text;
}

}  // namespace ZTools
