/*
 * Keeps an XML document as a tree of nodes and reads or changes it by paths such as "/a/b". The
 * methods that take a path go through FindNode, whose create flag separates plain lookups from
 * changes that may add the missing elements. Parse and Write leave the XML syntax to the reader
 * and the writer.
 */
#include "natives/xml/document.h"

#include <algorithm>
#include <utility>

#include "natives/xml/reader.h"
#include "natives/xml/writer.h"

namespace ZTools {
namespace {

// This node only holds the document's top elements. Paths start among its children and do not name
// it.
std::shared_ptr<ZMLDocumentNode> NewRoot() {
    return std::make_shared<ZMLDocumentNode>(ZMLDocumentNode{.name = "document"});
}

}  // namespace

// The new root is in place before reading starts, so the document lets go of its old content even
// when reading fails.
int ZMLDocument::Parse(const ZString& text) {
    // The text may be a part of the old tree.
    const std::shared_ptr<ZMLDocumentNode> old_root = std::exchange(root_, NewRoot());
    return ReadXml(text, *root_);
}

int ZMLDocument::Write(ZString& out) const {
    out = root_ ? WriteIndentedXml(*root_) : ZString();
    return kOk;
}

bool ZMLDocument::HasAttribute(std::string_view path, std::string_view name) {
    return FindAttribute(FindNode(path, /*create=*/false), name) != nullptr;
}

// The reference points into the tree, so writing through it changes the document. A missing
// element and a missing attribute both throw.
ZString& ZMLDocument::GetAttribute(std::string_view path, std::string_view name) {
    ZMLDocumentAttribute* attribute = FindAttribute(FindNode(path, /*create=*/false), name);
    if (!attribute) throw ZError(kErrNullPointer);
    return attribute->value;
}

// Elements created for the path stay, even if AddAttribute then answers false.
bool ZMLDocument::SetAttribute(std::string_view path, const ZString& name, const ZString& value) {
    ZMLDocumentNode* element = FindNode(path, /*create=*/true);
    return element && element->AddAttribute(name, value);
}

int ZMLDocument::GetNodeCData(std::string_view path, ZString& out) {
    const ZMLDocumentNode* element = FindNode(path, /*create=*/false);
    out = element ? WriteCompactXml(*element) : ZString();
    return element ? kOk : kErrUnspecified;
}

int ZMLDocument::GetNodeText(std::string_view path, ZString& out) {
    const ZMLDocumentNode* element = FindNode(path, /*create=*/false);
    out = element ? element->GetText() : ZString();
    return element ? kOk : kErrUnspecified;
}

// Only the first text child is replaced, and later ones stay as they are; a text node keeps its
// text in name. If there is no such child, or no element, AddNodeText adds them.
int ZMLDocument::SetNodeText(std::string_view path, const ZString& text) {
    if (ZMLDocumentNode* element = FindNode(path, /*create=*/false)) {
        for (ZMLDocumentNode& child : element->children) {
            if (child.kind != ZMLDocumentNode::kText) continue;
            child.name = text;
            return kOk;
        }
    }
    return AddNodeText(path, text);
}

int ZMLDocument::AddNodeText(std::string_view path, const ZString& text) {
    ZMLDocumentNode* element = FindNode(path, /*create=*/true);
    if (!element) return kErrUnspecified;
    element->AddChild(ZMLDocumentNode::kText, text);
    return kOk;
}

// Answers null for an empty path, for "/" alone and when there is no root, even with create set.
ZMLDocumentNode* ZMLDocument::FindNode(std::string_view path, bool create) {
    if (path.starts_with('/')) path.remove_prefix(1);
    ZMLDocumentNode* node = path.empty() ? nullptr : root_.get();
    while (node && !path.empty()) {
        const std::string_view name = path.substr(0, path.find('/'));
        // Drops the name and the slash after it; the last name may have none, hence the min. "a/b"
        // loses 2 characters, then "b" loses 1. A path "a/" ends up at the same node as "a".
        path.remove_prefix(std::min(name.size() + 1, path.size()));
        ZMLDocumentNode* child = node->FindElement(name);
        node = !child && create ? &node->AddChild(ZMLDocumentNode::kElement, name) : child;
    }
    return node;
}

// The handle gets a share of root_ along with the node, so that the tree can outlast a later
// Parse.
ZMLNodeHandle ZMLDocument::GetHandle(std::string_view path) {
    return ZMLNodeHandle({root_, FindNode(path, /*create=*/false)});
}

ZMLDocumentAttribute* ZMLDocument::FindAttribute(ZMLDocumentNode* node, std::string_view name) {
    return node ? node->FindAttribute(name) : nullptr;
}

int ZMLDocument::SkipToTag(ZStringParser& parser) { return SkipToXmlTag(parser); }

}  // namespace ZTools
