// Pools of fixed-size blocks for the small objects that scripts make and drop all the time.
//
// Every block, pooled or not, follows a header that says where it came from, so either free callback's blocks can be
// given to FixMem_Free. Under AddressSanitizer a free block is poisoned.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "runtime/types.h"

namespace zarvel {

struct Chunk;

struct alignas(std::max_align_t) BlockHeader {
    Chunk* chunk;  // null for a block from the heap
    int size;
};

// The blocks of one size. Taking and giving back take constant time, and the block freed last is the next one taken.
class FixMem {
public:
    explicit FixMem(int block_size);
    ~FixMem();

    int BlockSize() const { return block_size_; }
    // Null when no chunk can be added.
    void* Take();
    void GiveBack(BlockHeader* block);

private:
    bool AddChunk();

    int block_size_;
    Chunk* first_with_room_ = nullptr;
    std::vector<std::unique_ptr<Chunk>> chunks_;
};

inline constexpr int kSmallestPooledBlock = 16;
inline constexpr int kLargestPooledBlock = 512;

struct FixedPools {
    std::array<FixMem, 6> by_size{FixMem(16), FixMem(32), FixMem(64), FixMem(128), FixMem(256), FixMem(512)};
};

}  // namespace zarvel

// Null for a size below 1, and when memory runs out.
void* FixMem_Alloc(ZILState* state, int size);
void FixMem_Free(ZILState* state, void* block);
