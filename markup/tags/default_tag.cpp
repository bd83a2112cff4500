/*
 * Turns an element into a node: Begin fills it from the type, SetAttribute changes its properties,
 * and End validates it before handing it to the tree.
 */
#include "markup/tags/default_tag.h"

namespace ZTools {

int ZMLDefaultTag::Begin(const char* tag_name, ZMLTagHandler* parent, ZMLTagParser* parser) {
    const ZMLType* type = nullptr;
    ZML_TRY(parser->FindType(tag_name, &type));
    unattached_ = std::make_unique<ZMLObjectNode>();
    node_ = unattached_.get();
    tag_name_ = tag_name;
    parent_node_ = parent->GetNode();
    return type->Instantiate(node_);
}

int ZMLDefaultTag::SetAttribute(const char* name, const char* value, ZMLTagParser*) {
    if (!node_) return kErrOutOfMemory;
    if (std::string_view(name) != "name") return node_->SetPropertyValue(value, name);
    object_name_ = LowerCased(value);
    return kOk;
}

int ZMLDefaultTag::End(ZMLTagParser* parser) {
    if (!node_) return kErrOutOfMemory;
    ZML_TRY(node_->Validate());
    if (!object_name_.IsEmpty()) return parser->AddChild(object_name_.CStr(), parent_node_, unattached_);
    const int error = parser->AddChild(tag_name_.CStr(), parent_node_, unattached_);
    // Of two unnamed siblings of type "button", the first is called "button" and the second stays
    // unnamed. The retry relies on unattached_ still holding the refused node.
    return error == kZMLObjectAlreadyDefined ? parser->AddChild(nullptr, parent_node_, unattached_) : error;
}

}  // namespace ZTools
