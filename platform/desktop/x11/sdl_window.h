// The X server's side of a window that SDL has made.
#pragma once

#include <SDL_syswm.h>

#include <optional>

namespace platform::x11 {

struct WindowOnServer {
    ::Display* server;  // SDL's connection, which lasts until SDL_Quit
    ::Window id;
};

// Nothing for a window that is not on an X display.
inline std::optional<WindowOnServer> Locate(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return WindowOnServer{info.info.x11.display, info.info.x11.window};
}

}  // namespace platform::x11
