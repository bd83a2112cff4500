#include "foundation/stream.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "foundation/error.h"

namespace ZTools {

int ZStream::CopyFrom(ZStream& source, int count) {
    constexpr int kChunkSize = 4096;
    char chunk[kChunkSize];
    int written = 0;
    while (count > 0) {
        const int wanted = std::min(count, kChunkSize);
        const int read = source.Read(chunk, wanted);
        const int taken = Write(chunk, read);
        written += taken;
        count -= read;
        // Going on after a short write would leave a hole in the copy.
        if (taken < wanted) break;
    }
    return written;
}

void ZStreamBuffer::SetPosition(int position) { position_ = std::clamp(position, 0, GetLength()); }

int ZStreamBuffer::Write(const void* data, int count) {
    if (!data || count < 1 || count > INT32_MAX - GetLength()) return 0;
    try {
        data_.append(static_cast<const char*>(data), count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return count;
}

int ZStreamBuffer::Read(void* buffer, int count) {
    if (!buffer || count < 1) return 0;
    const int read = static_cast<int>(data_.copy(static_cast<char*>(buffer), count, position_));
    position_ += read;
    return read;
}

int ZStreamBuffer::Reallocate(int capacity) {
    capacity = std::max(capacity, 0);
    try {
        std::string block;
        block.reserve(capacity);
        data_.swap(block.append(data_, 0, capacity));
    } catch (const std::bad_alloc&) {
        return kErrNullPointer;
    }
    SetPosition(position_);
    return kOk;
}

}  // namespace ZTools
