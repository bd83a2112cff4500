// One declared object of a document. Parsing builds the tree of nodes; a node has an object only
// while its branch is created.
#pragma once

#include <memory>
#include <vector>

#include "markup/type.h"

namespace ZTools {

class ZMLObjectNode {
public:
    int SetPropertyValue(const char* value, const char* property_name);
    bool HasProperty(const char* property_name) const;
    // Takes child if the type allows one more of its kind; a refused child stays with the caller.
    int AddChild(std::unique_ptr<ZMLObjectNode>& child);
    // Checks that every required property and child is there.
    int Validate() const;
    int CountChildren(const char* kind, bool by_interface) const;
    // The child of exactly that name; unnamed children are never found.
    ZMLObjectNode* FindChild(const char* child_name) const;

    const ZMLType* type = nullptr;
    ZString name;  // In lower case; empty when unnamed.
    std::vector<ZMLProperty> properties;
    std::vector<std::unique_ptr<ZMLObjectNode>> children;
    std::unique_ptr<IEventListener> object;
    // The object that was told of this one as its child; null at the top of a created branch.
    IEventListener* parent_object = nullptr;
};

}  // namespace ZTools
