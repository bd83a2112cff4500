#include "gui/panes/dirty_region.h"

#include <algorithm>

namespace ZTools {

void DirtyRegion::Add(ZRect rect) {
    const auto overlaps = [&rect](const ZRect& other) { return RectIntersects(rect, other); };
    // A grown rectangle may reach one that it missed before, so each search starts afresh.
    for (;;) {
        const auto other = std::find_if(rects_.begin(), rects_.end(), overlaps);
        if (other == rects_.end()) break;
        RectUnion(rect, *other);
        rects_.erase(other);
    }
    rects_.push_back(rect);
}

}  // namespace ZTools
