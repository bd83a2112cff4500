// The bitmaps that an executable carries inside itself: a table that it may fill at start-up.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// The bytes are those of a BMP file. They are not copied, so they must last as long as the process. Names are compared
// without regard to case; a later entry replaces an earlier one.
void AddBitmapResource(uint16_t id, std::span<const uint8_t> bytes);
void AddBitmapResource(std::string_view name, std::span<const uint8_t> bytes);

// Empty when there is no such entry.
std::span<const uint8_t> FindBitmapResource(uint16_t id);
std::span<const uint8_t> FindBitmapResource(std::string_view name);

}  // namespace platform
