#include "platform/system/loopback_listener.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

namespace platform {

LoopbackListener::LoopbackListener(int queue) : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(socket_.Get(), generic, size) == 0 &&
        listen(socket_.Get(), queue == kLongestQueue ? SOMAXCONN : queue) == 0 &&
        getsockname(socket_.Get(), generic, &size) == 0) {
        port_ = ntohs(address.sin_port);
    }
}

Descriptor LoopbackListener::Accept() const { return Descriptor(accept(socket_.Get(), nullptr, nullptr)); }

void LoopbackListener::Stop() const { shutdown(socket_.Get(), SHUT_RDWR); }

bool LoopbackListener::Send(const Descriptor& peer, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(peer.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno != EINTR) return false;
        if (sent > 0) bytes.remove_prefix(sent);
    }
    return true;
}

}  // namespace platform
