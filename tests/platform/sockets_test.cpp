// The socket calls of the price server, on loopback connections.
#include "platform/sockets.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

using namespace sv::platform;

// A listening socket on 127.0.0.1 with a free port, one client connected to it and the
// accepted end; closes what is still open.
class LoopbackPair : public ::testing::Test {
  protected:
    void SetUp() override {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        listenWithLongestBacklog(listener);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        client = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        served = ::accept(listener, nullptr, nullptr);
        ASSERT_GE(served, 0);
    }
    void TearDown() override {
        for (int socket : {client, served, listener})
            if (socket >= 0) ::close(socket);
    }

    int listener = -1, client = -1, served = -1;
    int port = 0;
};

TEST_F(LoopbackPair, AddressesReadinessAndTransfer) {
    EXPECT_EQ(localAddress(served).host, "127.0.0.1");
    EXPECT_EQ(localAddress(served).port, port);
    EXPECT_EQ(peerAddress(served).host, "127.0.0.1");
    EXPECT_EQ(peerAddress(served).port, localAddress(client).port);
    EXPECT_EQ(peerAddress(-1).host, "-");

    EXPECT_FALSE(socketReady(served, SocketEvent::Readable, 0));
    EXPECT_TRUE(socketReady(served, SocketEvent::Writable, 0));
    EXPECT_EQ(socketsReadable({served, client}), (std::vector<bool>{false, false}));

    setNoDelay(client);
    EXPECT_EQ(sendSome(client, "GET", 3), 3);
    ASSERT_TRUE(socketReady(served, SocketEvent::Readable, 1000));
    EXPECT_EQ(socketsReadable({served, client}), (std::vector<bool>{true, false}));
    char buffer[8] = {};
    EXPECT_EQ(receiveSome(served, buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "GET");
}

TEST_F(LoopbackPair, AClosedClientIsSeenAndSendingToItRaisesNoSignal) {
    closeSocket(client);
    client = -1;
    // A closed connection counts as readable, so the silent-connection sweep keeps it for its
    // worker to see the end.
    ASSERT_TRUE(socketReady(served, SocketEvent::Readable, 1000));
    EXPECT_EQ(socketsReadable({served}), std::vector<bool>{true});
    char buffer[8];
    EXPECT_EQ(receiveSome(served, buffer, sizeof buffer), 0);
    // The first write may still be taken; a later one fails with EPIPE instead of a SIGPIPE
    // that would end the process.
    const std::string answer(64 * 1024, 'x');
    long sent = 0;
    for (int tries = 0; tries < 20 && sent >= 0; ++tries)
        sent = sendSome(served, answer.data(), answer.size());
    EXPECT_EQ(sent, -1);
    sendWithoutWaiting(served, answer.data(), answer.size());
}

} // namespace
