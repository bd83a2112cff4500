#include "runtime/memory.h"

#include <bit>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "zilapi.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size)
#define ASAN_UNPOISON_MEMORY_REGION(address, size)
#endif

namespace zarvel {

struct Chunk {
    Chunk* next_with_room = nullptr;
    int free_count = 0;
    std::unique_ptr<BlockHeader*[]> free_blocks;
    std::unique_ptr<BlockHeader[]> memory;  // headers and payloads alike
};

namespace {

constexpr int kChunkPayload = 8192;
// Stands in the header of every block from the heap, however small it is.
constexpr int kHeapBlockSize = INT_MAX;

BlockHeader* HeaderOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

FixMem& PoolFor(ZILState* state, int size) {
    return state->pools->by_size[std::bit_width(static_cast<unsigned>(size - 1) / kSmallestPooledBlock)];
}

}  // namespace

FixMem::FixMem(int block_size) : block_size_(block_size) {}

FixMem::~FixMem() = default;

[[gnu::noinline]] bool FixMem::AddChunk() try {
    const int block_count = kChunkPayload / block_size_;
    const size_t stride = 1 + block_size_ / sizeof(BlockHeader);
    auto chunk = std::make_unique<Chunk>();
    chunk->free_blocks = std::make_unique<BlockHeader*[]>(block_count);
    chunk->memory = std::make_unique<BlockHeader[]>(stride * block_count);
    for (int i = 0; i < block_count; ++i) {
        BlockHeader* header = &chunk->memory[stride * i];
        *header = {chunk.get(), block_size_};
        chunk->free_blocks[chunk->free_count++] = header;
        ASAN_POISON_MEMORY_REGION(header + 1, block_size_);
    }
    first_with_room_ = chunks_.emplace_back(std::move(chunk)).get();
    return true;
} catch (const std::bad_alloc&) {
    return false;
}

void* FixMem::Take() {
    if (!first_with_room_ && !AddChunk()) return nullptr;
    Chunk* chunk = first_with_room_;
    BlockHeader* header = chunk->free_blocks[--chunk->free_count];
    if (chunk->free_count == 0) first_with_room_ = chunk->next_with_room;
    ASAN_UNPOISON_MEMORY_REGION(header + 1, block_size_);
    return header + 1;
}

void FixMem::GiveBack(BlockHeader* block) {
    ASAN_POISON_MEMORY_REGION(block + 1, block_size_);
    Chunk* chunk = block->chunk;
    if (chunk->free_count == 0) chunk->next_with_room = std::exchange(first_with_room_, chunk);
    chunk->free_blocks[chunk->free_count++] = block;
}

void* Allocate(ZILState* state, size_t size) {
    void* block = size <= INT_MAX ? state->alloc_proc(state, size > 0 ? static_cast<int>(size) : 1) : nullptr;
    if (!block) throw std::bad_alloc();
    return block;
}

void* Reallocate(ZILState* state, void* block, size_t kept, size_t size) {
    // The heap can grow a large block without touching its pages.
    const bool has_header = state->alloc_proc == FixMem_Alloc || state->alloc_proc == ZILDefaultAlloc;
    if (block && has_header && !HeaderOf(block)->chunk && size > kLargestPooledBlock && size <= INT_MAX) {
        void* memory = std::realloc(HeaderOf(block), sizeof(BlockHeader) + size);
        if (!memory) throw std::bad_alloc();
        return static_cast<BlockHeader*>(memory) + 1;
    }
    void* other = Allocate(state, size);
    if (!block) return other;
    std::memcpy(other, block, kept);
    Free(state, block);
    return other;
}

}  // namespace zarvel

using namespace zarvel;

void* ZILDefaultAlloc(ZILState*, int size) {
    if (size < 0) return nullptr;
    void* memory = std::malloc(sizeof(BlockHeader) + size);
    return memory ? new (memory) BlockHeader{nullptr, kHeapBlockSize} + 1 : nullptr;
}

void ZILDefaultFree(ZILState*, void* block) {
    if (block) std::free(HeaderOf(block));
}

[[gnu::flatten]] void* FixMem_Alloc(ZILState* state, int size) {
    if (size <= 0) return nullptr;
    return size > kLargestPooledBlock ? ZILDefaultAlloc(state, size) : PoolFor(state, size).Take();
}

void FixMem_Free(ZILState* state, void* block) {
    if (!block) return;
    BlockHeader* header = HeaderOf(block);
    if (header->size > kLargestPooledBlock) {
        ZILDefaultFree(state, block);
    } else if (header->size > 0 && PoolFor(state, header->size).BlockSize() == header->size) {
        PoolFor(state, header->size).GiveBack(header);
    } else {
        std::fputs("ERROR: FixMem_Free() called with invalid buffer pointer\n", stderr);
    }
}

ZILError ZILUseFixedMemory(ZILState* state) {
    if (state->code_initialized || state->pools) return ZIL_ERR_Already_Initialized;
    state->pools = std::make_unique<FixedPools>();
    state->alloc_proc = FixMem_Alloc;
    state->free_proc = FixMem_Free;
    return ZIL_No_Exception;
}
