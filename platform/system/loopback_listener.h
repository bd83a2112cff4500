// A socket that listens on the loopback address, on a port that the system picks. Private to the platform layer and
// its tests, where it is the peer of what connects.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/system/descriptor.h"

namespace platform {

class LoopbackListener {
public:
    // As many waiting connections as the system allows.
    static constexpr int kLongestQueue = -1;

    // With room for `queue` connections that wait to be accepted. Port() is 0 when the system refuses.
    explicit LoopbackListener(int queue = kLongestQueue);

    uint16_t Port() const { return port_; }
    // Waits for the next connection; an invalid descriptor once Stop has been called.
    Descriptor Accept() const;
    // Ends the waits in Accept, now and later.
    void Stop() const;

    // Sends the bytes to a peer, which may have gone: false then, and no signal.
    static bool Send(const Descriptor& peer, std::string_view bytes);

private:
    Descriptor socket_;
    uint16_t port_ = 0;
};

}  // namespace platform
