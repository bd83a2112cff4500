// The base of the tags that instruct the host instead of declaring an object.
#pragma once

#include "markup/interfaces.h"

namespace ZTools {

// Having no node of its own, a directive passes on that of the element around it.
class ZMLDirectiveTag : public ZMLTagHandler {
public:
    int Begin(const char* /*tag_name*/, ZMLTagHandler* parent, ZMLTagParser* /*parser*/) override {
        parent_node_ = parent->GetNode();
        return kOk;
    }
    ZMLObjectNode* GetNode() override { return parent_node_; }

private:
    ZMLObjectNode* parent_node_ = nullptr;
};

}  // namespace ZTools
