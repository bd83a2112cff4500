// An XML document in memory, addressed by paths of element names such as "config/window".
//
// The top-level nodes are the children of a hidden root that no path reaches. An edit that would put a node deeper than
// kXmlMaxDepth throws a ZError.
#pragma once

#include <memory>
#include <string_view>

#include "foundation/string_parser.h"
#include "natives/xml/node_handle.h"

namespace ZTools {

// Until it first parses a text, a document has no tree: no path finds or makes an element, and it writes as "".
class ZMLDocument {
public:
    ZMLDocument() = default;
    ZMLDocument(const ZMLDocument&) = delete;
    ZMLDocument& operator=(const ZMLDocument&) = delete;

    // Starts a new tree; handles stay with the old one. After a failure it holds the complete top-level nodes.
    int Parse(const ZString& text);
    int Write(ZString& out) const;

    bool HasAttribute(std::string_view path, std::string_view name);
    // Throws a ZError when the element or the attribute is missing.
    ZString& GetAttribute(std::string_view path, std::string_view name);
    // Only adds: false when the attribute exists. Like the setting of texts, it creates missing elements.
    bool SetAttribute(std::string_view path, const ZString& name, const ZString& value);

    // These answer kErrUnspecified when the path names no element.
    int GetNodeCData(std::string_view path, ZString& out);
    int GetNodeText(std::string_view path, ZString& out);
    // Replaces the element's first text.
    int SetNodeText(std::string_view path, const ZString& text);
    int AddNodeText(std::string_view path, const ZString& text);

    ZMLDocumentNode* FindNode(std::string_view path, bool create);
    // The handle has no node when there is no such element.
    ZMLNodeHandle GetHandle(std::string_view path);
    // The node may be null.
    static ZMLDocumentAttribute* FindAttribute(ZMLDocumentNode* node, std::string_view name);
    static int SkipToTag(ZStringParser& parser);

private:
    std::shared_ptr<ZMLDocumentNode> root_;
};

}  // namespace ZTools
