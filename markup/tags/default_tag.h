// Serves every element that names a type: builds the element's node and adds it to the tree when the element closes.
// Without a name attribute the node is named after its type, or stays unnamed when a sibling has that name.
#pragma once

#include <memory>

#include "markup/interfaces.h"
#include "markup/object_node.h"

namespace ZTools {

class ZMLDefaultTag : public ZMLTagHandler {
public:
    ZMLDefaultTag() = default;
    // Stands for a node that is in the tree already.
    explicit ZMLDefaultTag(ZMLObjectNode* node) : node_(node) {}

    int Begin(const char* tag_name, ZMLTagHandler* parent, ZMLTagParser* parser) override;
    int SetAttribute(const char* name, const char* value, ZMLTagParser* parser) override;
    int End(ZMLTagParser* parser) override;
    ZMLObjectNode* GetNode() override { return node_; }
    const char* GetTagName() const override { return tag_name_.CStr(); }

private:
    ZString tag_name_;
    ZString object_name_;
    ZMLObjectNode* node_ = nullptr;
    ZMLObjectNode* parent_node_ = nullptr;
    std::unique_ptr<ZMLObjectNode> unattached_;  // Owns node_ until the tree does.
};

}  // namespace ZTools
