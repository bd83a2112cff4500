// Brings the nodes of a branch to life and takes them down again, by sending the markup events.
#pragma once

#include <vector>

#include "foundation/event.h"

namespace ZTools {

class ZMLEvent;
class ZMLObjectNode;
class ZMLParser;

class ZMLObjectBuilder {
public:
    explicit ZMLObjectBuilder(ZMLParser* host) : host_(host) {}

    // On failure whatever was created of the node's subtree is destroyed again.
    int CreateNode(ZMLObjectNode& node, IEventListener* parent_object);
    // Runs every step whatever the others answer; answers the last failure.
    int DestroyNode(ZMLObjectNode& node);

    void AddDependency(ZMLObjectNode* dependee, ZMLObjectNode* dependent);
    void ClearDependencies() { dependencies_.clear(); }

private:
    struct Dependency {
        ZMLObjectNode* dependee;
        ZMLObjectNode* dependent;
    };

    int BuildObject(ZMLObjectNode& node);
    int DestroyObject(ZMLObjectNode& node);
    int NotifyDependents(ZMLObjectNode& node);

    ZMLParser* host_;
    std::vector<Dependency> dependencies_;
};

}  // namespace ZTools
