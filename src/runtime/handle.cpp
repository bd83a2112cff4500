/*
 * The parts of the pool that walk or add whole blocks: finding a cell's index, counting the cells
 * in use, and growing.
 */
#include "runtime/handle.h"

#include <functional>
#include <new>

#include "runtime/limits.h"

namespace zarvel {

int HandlePool::IndexOf(const ZILHandle* handle) const {
    const std::less<const ZILHandle*> before;
    for (size_t block = 0; block < blocks_.size(); ++block) {
        const ZILHandle* first = blocks_[block].get();
        // std::less orders pointers into different blocks too, where plain < promises nothing.
        if (before(handle, first) || !before(handle, first + kBlockSize)) continue;
        return static_cast<int>(block) * kBlockSize + static_cast<int>(handle - first);
    }
    return -1;
}

int HandlePool::InUse() const {
    int count = Capacity();
    for (const ZILHandle* handle = first_free_; handle; handle = handle->next_free) --count;
    return count;
}

void HandlePool::Grow() {
    if (Capacity() >= kMaxHandleCount) throw std::bad_alloc();
    ZILHandle* block = blocks_.emplace_back(std::make_unique<ZILHandle[]>(kBlockSize)).get();
    // Backwards, so that the block's cell 0 ends up first in the free list and is taken first.
    for (int i = kBlockSize - 1; i >= 0; --i) GiveBack(block + i);
}

}  // namespace zarvel
