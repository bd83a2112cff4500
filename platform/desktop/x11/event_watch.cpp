#include "platform/desktop/x11/event_watch.h"

#include <poll.h>

#include <utility>

#include "platform/desktop/x11/sdl_window.h"

namespace platform::x11 {
namespace {

class ConnectionWatch : public EventWatch {
public:
    explicit ConnectionWatch(::Display* server) : server_(server) {}

    bool Wait(int milliseconds) override {
        // A request may still have to be sent, and reading a reply takes the events before it off the socket.
        const unsigned long request = XNextRequest(server_);
        if (std::exchange(next_request_, request) != request) return true;
        pollfd socket{XConnectionNumber(server_), POLLIN, 0};
        return poll(&socket, 1, milliseconds) != 0;
    }

private:
    ::Display* server_;
    unsigned long next_request_ = 0;
};

}  // namespace

std::unique_ptr<EventWatch> EventWatch::Create(SDL_Window* window) {
    const std::optional<WindowOnServer> found = Locate(window);
    return found ? std::make_unique<ConnectionWatch>(found->server) : nullptr;
}

}  // namespace platform::x11
