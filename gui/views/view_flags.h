// What a view wants and allows, and how it follows its parent's size.
#pragma once

namespace ZTools {

inline constexpr unsigned kWantDraw = 0x1;
inline constexpr unsigned kWantClick = 0x2;
inline constexpr unsigned kWantClickThru = 0x4;  // the mouse reaches the view's children, but never the view
inline constexpr unsigned kWantDrag = 0x8;
inline constexpr unsigned kWantHover = 0x10;
inline constexpr unsigned kWantFocus = 0x20;
inline constexpr unsigned kWantWheel = 0x40;
inline constexpr unsigned kWantIdle = 0x80;
inline constexpr unsigned kWantAutoOpen = 0x100;  // opens and closes with its parent
inline constexpr unsigned kCanMove = 0x200;
inline constexpr unsigned kCanZMove = 0x400;
inline constexpr unsigned kCanResize = 0x800;
inline constexpr unsigned kCanDrawChildren = 0x1000;
inline constexpr unsigned kCanClipChildren = 0x2000;
inline constexpr unsigned kIsPopup = 0x40000000;  // set by the pane manager

inline constexpr unsigned kWantAll =
    kWantDraw | kWantClick | kWantDrag | kWantHover | kWantFocus | kWantWheel | kWantIdle | kWantAutoOpen;
inline constexpr unsigned kCanDoAll = kCanMove | kCanZMove | kCanResize | kCanDrawChildren | kCanClipChildren;
inline constexpr unsigned kDefaultViewFlags = kWantDraw | kWantAutoOpen | kCanDrawChildren | kCanClipChildren;

enum class Align {
    kNone,
    // Moved to the coordinate of an edge of the parent's rectangle.
    kLeft,
    kTop,
    kRight,
    kBottom,
    kTopLeft,
    kBottomRight,
    // Centred in the parent.
    kVCenter,
    kHCenter,
    kCenter,
    // Resized by as much as the parent.
    kVResize,
    kHResize,
    kResize,
    // Moved by as much as the parent is resized.
    kHAdjust,
    kVAdjust,
    kAdjust,
    // Given the parent's size.
    kVResizeAbs,
    kHResizeAbs,
    kResizeAbs,
};

}  // namespace ZTools
