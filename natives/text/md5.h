// The MD5 message digest of RFC 1321.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace natives {

class Md5 {
public:
    void Update(std::string_view bytes);
    // The digest as 32 lower-case hexadecimal digits. A new digest starts afterwards.
    std::string Final();

private:
    static constexpr size_t kBlockSize = 64;

    void Absorb(const uint8_t* block);

    std::array<uint32_t, 4> state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::array<uint8_t, kBlockSize> buffer_{};
    uint64_t length_ = 0;
};

}  // namespace natives
