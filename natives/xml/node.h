// The tree of an XML document. Nodes and attributes are never removed, and stay where they are while others are added.
// Names compare without regard to case.
#pragma once

#include <list>
#include <string_view>

#include "foundation/markup_errors.h"
#include "foundation/string.h"

namespace ZTools {

// The deepest level of a node, a top-level one being at 1. Trees are written and freed recursively.
inline constexpr int kXmlMaxDepth = 1000;

struct ZMLDocumentAttribute {
    ZString name;
    ZString value;
};

struct ZMLDocumentNode {
    // Scripts may store other numbers; such nodes are not written.
    enum Kind : int { kElement = 0, kComment = 1, kText = 2 };
    using Children = std::list<ZMLDocumentNode>;

    // A node to be put among the children. Throws kZMLSyntaxError as a ZError when it would lie too deep.
    ZMLDocumentNode MakeChild(int child_kind, ZString child_name) const;
    ZMLDocumentNode& AddChild(int child_kind, ZString child_name);

    // The first of that name, or null.
    ZMLDocumentNode* FindElement(std::string_view element_name);
    ZMLDocumentAttribute* FindAttribute(std::string_view attribute_name);

    // False, with nothing changed, when there is an attribute of that name already.
    bool AddAttribute(const ZString& attribute_name, const ZString& value);
    // The children that are texts, joined.
    ZString GetText() const;

    int kind = kElement;
    // An element's tag name, a text's decoded characters, or all that stands between a comment's < and >.
    ZString name;
    int depth = 0;
    std::list<ZMLDocumentAttribute> attributes = {};
    Children children = {};
};

}  // namespace ZTools
