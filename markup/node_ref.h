// A declared node together with its dotted path, for walking a group by position.
#pragma once

#include "foundation/string.h"

namespace ZTools {

class ScriptTag;
class ZMLObjectNode;
class ZMLScriptHost;

class ZMLNodeRef {
public:
    // Throws ZError for a null host.
    explicit ZMLNodeRef(ZMLScriptHost* script_host);

    // Moves to the node declared under node_path; answers the lookup's code.
    int Find(const char* node_path);

    int GetChildCount() const;
    ZMLObjectNode* GetChild(int index) const;
    int GetChildPath(int index, ZString& out) const;
    // The object of the first child, which must be a script tag.
    int GetScriptTag(ScriptTag** out) const;

    ZMLScriptHost* const host;
    ZMLObjectNode* node = nullptr;
    ZString path;
};

}  // namespace ZTools
