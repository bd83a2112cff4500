// The toolkit's byte stream, and its implementation in memory.
#pragma once

#include <string>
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
    int CopyFrom(ZStream& source, int count);
};

// Writing always appends; the position, which stays within the data, is for reading.
class ZStreamBuffer : public ZStream {
public:
    int GetLength() const override { return static_cast<int>(data_.size()); }
    int GetPosition() const override { return position_; }
    void SetPosition(int position) override;
    // Writes all or nothing.
    int Write(const void* data, int count) override;
    int Read(void* buffer, int count) override;

    // Null while the buffer is empty.
    const char* GetData() const { return data_.empty() ? nullptr : data_.data(); }
    std::string_view View() const { return data_; }

    int Clear() { return Reallocate(0); }
    // Cuts off what no longer fits. kErrNullPointer, with nothing changed, when there is no room.
    int Reallocate(int capacity);

private:
    std::string data_;
    int position_ = 0;
};

}  // namespace ZTools
