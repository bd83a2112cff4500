// TCP connections to other machines. A peer that goes away is an answer, never a signal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// One open connection, closed when it is destroyed.
class Connection {
public:
    enum class Status { kOpen, kClosed, kBroken };
    struct Received {
        Status status;
        size_t count;  // 0 on an open connection: nothing has arrived yet
    };

    virtual ~Connection() = default;

    // Sends all bytes. False when the peer has gone, or takes nothing for `patience_ms`.
    virtual bool Send(std::string_view bytes, int patience_ms) = 0;
    // Takes what has arrived, without waiting. The buffer must not be empty.
    virtual Received Receive(std::span<char> buffer) = 0;
    // Waits until Receive has something to tell. False when the time runs out first.
    virtual bool WaitForData(int milliseconds) = 0;
};

// Tries each IPv4 address of the host in turn, waiting up to `patience_ms` for each. Null when none answers.
std::unique_ptr<Connection> Connect(const std::string& host, uint16_t port, int patience_ms);

}  // namespace platform
