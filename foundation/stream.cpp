#include "foundation/stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

void ZStreamBuffer::SetPosition(int position) { position_ = std::clamp(position, 0, size_); }

int ZStreamBuffer::Write(const void* data, int count) {
    if (!data || count < 1 || count > INT32_MAX - size_) return 0;
    if (capacity_ - size_ < count) {
        const int64_t grown = int64_t{capacity_} + int64_t{growth_step_} * (count / growth_step_ + 1);
        if (Reallocate(static_cast<int>(std::min<int64_t>(grown, INT32_MAX))) != kOk) return 0;
    }
    std::memcpy(data_.get() + size_, data, count);
    size_ += count;
    return count;
}

int ZStreamBuffer::Read(void* buffer, int count) {
    if (!buffer || count < 1) return 0;
    const int read = std::min(count, size_ - position_);
    if (read == 0) return 0;
    std::memcpy(buffer, data_.get() + position_, read);
    position_ += read;
    return read;
}

int ZStreamBuffer::Reallocate(int capacity) {
    if (capacity <= 0) {
        data_.reset();
        capacity_ = 0;
    } else {
        // realloc may find the room in place, so a buffer that grows step by step is not copied each time.
        char* block = static_cast<char*>(std::realloc(data_.get(), capacity));
        if (!block) return kErrNullPointer;
        static_cast<void>(data_.release());
        data_.reset(block);
        capacity_ = capacity;
    }
    size_ = std::min(size_, capacity_);
    position_ = std::min(position_, size_);
    return kOk;
}

}  // namespace ZTools
