// The keys, mouse buttons and modifiers that window messages report.
#pragma once

namespace platform {

// A key, whatever it types. The numbers are the virtual key codes that scripts see in console key events. A letter or
// digit key has the code of its capital letter or digit: Key{'A'}, Key{'7'}.
enum class Key : int {
    kNone = 0,
    kBackspace = 8,
    kTab = 9,
    kClear = 12,
    kEnter = 13,
    kShift = 16,
    kControl = 17,
    kAlt = 18,
    kPause = 19,
    kCapsLock = 20,
    kEscape = 27,
    kSpace = 32,
    kPageUp = 33,
    kPageDown = 34,
    kEnd = 35,
    kHome = 36,
    kLeft = 37,
    kUp = 38,
    kRight = 39,
    kDown = 40,
    kPrintScreen = 44,
    kInsert = 45,
    kDelete = 46,
    kLeftSuper = 91,
    kRightSuper = 92,
    kMenu = 93,
    kKeypad0 = 96,  // to kKeypad0 + 9
    kKeypadMultiply = 106,
    kKeypadAdd = 107,
    kKeypadSubtract = 109,
    kKeypadDecimal = 110,
    kKeypadDivide = 111,
    kF1 = 112,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kF11,
    kF12,
    kNumLock = 144,
    kScrollLock = 145,
    kSemicolon = 186,
    kPlus = 187,
    kComma = 188,
    kMinus = 189,
    kPeriod = 190,
    kSlash = 191,
    kBackquote = 192,
    kLeftBracket = 219,
    kBackslash = 220,
    kRightBracket = 221,
    kQuote = 222,
};

// What is held down (or locked) at the moment of a key or mouse message: any combination of the bits below.
using InputState = unsigned;

inline constexpr InputState kLeftButton = 1 << 0;
inline constexpr InputState kMiddleButton = 1 << 1;
inline constexpr InputState kRightButton = 1 << 2;
inline constexpr InputState kShiftKey = 1 << 3;
inline constexpr InputState kLeftControlKey = 1 << 4;
inline constexpr InputState kRightControlKey = 1 << 5;
inline constexpr InputState kLeftAltKey = 1 << 6;
inline constexpr InputState kRightAltKey = 1 << 7;
inline constexpr InputState kCapsLockOn = 1 << 8;
inline constexpr InputState kNumLockOn = 1 << 9;
inline constexpr InputState kScrollLockOn = 1 << 10;

inline constexpr InputState kAnyButton = kLeftButton | kMiddleButton | kRightButton;
inline constexpr InputState kControlKey = kLeftControlKey | kRightControlKey;
inline constexpr InputState kAltKey = kLeftAltKey | kRightAltKey;

}  // namespace platform
