// An open file descriptor, closed with its owner. Private to the platform layer.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace platform {

class Descriptor {
public:
    Descriptor() = default;
    // Takes what open and its like answer, a failure included.
    explicit Descriptor(int number) : number_(number) {}
    Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, kNone)) {}
    Descriptor& operator=(Descriptor other) noexcept {
        std::swap(number_, other.number_);
        return *this;
    }
    ~Descriptor() { Close(); }

    explicit operator bool() const { return number_ != kNone; }
    int Get() const { return number_; }

    // Hands the descriptor over to another owner.
    int Release() { return std::exchange(number_, kNone); }

    // False when the system reports that written data was lost.
    bool Close() { return !*this || close(std::exchange(number_, kNone)) == 0; }

    bool WriteAll(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t written = write(number_, bytes.data(), bytes.size());
            if (written < 0 && errno != EINTR) return false;
            if (written > 0) bytes.remove_prefix(written);
        }
        return true;
    }

    // Hands the rest of the file to `take` piece by piece. False when reading fails or `take` answers false.
    template <typename Take>
    bool ReadAll(Take take) const {
        char chunk[1 << 16];
        while (true) {
            const ssize_t count = read(number_, chunk, sizeof chunk);
            if (count == 0) return true;
            if (count < 0 ? errno != EINTR : !take(std::string_view(chunk, count))) return false;
        }
    }

private:
    static constexpr int kNone = -1;

    int number_ = kNone;
};

}  // namespace platform
