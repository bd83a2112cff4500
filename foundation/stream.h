// The toolkit's byte stream, and its implementation in memory.
#pragma once

#include <cstdlib>
#include <memory>
#include <string_view>

namespace ZTools {

class ZStream {
public:
    virtual ~ZStream() = default;

    // Both stop at the largest int.
    virtual int GetLength() const = 0;
    virtual int GetPosition() const = 0;
    // A negative position counts as 0.
    virtual void SetPosition(int position) = 0;

    // These answer the number of bytes moved; 0 for a count below 1.
    virtual int Write(const void* data, int count) = 0;
    virtual int Read(void* buffer, int count) = 0;
    // Moves up to `count` bytes from `source` to this stream, and answers how many were written.
    virtual int CopyFrom(ZStream& source, int count);
};

// Writing always appends; the position, which stays within the data, is for reading.
class ZStreamBuffer : public ZStream {
public:
    static constexpr int kDefaultGrowthStep = 1024;

    // The capacity grows by whole steps beyond what a write needs; a step below 1 counts as 1.
    explicit ZStreamBuffer(int growth_step = kDefaultGrowthStep) : growth_step_(growth_step > 0 ? growth_step : 1) {}
    ZStreamBuffer(const ZStreamBuffer&) = delete;
    ZStreamBuffer& operator=(const ZStreamBuffer&) = delete;

    int GetLength() const override { return size_; }
    int GetPosition() const override { return position_; }
    void SetPosition(int position) override;
    // Writes all or nothing.
    int Write(const void* data, int count) override;
    int Read(void* buffer, int count) override;

    // Null while nothing was written.
    virtual const char* GetData() const { return data_.get(); }
    virtual int Clear() { return Reallocate(0); }

    std::string_view View() const { return {data_.get(), static_cast<size_t>(size_)}; }
    int GetCapacity() const { return capacity_; }
    // Cuts off what no longer fits; 0 or less releases the data. kErrNullPointer, with nothing changed, when there is
    // no room.
    int Reallocate(int capacity);

private:
    struct FreeBlock {
        void operator()(char* block) const { std::free(block); }
    };

    int position_ = 0;
    int growth_step_;
    int size_ = 0;
    int capacity_ = 0;
    std::unique_ptr<char[], FreeBlock> data_;
};

}  // namespace ZTools
