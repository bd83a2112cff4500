// Sleeps on SDL's connection to an X display, and tells whether SDL can have anything new to report.
//
// That takes one system call. Asking SDL takes seven each time, which would be most of what an idle program does.
#pragma once

#include <memory>

struct SDL_Window;

namespace platform::x11 {

class EventWatch {
public:
    // Null for a window that is not on an X display. The watch serves all windows, and may outlive this one.
    static std::unique_ptr<EventWatch> Create(SDL_Window* window);

    virtual ~EventWatch() = default;

    // Sleeps up to the given time; a negative one has no end. After true, SDL is to read its events.
    virtual bool Wait(int milliseconds) = 0;
};

}  // namespace platform::x11
