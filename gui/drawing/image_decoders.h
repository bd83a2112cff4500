// Reading BMP and PNG images. Whatever the bytes are, the answer is an image or an error code.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/canvas.h"

namespace ZTools {

class ZStream;

struct DecodedImage {
    platform::Canvas pixels{};     // the fourth bytes are 0
    std::vector<uint8_t> alpha{};  // empty for an image without transparency
};

// 1 to 32 bits per pixel: plain, with channel masks or run-length encoded.
std::optional<DecodedImage> DecodeBmp(std::span<const uint8_t> file);

// Answers 0, kErrOutOfMemory or kErrReadFailed. What the decoder objects to is shown in a message box; a stream that
// ends early or is no PNG at all fails silently.
int DecodePng(ZStream& stream, DecodedImage& image);

}  // namespace ZTools
