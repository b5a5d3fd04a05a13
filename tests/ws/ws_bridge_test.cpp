// The bridge on loopback: a client speaking as a browser does, a UDP socket
// in the place of the server's ENet port, and the bridge pumped with the
// time the test says.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ws_bridge.h"

namespace {

// Tests a ws_bridge over real sockets in one thread. The bridge works only inside pump(), so a
// test sends its bytes, then pumps until the other side has something to read. The fixture holds
// what a test shares: the limits, the bridge, a UDP socket that plays the game server, the clock
// and the client sockets. A test sets its limits, calls open_bridge(), connects clients, and then
// checks both the bytes on the wire and the bridge's own counts.
typedef std::vector<unsigned char> bytes;

// The empty line at the end completes the request; without it the bridge would go on waiting for
// headers.
const char *const request =
    "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
    "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Protocol: binary\r\n\r\n";

// Builds one final frame as a client sends it. It knows the 7-bit and the 16-bit length only, so a
// payload must stay within 65535 bytes. For example masked(2, {1, 2}) gives 82 82 11 22 33 44 10
// 20: 0x01 ^ 0x11 is 0x10 and 0x02 ^ 0x22 is 0x20. With mask false both the mask bit and the key
// are left out, which a server must refuse.
bytes masked(int opcode, const bytes &payload, bool mask = true)
{
    const unsigned char key[4] = {0x11, 0x22, 0x33, 0x44};
    bytes f = {(unsigned char)(0x80 | opcode)};
    const size_t n = payload.size();
    if (n < 126) {
        f.push_back((unsigned char)((mask ? 0x80 : 0) | n));
    } else {
        f.push_back((unsigned char)((mask ? 0x80 : 0) | 126));
        f.push_back((unsigned char)(n >> 8));
        f.push_back((unsigned char)n);
    }
    if (mask)
        f.insert(f.end(), key, key + 4);
    for (size_t i = 0; i < n; i++)
        f.push_back(mask ? payload[i] ^ key[i & 3] : payload[i]);
    return f;
}

// Limits go to the bridge's constructor, so a test changes them before open_bridge().
struct WsBridge : ::testing::Test {
    ws_limits limits;
    ws_bridge *bridge = nullptr;
    int udp = -1;  // in the server's place
    // Milliseconds as told to pump(). It moves only when a test adds to it, so time limits are
    // tested without waiting for them.
    uint32_t now = 1000;
    std::vector<int> clients;

    // ASSERT_ macros return from the function they stand in, so they need one that returns void.
    // Helpers that return a value use EXPECT_ instead.
    void open_bridge()
    {
        udp = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(udp, (sockaddr *)&a, sizeof a), 0);
        socklen_t len = sizeof a;
        // The bind asked for port 0, so the kernel chose a free one; it is read back here for the
        // bridge to send to.
        getsockname(udp, (sockaddr *)&a, &len);
        bridge = new ws_bridge(limits);
        std::string why;
        ASSERT_TRUE(bridge->listen(0, ntohs(a.sin_port), &why)) << why;
    }
    void TearDown() override
    {
        for (int c : clients)
            close(c);
        // Deleting is harmless when open_bridge() was never reached, as the pointer is then null.
        delete bridge;
        if (udp >= 0)
            close(udp);
    }
    int connect_client()
    {
        int c = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons((uint16_t)bridge->port());
        // The kernel completes the connection from the listen queue, so this returns before the
        // bridge is pumped.
        EXPECT_EQ(connect(c, (sockaddr *)&a, sizeof a), 0);
        clients.push_back(c);
        return c;
    }
    // The socket blocks and nobody pumps meanwhile, so b has to fit into the kernel's buffers.
    // MSG_NOSIGNAL turns writing to a closed connection into an error instead of a signal that
    // ends the test program.
    void send_all(int c, const bytes &b) { ASSERT_EQ(send(c, b.data(), b.size(), MSG_NOSIGNAL), (ssize_t)b.size()); }
    void send_text(int c, const std::string &s) { send_all(c, bytes(s.begin(), s.end())); }
    // Pumps until fd has something to read (or at most 400 turns); the
    // bytes then readable, "" at the end of the stream.
    std::string read_from(int fd, bool *ended = nullptr)
    {
        std::string got;
        // With a wait of up to 5 ms a turn, this gives up after about two seconds of real time;
        // now stays as it is.
        for (int i = 0; i < 400; i++) {
            bridge->pump(now);
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 5) > 0) {
                char buf[70000];
                // One recv only: what arrived together comes back as one string, and what follows
                // needs another call.
                ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
                // Left untouched when nothing becomes readable, so callers set their flag to false
                // first.
                if (ended != nullptr)
                    *ended = n == 0;
                if (n > 0)
                    got.assign(buf, (size_t)n);
                return got;
            }
        }
        return got;
    }
    // A client that has done the handshake.
    int open_client()
    {
        int c = connect_client();
        send_text(c, request);
        const std::string reply = read_from(c);
        EXPECT_EQ(reply.compare(0, 12, "HTTP/1.1 101"), 0) << reply;
        return c;
    }
    // Pumps a few turns (for what needs no answer).
    void turns(int n)
    {
        for (int i = 0; i < n; i++) {
            bridge->pump(now);
            // With no descriptors this is a sleep of 1 ms, time for the kernel to carry bytes
            // across loopback.
            poll(nullptr, 0, 1);
        }
    }
};

}  // namespace

