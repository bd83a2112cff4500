#include "natives/text/md5.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace natives {
namespace {

constexpr int kSteps = 64;
constexpr int kStepsPerRound = 16;
constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Step i adds the first 32 bits of the fraction of |sin(i + 1)|.
const std::array<uint32_t, kSteps>& Sines() {
    static const auto sines = [] {
        std::array<uint32_t, kSteps> table{};
        for (int i = 0; i < kSteps; ++i) table[i] = static_cast<uint32_t>(std::ldexp(std::abs(std::sin(i + 1.0)), 32));
        return table;
    }();
    return sines;
}

uint32_t WordAt(const uint8_t* block, int index) {
    const uint8_t* bytes = block + 4 * (index % kStepsPerRound);
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24;
}

uint32_t Mix(int step, uint32_t b, uint32_t c, uint32_t d, const uint8_t* block) {
    switch (step / kStepsPerRound) {
        case 0: return ((b & c) | (~b & d)) + WordAt(block, step);
        case 1: return ((b & d) | (c & ~d)) + WordAt(block, 5 * step + 1);
        case 2: return (b ^ c ^ d) + WordAt(block, 3 * step + 5);
        default: return (c ^ (b | ~d)) + WordAt(block, 7 * step);
    }
}

}  // namespace

void Md5::Absorb(const uint8_t* block) {
    const auto& sines = Sines();
    auto [a, b, c, d] = state_;
    for (int step = 0; step < kSteps; ++step) {
        const uint32_t sum = a + Mix(step, b, c, d, block) + sines[step];
        a = d;
        d = c;
        c = b;
        b += std::rotl(sum, kRotations[step / kStepsPerRound][step % 4]);
    }
    state_ = {state_[0] + a, state_[1] + b, state_[2] + c, state_[3] + d};
}

void Md5::Update(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t used = length_ % kBlockSize;
        const size_t taken = std::min(bytes.size(), kBlockSize - used);
        std::memcpy(buffer_.data() + used, bytes.data(), taken);
        bytes.remove_prefix(taken);
        length_ += taken;
        if (used + taken == kBlockSize) Absorb(buffer_.data());
    }
}

std::string Md5::Final() {
    const uint64_t bits = length_ * 8;
    std::string padding = "\x80";
    while ((length_ + padding.size() + sizeof bits) % kBlockSize != 0) padding += '\0';
    for (int shift = 0; shift < 64; shift += 8) padding += static_cast<char>(bits >> shift);
    Update(padding);

    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string digest;
    for (const uint32_t word : state_) {
        for (int shift = 0; shift < 32; shift += 8) {
            digest += kDigits[word >> (shift + 4) & 0xF];
            digest += kDigits[word >> shift & 0xF];
        }
    }
    *this = Md5();
    return digest;
}

}  // namespace natives
