// The part of a window that has to be painted again, as rectangles of which no two overlap.
#pragma once

#include <utility>
#include <vector>

#include "foundation/geometry.h"

namespace ZTools {

class DirtyRegion {
public:
    // Rectangles that overlap become their bounding box.
    void Add(ZRect rect);
    void Reset(const ZRect& rect) { rects_.assign(1, rect); }

    // Answers the rectangles and leaves the region empty.
    std::vector<ZRect> Take() { return std::exchange(rects_, {}); }

private:
    std::vector<ZRect> rects_;
};

}  // namespace ZTools
