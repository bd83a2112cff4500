/*
 * Joins the paths of branching code: which members a constructor has set, and whether control can
 * still go on. Save folds the current path into the tracker, and Restore writes the joined state
 * back.
 */
#include "compiler/codegen/init_tracking.h"

namespace zarvel {

void ZCLInitTrack::Save() {
    // A path that has returned never reaches the join, so it has no say in it.
    if (state_.statement.returned) return;
    if (CodeFunc(state_).is_constructor) {
        const ZCLArray<ZCLVar>& members = CodeClass(state_).members;
        initialized_.resize(static_cast<size_t>(members.Count()), true);
        for (const ZCLVar& member : members) {
            // One path that leaves a member unset is enough to make it unset after the join.
            if (!member.initialized) initialized_[static_cast<size_t>(member.member)] = false;
        }
    }
    returned_ = false;
}

void ZCLInitTrack::Restore() const {
    state_.statement.returned = returned_;
    for (size_t i = 0; i < initialized_.size(); ++i) {
        CodeClass(state_).members[static_cast<int>(i)].initialized = initialized_[i];
    }
}

void ZCLInitTrack::Merge() {
    Save();
    Restore();
}

void SetMemberInit(ZCLClass& type, bool initialized) {
    for (ZCLVar& member : type.members) member.initialized = initialized;
}

const ZCLVar* FindUninitializedMember(const ZCLClass& type) {
    for (const ZCLVar& member : type.members) {
        if (!member.initialized) return &member;
    }
    return nullptr;
}

}  // namespace zarvel
