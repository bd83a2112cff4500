// The key codes and mouse flags that pane managers and views receive.
#pragma once

namespace ZTools {

inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseMiddle = 2;
inline constexpr int kMouseRight = 4;
inline constexpr int kMouseShift = 8;
inline constexpr int kMouseControl = 16;

// A character is its byte in code page 1252 (1 to 255) and never carries modifier bits. The other keys:
inline constexpr int kKeyUp = 0x100;
inline constexpr int kKeyDown = 0x200;
inline constexpr int kKeyLeft = 0x300;
inline constexpr int kKeyRight = 0x400;
inline constexpr int kKeyHome = 0x500;
inline constexpr int kKeyEnd = 0x600;
inline constexpr int kKeyPageUp = 0x700;
inline constexpr int kKeyPageDown = 0x800;
inline constexpr int kKeyInsert = 0xA00;
inline constexpr int kKeyDelete = 0xB00;

// F1 to F12.
constexpr int FunctionKey(int number) { return (number + 16) * 0x100; }

// The key without its modifier bits.
inline constexpr int kKeyCodeMask = 0xFFFF;

inline constexpr int kKeyShift = 0x80000;
inline constexpr int kKeyControl = 0x100000;
inline constexpr int kKeyAlt = 0x200000;

}  // namespace ZTools
