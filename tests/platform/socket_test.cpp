#include "platform/socket.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <string>

#include "platform/system/descriptor.h"

namespace platform {
namespace {

constexpr int kPatienceMs = 200;

// A listener on the loopback address that accepts nobody. With no room in its queue, a connection is never answered.
class Listener {
public:
    explicit Listener(int queue = 0) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        const bool listening = bind(socket_.Get(), generic, size) == 0 && listen(socket_.Get(), queue) == 0 &&
                               getsockname(socket_.Get(), generic, &size) == 0;
        EXPECT_TRUE(listening);
        port_ = ntohs(address.sin_port);
    }

    uint16_t Port() const { return port_; }
    Descriptor Accept() const { return Descriptor(accept(socket_.Get(), nullptr, nullptr)); }

private:
    Descriptor socket_{socket(AF_INET, SOCK_STREAM, 0)};
    uint16_t port_ = 0;
};

TEST(Socket, GivesUpOnAPeerThatDoesNotAnswer) {
    const Listener listener;
    const auto queued = Connect("127.0.0.1", listener.Port(), kPatienceMs);
    ASSERT_TRUE(queued);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Connect("127.0.0.1", listener.Port(), kPatienceMs));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(Connect("no-such-host.invalid", 80, kPatienceMs));
}

TEST(Socket, APeerThatGoesAwayIsAnAnswerAndNoSignal) {
    const Listener listener(1);
    const auto connection = Connect("127.0.0.1", listener.Port(), kPatienceMs);
    ASSERT_TRUE(connection);
    Descriptor peer = listener.Accept();
    ASSERT_TRUE(peer.WriteAll("bye"));
    peer.Close();

    char buffer[16];
    ASSERT_TRUE(connection->WaitForData(kPatienceMs));
    const Connection::Received received = connection->Receive(buffer);
    EXPECT_EQ(std::string(buffer, received.count), "bye");
    EXPECT_FALSE(connection->Send(std::string(1 << 22, 'x'), kPatienceMs));
    EXPECT_NE(connection->Receive(buffer).status, Connection::Status::kOpen);
}

}  // namespace
}  // namespace platform
