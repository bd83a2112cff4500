/*
 * Keeps an offset per state and finds a state's image, or whether a point hits it, by borrowing
 * from other states where none was set.
 */
#include "gui/drawing/icon.h"

#include "foundation/error.h"

namespace ZTools {
namespace {

// The state whose image stands in for each state's.
constexpr std::array<int, kIconStateCount> kFallbacks = {kIconNormal, kIconNormal,  kIconNormal,
                                                         kIconNormal, kIconPressed, kIconSelected,
                                                         kIconNormal, kIconPressed, kIconSelected};

bool IsState(int state) { return state >= 0 && state < kIconStateCount; }

}  // namespace

int ZIcon::SetStateOffset(int state, const ZPoint& offset) {
    if (!IsState(state)) return kErrIllegalParameter;
    offsets_[state] = offset;
    return kOk;
}

int ZIcon::GetStateOffset(int state, ZPoint& offset) const {
    if (!IsState(state)) return kErrIllegalParameter;
    // The chain ends at normal: state 4 borrows from 2, then from 0. If normal has no offset
    // either, the caller's offset stays as it was.
    if (!offsets_[state]) return state == kIconNormal ? kErrNotFound : GetStateOffset(kFallbacks[state], offset);
    offset = *offsets_[state];
    return kOk;
}

bool ZIcon::HitTest(int state, const ZPoint& point) const {
    ZPoint offset;
    // The size is checked first, since a point beyond it could land on a neighbouring image in the
    // same bitmap.
    if (!bitmap_ || !ZRect::At({}, size_).Contains(point) || GetStateOffset(state, offset) != kOk) return false;
    return bitmap_->HitTest(offset + point);
}

}  // namespace ZTools
