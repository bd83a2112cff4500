#include "runtime/handle.h"

#include <functional>
#include <new>

#include "runtime/limits.h"

namespace zarvel {

int HandlePool::IndexOf(const ZILHandle* handle) const {
    const std::less<const ZILHandle*> before;
    for (size_t block = 0; block < blocks_.size(); ++block) {
        const ZILHandle* first = blocks_[block].get();
        if (before(handle, first) || !before(handle, first + kBlockSize)) continue;
        return static_cast<int>(block) * kBlockSize + static_cast<int>(handle - first);
    }
    return -1;
}

void HandlePool::Grow() {
    const int in_use = Capacity();
    if (in_use >= kMaxHandleCount) throw std::bad_alloc();

    // Everything that can fail comes before the first change.
    auto block = std::make_unique<ZILHandle[]>(kBlockSize);
    if (blocks_.size() == blocks_.capacity()) blocks_.reserve(2 * blocks_.size() + 1);
    stack_.resize(in_use + kBlockSize);

    next_free_ = stack_.data() + in_use;
    stack_end_ = next_free_ + kBlockSize;
    for (int i = 0; i < kBlockSize; ++i) next_free_[i] = &block[i];
    block[0].Set(kHandleFirstInBlock);
    blocks_.push_back(std::move(block));
}

}  // namespace zarvel
