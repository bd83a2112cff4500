/*
 * Tries connections against a listener on this machine, with short time limits, for a peer that
 * never answers and for one that leaves. Both must end in an ordinary result, neither a hang nor a
 * signal.
 */
#include "platform/socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/system/loopback_listener.h"

namespace platform {
namespace {

constexpr int kPatienceMs = 200;
// With no room in its queue, a listener that accepts nobody never answers a connection.
constexpr int kNoQueue = 0;

TEST(Socket, GivesUpOnAPeerThatDoesNotAnswer) {
    const LoopbackListener listener(kNoQueue);
    ASSERT_NE(listener.Port(), 0);
    // Takes up what room the listener has. It is never accepted, so the next attempt gets no
    // answer.
    const auto queued = Connect("127.0.0.1", listener.Port(), kPatienceMs);
    ASSERT_TRUE(queued);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Connect("127.0.0.1", listener.Port(), kPatienceMs));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Names under .invalid are reserved and never resolve.
    EXPECT_FALSE(Connect("no-such-host.invalid", 80, kPatienceMs));
}

TEST(Socket, APeerThatGoesAwayIsAnAnswerAndNoSignal) {
    const LoopbackListener listener(1);
    ASSERT_NE(listener.Port(), 0);
    const auto connection = Connect("127.0.0.1", listener.Port(), kPatienceMs);
    ASSERT_TRUE(connection);
    Descriptor peer = listener.Accept();
    ASSERT_TRUE(peer.WriteAll("bye"));
    peer.Close();

    char buffer[16];
    ASSERT_TRUE(connection->WaitForData(kPatienceMs));
    const Connection::Received received = connection->Receive(buffer);
    EXPECT_EQ(std::string(buffer, received.count), "bye");
    // 4 MiB go to a peer that has closed. By default such a write raises SIGPIPE, which would end
    // the test process.
    EXPECT_FALSE(connection->Send(std::string(1 << 22, 'x'), kPatienceMs));
    EXPECT_NE(connection->Receive(buffer).status, Connection::Status::kOpen);
}

}  // namespace
}  // namespace platform
