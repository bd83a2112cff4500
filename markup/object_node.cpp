/*
 * Grows and checks the tree of declared objects. AddChild tests a newcomer against what the
 * parent's type allows, and Validate looks for what is still absent once a node has been filled. A
 * child spec may name an interface or a concrete type, so counting follows whichever name matched.
 */
#include "markup/object_node.h"

#include <algorithm>

namespace ZTools {
namespace {

int CheckRoomFor(const ZMLObjectNode& parent, const ZMLType& child_type) {
    const ZMLChildSpec* spec = nullptr;
    const bool by_interface = parent.type->FindChildSpec(child_type.interface_name.CStr(), &spec);
    // The type name is tried only when the interface name finds no spec. by_interface remembers
    // which one matched, so that CountChildren compares the same kind of name.
    if (!by_interface && !parent.type->FindChildSpec(child_type.type_name.CStr(), &spec)) return kZMLIncompatibleChild;
    return spec->IsSingle() && parent.CountChildren(spec->name.CStr(), by_interface) > 0 ? kZMLTooManyChildren : kOk;
}

}  // namespace

int ZMLObjectNode::SetPropertyValue(const char* value, const char* property_name) {
    return SetZMLProperty(properties, property_name, value);
}

// Answers whether a record exists, even one that has no value yet.
bool ZMLObjectNode::HasProperty(const char* property_name) const {
    return std::any_of(properties.begin(), properties.end(),
                       [property_name](const ZMLProperty& property) { return property.name == property_name; });
}

int ZMLObjectNode::AddChild(std::unique_ptr<ZMLObjectNode>& child) {
    // A child without a type is turned away here, since counting and validation read child->type
    // unchecked.
    if (!child || !child->type) return kErrNullPointer;
    if (type->restricted_children) ZML_TRY(CheckRoomFor(*this, *child->type));
    children.push_back(std::move(child));
    return kOk;
}

int ZMLObjectNode::Validate() const {
    for (const ZMLProperty& property : properties) {
        if (!property.has_value && !property.optional) return kZMLRequiredPropertyMissing;
    }
    for (const ZMLChildSpec& spec : type->child_specs) {
        const auto fits = [&spec](const auto& child) { return child->type->IsA(spec.name.CStr()); };
        if (spec.IsRequired() && std::none_of(children.begin(), children.end(), fits)) return kZMLRequiredChildMissing;
    }
    return kOk;
}

int ZMLObjectNode::CountChildren(const char* kind, bool by_interface) const {
    return static_cast<int>(std::count_if(children.begin(), children.end(), [&](const auto& child) {
        return (by_interface ? child->type->interface_name : child->type->type_name) == kind;
    }));
}

ZMLObjectNode* ZMLObjectNode::FindChild(const char* child_name) const {
    const std::string_view wanted = child_name;
    // Without this an empty name would equal that of the first unnamed child.
    if (wanted.empty()) return nullptr;
    for (const auto& child : children) {
        if (child->name == wanted) return child.get();
    }
    return nullptr;
}

}  // namespace ZTools