// The steps build on one another: the source port learnt from the first datagram is used for the
// answer and for the address lookups.
TEST_F(WsBridge, DatagramsBothWaysPingAndClose)
{
    open_bridge();
    int c = open_client();
    EXPECT_EQ(bridge->connections(), 1);
    // The port message emscripten may send first is not the game's.
    send_all(c, masked(2, {255, 255, 255, 255, 'p', 'o', 'r', 't', 0x1e, 0x65}));
    send_all(c, masked(2, {1, 2, 3, 4, 5}));
    sockaddr_in from = {};
    socklen_t len = sizeof from;
    unsigned char buf[2048];
    ssize_t n = -1;
    for (int i = 0; i < 400 && n < 0; i++) {
        bridge->pump(now);
        poll(nullptr, 0, 1);
        // The UDP socket does not block, so n stays -1 until a datagram has come through.
        n = recvfrom(udp, buf, sizeof buf, 0, (sockaddr *)&from, &len);
    }
    ASSERT_EQ(n, 5) << "the first datagram is the game's, not the port message";
    EXPECT_EQ(memcmp(buf, "\x01\x02\x03\x04\x05", 5), 0);
    EXPECT_EQ(from.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(bridge->address_of(ntohs(from.sin_port)), "127.0.0.1") << "the server learns the browser's address";
    EXPECT_EQ(bridge->address_of((uint16_t)(ntohs(from.sin_port) + 1)), "");

    // The server's answer comes as one binary message.
    ASSERT_EQ(sendto(udp, "answer", 6, 0, (sockaddr *)&from, len), 6);
    // 0x82 is a final binary frame and 0x06 its length, unmasked as servers send. The literal is
    // split because the a of answer would otherwise be read as part of the hex escape.
    EXPECT_EQ(read_from(c), std::string("\x82\x06" "answer", 8));

    send_all(c, masked(9, {'h', 'i'}));
    EXPECT_EQ(read_from(c), std::string("\x8a\x02hi", 4)) << "a ping is answered with its bytes";

    send_all(c, masked(8, {0x03, 0xe8}));
    EXPECT_EQ(read_from(c), std::string("\x88\x02\x03\xe8", 4)) << "a close is answered with its code";
    bool ended = false;
    // A second read, because the first one returned with the close frame.
    read_from(c, &ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(bridge->connections(), 0);
    EXPECT_EQ(bridge->counts().closed, 1u);
    EXPECT_EQ(bridge->address_of(ntohs(from.sin_port)), "") << "a closed browser's port is nobody's";
}

TEST_F(WsBridge, BrokenClientsAreClosedWithTheirReason)
{
    open_bridge();
    // The answers are close frames with a two-byte code and no text: 0x03ea is 1002, 0x03f1 is
    // 1009 and 0x03eb is 1003. The last case never gets as far as frames and is answered in HTTP.
    struct {
        const char *what;
        std::string handshake;  // "" for the browser's
        bytes then;
        std::string answer;     // the first bytes the client gets after the handshake
    } cases[] = {
        {"an unmasked frame", "", masked(2, {1, 2}, false), std::string("\x88\x02\x03\xea", 4)},
        {"a message too long", "", masked(2, bytes(WS_MESSAGE_MAX + 1, 0)), std::string("\x88\x02\x03\xf1", 4)},
        {"a text message", "", masked(1, {'h'}), std::string("\x88\x02\x03\xeb", 4)},
        {"not a WebSocket request", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", {}, "HTTP/1.1 426"},
    };
    // All cases run on one bridge, so the counts at the end are their sum.
    for (const auto &k : cases) {
        int c = connect_client();
        if (k.handshake.empty()) {
            send_text(c, request);
            EXPECT_EQ(read_from(c).compare(0, 12, "HTTP/1.1 101"), 0) << k.what;
            send_all(c, k.then);
        } else {
            send_text(c, k.handshake);
        }
        const std::string got = read_from(c);
        EXPECT_EQ(got.compare(0, k.answer.size(), k.answer), 0) << k.what << ": " << got;
        bool ended = false;
        for (int i = 0; i < 3 && !ended; i++)
            read_from(c, &ended);
        EXPECT_TRUE(ended) << k.what << ": the connection ends";
    }
    EXPECT_EQ(bridge->connections(), 0);
    EXPECT_EQ(bridge->counts().broken, 4u);
}

TEST_F(WsBridge, LimitsPerAddressTimesAndRates)
{
    limits.per_address = 3;
    limits.handshake_ms = 3000;
    limits.silent_ms = 10000;
    limits.messages_per_s = 50;
    open_bridge();
    int open_one = open_client();
    int quiet[2] = {connect_client(), connect_client()};
    int fourth = connect_client();
    bool ended = false;
    // This pumps the bridge, which takes up the waiting connections. Three from this address are
    // allowed, and the quiet ones count although they have sent nothing.
    read_from(fourth, &ended);
    EXPECT_TRUE(ended) << "a fourth connection from one address is refused";
    EXPECT_EQ(bridge->counts().refused, 1u);
    EXPECT_EQ(bridge->connections(), 3);

    // A burst beyond the rate: the first second's worth goes on.
    bytes burst;
    // 200 frames of 7 bytes (2 header, 4 key, 1 payload) go out in one send of 1400 bytes. The
    // clock stands still while they are read, so 50 pass and 150 are dropped.
    for (int i = 0; i < 200; i++) {
        bytes f = masked(2, {(unsigned char)i});
        burst.insert(burst.end(), f.begin(), f.end());
    }
    send_all(open_one, burst);
    turns(40);
    int through = 0;
    unsigned char buf[64];
    while (recv(udp, buf, sizeof buf, MSG_DONTWAIT) > 0)
        through++;
    EXPECT_EQ(through, 50);
    EXPECT_EQ(bridge->counts().dropped, 150u);

    // Those that never finish their handshake are cut after its time; the
    // one that has is closed when silent too long.
    now += 3001;
    for (int q : quiet) {
        ended = false;
        read_from(q, &ended);
        EXPECT_TRUE(ended) << "no handshake in time";
    }
    EXPECT_EQ(bridge->connections(), 1);
    // The clock is now 14001 and the open client last sent at 1000, so it has been silent for
    // 13001 ms.
    now += 10000;
    EXPECT_EQ(read_from(open_one), std::string("\x88\x02\x03\xf0", 4)) << "closed for its silence (1008)";
    turns(5);
    EXPECT_EQ(bridge->connections(), 0);
    // The address may come again.
    open_client();
    EXPECT_EQ(bridge->connections(), 1);
}

TEST_F(WsBridge, ASlowReaderCostsBoundedMemory)
{
    limits.out_max = 8192;
    open_bridge();
    int c = open_client();
    // The kernel raises 0 to its own minimum, so the client's side takes in as little as possible.
    int small = 0;
    setsockopt(c, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // One datagram to the server, only to learn the port the bridge uses for this client.
    send_all(c, masked(2, {9}));
    sockaddr_in from = {};
    socklen_t len = sizeof from;
    unsigned char buf[1200] = {};
    ssize_t n = -1;
    for (int i = 0; i < 400 && n < 0; i++) {
        bridge->pump(now);
        poll(nullptr, 0, 1);
        n = recvfrom(udp, buf, sizeof buf, 0, (sockaddr *)&from, &len);
    }
    ASSERT_EQ(n, 1);
    // The client reads nothing while the server sends far more than the
    // kernel's buffers and the bridge's bound hold.
    for (int i = 0; i < 4000; i++) {
        // 4000 datagrams of 1200 bytes are 4.8 MB against a bound of 8192 bytes. Pumping after
        // every 50 moves them on from the kernel's UDP buffer, so that the bridge's own bound is
        // reached.
        sendto(udp, buf, sizeof buf, 0, (sockaddr *)&from, len);
        if (i % 50 == 0)
            turns(1);
    }
    turns(20);
    EXPECT_GT(bridge->counts().dropped, 0u) << "datagrams beyond the bound are dropped, as on the way";
    // Falling behind costs the client datagrams, not its connection.
    EXPECT_EQ(bridge->connections(), 1);
}
