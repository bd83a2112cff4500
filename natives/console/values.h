// The small values in which scripts speak to the console. Coordinates count cells and have 16 bits.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console_buffer.h"

namespace natives {

// Keeps the low 16 bits of whatever it is given.
class Short {
public:
    // Implicit, and with a wide parameter, so that int sums can stand inside braces: a plain
    // int16_t field would reject them there as narrowing. Values wrap modulo 65536, so 32768
    // becomes -32768.
    constexpr Short(int64_t value = 0) : value_(static_cast<int16_t>(value)) {}
    // Makes arithmetic on two Shorts run in int, so a sum is cut only when it is stored again.
    constexpr operator int() const { return value_; }

private:
    int16_t value_;
};

struct Location {
    Short x;
    Short y;

    static Location Of(platform::Point point) { return {point.x, point.y}; }
    operator platform::Point() const { return {x, y}; }
};

struct SmallSize {
    Short width;
    Short height;

    static SmallSize Of(platform::Size size) { return {size.width, size.height}; }
    operator platform::Size() const { return {width, height}; }
};

// All four edges lie inside.
struct SmallRect {
    Short left;
    Short top;
    Short right;
    Short bottom;

    static SmallRect At(Location corner, SmallSize size) {
        // The - 1 keeps the last cell inside: a corner at 2 with width 3 ends at 4. A width of 0
        // puts right one before left, and Width() then answers 0.
        return {corner.x, corner.y, corner.x + size.width - 1, corner.y + size.height - 1};
    }
    // platform::Rect ends one past its last cell, hence the + 1.
    operator platform::Rect() const { return {left, top, right + 1, bottom + 1}; }

    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    Location Corner() const { return {left, top}; }
    SmallSize Size() const { return {Width(), Height()}; }

    bool Contains(Location c) const { return left <= c.x && c.x <= right && top <= c.y && c.y <= bottom; }
    bool Contains(const SmallRect& r) const { return Contains(r.Corner()) && Contains(Location{r.right, r.bottom}); }
    // Goes through the platform's form, so sharing a single edge cell already counts as
    // overlapping.
    bool Overlaps(const SmallRect& r) const { return !platform::Rect(*this).Intersection(r).IsEmpty(); }
};

struct CharColor {
    static constexpr int kCount = 16;
    static constexpr int kBlack = 0;
    static constexpr int kGreen = 2;

    int foreground = kGreen;
    int background = kBlack;

    // The foreground takes the low four bits and the background the next four. White (15) on Blue
    // (3) gives 15 | 1 << 4 = 31.
    platform::ConsoleColors Attribute() const { return BitsOf(foreground) | BitsOf(background) << 4; }

private:
    static int BitsOf(int index) {
        constexpr int kBits[kCount] = {0, 4, 2, 1, 6, 5, 3, 8, 7, 12, 10, 9, 14, 13, 11, 15};
        // The range test guards the array, since constructors store any number; one outside 0 to
        // 15 counts as 0.
        return index >= 0 && index < kCount ? kBits[index] : 0;
    }
};

struct CharArea {
    platform::CellGrid cells;
};

// What the line editor is to do, and afterwards its result.
struct ReadStringOptions {
    // An upper bound of 16384, which the line editor lowers to the number of cells in rect.
    static constexpr int kDefaultMaxLength = 0x4000;

    SmallRect rect;
    int max_length = kDefaultMaxLength;
    CharColor color;
    int actual_length = 0;
    int end_key = 0;
    uint8_t allow_key_escape = 1;
    uint8_t allow_key_return = 1;
    uint8_t allow_key_tab = 0;
    uint8_t allow_key_up = 0;
    uint8_t allow_key_down = 0;
    uint8_t allow_only_digits = 0;
    std::string allowed_char_set;
    std::string text;
};

}  // namespace natives
