// What is certain on every path to a point in a function: that it has returned and, in a constructor, which members are
// initialised. The state of the path being compiled is in the statement context and in the members' records.
#pragma once

#include <vector>

#include "compiler/state.h"

namespace zarvel {

// A set of paths, empty at first.
class ZCLInitTrack {
public:
    explicit ZCLInitTrack(ZCLState& state) : state_(state) {}

    // Adds the current path to the set.
    void Save();

    // Compilation goes on where only the paths of the set arrive, or where they join the current one.
    void Restore() const;
    void Merge();

private:
    ZCLState& state_;
    bool returned_ = true;
    std::vector<bool> initialized_;
};

void SetMemberInit(ZCLClass& type, bool initialized);

// Null when there is none.
const ZCLVar* FindUninitializedMember(const ZCLClass& type);

}  // namespace zarvel
