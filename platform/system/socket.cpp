#include "platform/socket.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/descriptor.h"

namespace platform {
namespace {

bool ShouldTryAgain() { return errno == EAGAIN || errno == EINTR; }

class Socket final : public Connection {
public:
    // The socket never blocks, so that a peer that does not answer holds us up for no longer than we allow.
    bool ConnectTo(const addrinfo& address, int patience_ms) {
        if (connect(descriptor_.Get(), address.ai_addr, address.ai_addrlen) == 0) return true;
        if ((errno != EINPROGRESS && errno != EINTR) || !WaitFor(POLLOUT, patience_ms)) return false;
        int error = 0;
        socklen_t size = sizeof error;
        return getsockopt(descriptor_.Get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }

    bool Send(std::string_view bytes, int patience_ms) override {
        while (!bytes.empty()) {
            const ssize_t sent = send(descriptor_.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent >= 0) {
                bytes.remove_prefix(sent);
            } else if (!ShouldTryAgain() || !WaitFor(POLLOUT, patience_ms)) {
                return false;
            }
        }
        return true;
    }

    Received Receive(std::span<char> buffer) override {
        const ssize_t count = recv(descriptor_.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (count > 0) return {Status::kOpen, static_cast<size_t>(count)};
        if (count == 0) return {Status::kClosed, 0};
        return {ShouldTryAgain() ? Status::kOpen : Status::kBroken, 0};
    }

    bool WaitForData(int milliseconds) override { return WaitFor(POLLIN, milliseconds); }

private:
    bool WaitFor(short events, int milliseconds) {
        pollfd request{descriptor_.Get(), events, 0};
        return TEMP_FAILURE_RETRY(poll(&request, 1, milliseconds)) > 0;
    }

    Descriptor descriptor_{socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
};

}  // namespace

std::unique_ptr<Connection> Connect(const std::string& host, uint16_t port, int patience_ms) {
    addrinfo wanted{};
    wanted.ai_family = AF_INET;
    wanted.ai_socktype = SOCK_STREAM;
    addrinfo* first = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &first) != 0) return nullptr;
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(first, freeaddrinfo);

    for (const addrinfo* address = first; address; address = address->ai_next) {
        auto socket = std::make_unique<Socket>();
        if (socket->ConnectTo(*address, patience_ms)) return socket;
    }
    return nullptr;
}

}  // namespace platform
