// Keeps a window on an X server painted from a thread of its own, whatever the thread that made the window does.
//
// The painter has a connection of its own to the server. It paints what the server reports uncovered, and what it is
// told has changed. Both threads use the connection and call `render` only while they hold the lock that they share,
// and the painter's thread calls nothing else of theirs.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/canvas.h"

namespace platform {

class ServerPainter {
public:
    // Draws the window's content onto a black canvas of the window's size.
    using Render = std::function<void(Canvas&)>;

    // Starts painting the window with that id. Null when the server cannot be reached or has no such window.
    static std::unique_ptr<ServerPainter> Start(unsigned long window, std::mutex& lock, Render render);

    // Stops the thread. The window may go first; the server's complaints about it are ignored.
    virtual ~ServerPainter() = default;

    // Paints what has changed, on the calling thread, and returns once the server has it. The lock must be free.
    virtual void PaintNow() = 0;
    // Paints what has changed on the painter's thread, within a frame.
    virtual void PaintSoon() = 0;
};

}  // namespace platform
