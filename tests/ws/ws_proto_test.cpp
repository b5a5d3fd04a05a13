// The WebSocket handshake and the client frames as a browser sends them,
// and what a client that is not a browser may send instead.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ws_proto.h"

namespace {

// Tests the protocol code without any socket: hashing and base64, the handshake parser, the frame
// reader and the frames a server sends. Small helpers build client frames and join them into
// streams, so that a case is a row in a table with its input and the expected outcome. The parser
// is stateless and gets the whole request so far, while ws_reader keeps state between calls to
// feed(). That is why the reader's cases run twice, once in one piece and once a byte at a time.
typedef std::vector<unsigned char> bytes;

// A client frame: FIN, opcode, masked with key (as browsers must).
bytes client_frame(int opcode, const bytes &payload, bool fin = true, bool masked = true,
                   const unsigned char key[4] = (const unsigned char *)"\x37\xfa\x21\x3d")
{
    // With the default key, client_frame(2, of("ok")) gives 82 82 37 fa 21 3d 58 91: 0x6f ^ 0x37
    // is 0x58 and 0x6b ^ 0xfa is 0x91. Without fin the first byte would be 0x02. Opcode and length
    // are not checked, so broken frames can be built as well.
    bytes f;
    f.push_back((unsigned char)((fin ? 0x80 : 0) | opcode));
    const size_t n = payload.size();
    const unsigned char m = masked ? 0x80 : 0;
    // The shortest form that holds the length, as the protocol demands: 125 fits the second byte,
    // 126 becomes 126 0 126, and 65536 becomes 127 followed by eight bytes, highest first.
    if (n < 126) {
        f.push_back((unsigned char)(m | n));
    } else if (n <= 0xFFFF) {
        f.push_back((unsigned char)(m | 126));
        f.push_back((unsigned char)(n >> 8));
        f.push_back((unsigned char)n);
    } else {
        f.push_back((unsigned char)(m | 127));
        // Widened to 64 bits first, since a shift by 56 would be undefined where size_t has 32.
        for (int i = 7; i >= 0; i--)
            f.push_back((unsigned char)((uint64_t)n >> (8 * i)));
    }
    if (masked)
        f.insert(f.end(), key, key + 4);
    // The key starts again at its first byte in each frame, also within a fragmented message.
    for (size_t i = 0; i < n; i++)
        f.push_back(masked ? payload[i] ^ key[i & 3] : payload[i]);
    return f;
}

bytes of(const std::string &s) { return bytes(s.begin(), s.end()); }

// Joins frames in order, as they would follow each other on one connection. It also takes raw
// bytes, for headers that client_frame would not write.
bytes cat(std::initializer_list<bytes> parts)
{
    bytes all;
    for (const bytes &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

TEST(WsProto, Sha1AndBase64OfKnownValues)
{
    // The digests are compared in base64, so one wrong bit in either function fails the case. The
    // last input runs over many 64-byte blocks.
    struct {
        std::string in, sha1_base64;
    } cases[] = {
        {"", "2jmj7l5rSw0yVb/vlWAYkK/YBwk="},
        {"abc", "qZk+NkcGgWq6PiVxeFDCbJzQ2J0="},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "hJg+RBw70m66rkqh+VEp5eVGcPE="},
        {std::string(1000, 'a'), "KR6abGaZSUm1e6XmUDYemPw2sbo="},
    };
    for (const auto &c : cases) {
        unsigned char d[20];
        ws_sha1((const unsigned char *)c.in.data(), c.in.size(), d);
        EXPECT_EQ(ws_base64(d, 20), c.sha1_base64) << c.in.size() << " bytes";
    }
    // One, two and three bytes cover the possible endings: two padding signs, one, and none.
    EXPECT_EQ(ws_base64((const unsigned char *)"f", 1), "Zg==");
    EXPECT_EQ(ws_base64((const unsigned char *)"fo", 2), "Zm8=");
    EXPECT_EQ(ws_base64((const unsigned char *)"foo", 3), "Zm9v");
    // The example of the protocol's own description.
    EXPECT_EQ(ws_accept_of("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WsProto, HandshakeOfABrowserAndOfOthers)
{
    const std::string browser =
        "GET / HTTP/1.1\r\nHost: 127.0.0.1:7781\r\nConnection: Upgrade\r\nPragma: no-cache\r\n"
        "Upgrade: websocket\r\nOrigin: http://127.0.0.1:8080\r\nSec-WebSocket-Version: 13\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Protocol: binary\r\n\r\n";
    ws_handshake h = ws_read_handshake((const unsigned char *)browser.data(), browser.size());
    ASSERT_EQ(h.result, WS_HANDSHAKE_OK) << h.why;
    // Nothing follows the empty line here, so the whole input counts as used.
    EXPECT_EQ(h.used, browser.size());
    EXPECT_EQ(h.reply.compare(0, 34, "HTTP/1.1 101 Switching Protocols\r\n"), 0);
    // The line ends on both sides make sure that it is a complete header line and not part of
    // another.
    EXPECT_NE(h.reply.find("\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), std::string::npos);
    EXPECT_NE(h.reply.find("\r\nSec-WebSocket-Protocol: binary\r\n"), std::string::npos);

    // Cut anywhere before its end, it waits for more.
    for (size_t n = 0; n < browser.size(); n += 7)
        EXPECT_EQ(ws_read_handshake((const unsigned char *)browser.data(), n).result, WS_HANDSHAKE_MORE) << n;

    // Ends after a header line and not after the empty one, so each case that uses it adds its own
    // final line end.
    const std::string base = "GET /x HTTP/1.1\r\nHost: h\r\n";
    const std::string key = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    // The expected statuses fall into groups: 426 for a request that does not ask for the upgrade
    // or asks for another version, 400 for a malformed or unfit one, and 431 for headers that
    // outgrow the limit. In that last case the missing end must no longer lead to
    // WS_HANDSHAKE_MORE, or a client could make the server hold ever more.
    struct {
        const char *what;
        std::string request;
        ws_handshake_result result;
        const char *status;  // the answer's first line begins so
    } cases[] = {
        {"header names in any case, tokens in lists", base + "connection: keep-alive, Upgrade\r\nUPGRADE: WebSocket\r\n"
                                                      "sec-websocket-version: 13\r\n" + key + "\r\n",
         WS_HANDSHAKE_OK, "HTTP/1.1 101"},
        {"no protocol asked: none answered", base + "Connection: Upgrade\r\nUpgrade: websocket\r\n"
                                              "Sec-WebSocket-Version: 13\r\n" + key + "\r\n",
         WS_HANDSHAKE_OK, "HTTP/1.1 101"},
        {"a plain page request", base + "\r\n", WS_HANDSHAKE_BAD, "HTTP/1.1 426"},
        {"a POST", "POST / HTTP/1.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n" + key +
                       "\r\n",
         WS_HANDSHAKE_BAD, "HTTP/1.1 400"},
        {"HTTP/1.0", "GET / HTTP/1.0\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n\r\n", WS_HANDSHAKE_BAD,
         "HTTP/1.1 400"},
        {"another version", base + "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 8\r\n" + key + "\r\n",
         WS_HANDSHAKE_BAD, "HTTP/1.1 426"},
        {"no key", base + "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n\r\n",
         WS_HANDSHAKE_BAD, "HTTP/1.1 400"},
        {"a key of 15 bytes", base + "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ=\r\n\r\n",
         WS_HANDSHAKE_BAD, "HTTP/1.1 400"},
        {"a key with a byte out of base64", base + "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                                                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25j*Q==\r\n\r\n",
         WS_HANDSHAKE_BAD, "HTTP/1.1 400"},
        {"a header line without a colon", base + "Connection Upgrade\r\n\r\n", WS_HANDSHAKE_BAD, "HTTP/1.1 400"},
        {"a control byte", base + "Upgrade: web\x01socket\r\n\r\n", WS_HANDSHAKE_BAD, "HTTP/1.1 400"},
        {"a lone line feed in a value", base + "Connection: Upgrade\r\nUpgrade: websocket\r\n"
                                          "Sec-WebSocket-Version: 1\n3\r\n" + key + "\r\n",
         WS_HANDSHAKE_BAD, "HTTP/1.1 400"},
        {"longer than allowed with no end", "GET / HTTP/1.1\r\nX: " + std::string(WS_HANDSHAKE_MAX, 'a'),
         WS_HANDSHAKE_BAD, "HTTP/1.1 431"},
    };
    for (const auto &c : cases) {
        h = ws_read_handshake((const unsigned char *)c.request.data(), c.request.size());
        EXPECT_EQ(h.result, c.result) << c.what << ": " << h.why;
        // Compares only as much as the case gives, so the wording after the status code is free to
        // change.
        EXPECT_EQ(h.reply.compare(0, strlen(c.status), c.status), 0) << c.what << ": " << h.reply;
        if (c.result == WS_HANDSHAKE_BAD) {
            EXPECT_FALSE(h.why.empty()) << c.what;
        }
    }
}

TEST(WsProto, ReaderTakesMessagesAndRefusesBrokenStreams)
{
    const bytes datagram = of("\x80\x00 an ENet datagram");
    // Exactly at the limits, so these must pass; the cases that go one over are built in the
    // table.
    const bytes big(WS_MESSAGE_MAX, 0x5a), control_max(WS_CONTROL_MAX, 'p');
    const bytes close_1000 = {0x03, 0xe8};
    // kinds and sizes run in parallel, one entry for each message that comes out. Messages come in
    // the order they are completed: the ping sent between fragments precedes the binary message,
    // whose 6 bytes are abc, de and f. The two streams with a 64-bit length stop right after it,
    // with no key or payload, so the reader must refuse them from the length alone. In the row
    // with reserved bits, 0xc2 is a final binary frame with one such bit set.
    struct {
        const char *what;
        bytes stream;
        std::vector<ws_kind> kinds;  // the messages that come out
        std::vector<size_t> sizes;
        int close_code;  // 0: the stream is fine
    } cases[] = {
        {"a binary message", client_frame(2, datagram), {WS_BINARY}, {datagram.size()}, 0},
        {"an empty one", client_frame(2, {}), {WS_BINARY}, {0}, 0},
        {"the largest, with a 16-bit length", client_frame(2, big), {WS_BINARY}, {big.size()}, 0},
        {"three fragments with a ping between",
         cat({client_frame(2, of("abc"), false), client_frame(9, of("hi")), client_frame(0, of("de"), false),
              client_frame(0, of("f"))}),
         {WS_PING, WS_BINARY}, {2, 6}, 0},
        {"ping, pong, close", cat({client_frame(9, control_max), client_frame(10, {}), client_frame(8, close_1000)}),
         {WS_PING, WS_PONG, WS_CLOSE}, {WS_CONTROL_MAX, 0, 2}, 0},
        {"an unmasked frame", client_frame(2, datagram, true, false), {}, {}, WS_CLOSE_PROTOCOL},
        {"a message one byte too long", client_frame(2, bytes(WS_MESSAGE_MAX + 1, 1)), {}, {}, WS_CLOSE_TOO_BIG},
        {"fragments too long together",
         cat({client_frame(2, bytes(WS_MESSAGE_MAX - 10, 1), false), client_frame(0, bytes(11, 1))}), {}, {},
         WS_CLOSE_TOO_BIG},
        {"a 64-bit length of 2^40", cat({{0x82, 0xff, 0, 0, 1, 0, 0, 0, 0, 0}}), {}, {}, WS_CLOSE_TOO_BIG},
        {"a 64-bit length with the top bit", cat({{0x82, 0xff, 0x80, 0, 0, 0, 0, 0, 0, 1}}), {}, {}, WS_CLOSE_PROTOCOL},
        {"a text message", client_frame(1, of("hello")), {}, {}, WS_CLOSE_UNSUPPORTED},
        {"reserved bits", cat({{0xc2, 0x80, 1, 2, 3, 4}}), {}, {}, WS_CLOSE_PROTOCOL},
        {"an unknown opcode", client_frame(5, {}), {}, {}, WS_CLOSE_PROTOCOL},
        {"a ping of 126 bytes", client_frame(9, bytes(126, 'p')), {}, {}, WS_CLOSE_PROTOCOL},
        {"a fragmented ping", client_frame(9, of("x"), false), {}, {}, WS_CLOSE_PROTOCOL},
        {"a continuation with nothing begun", client_frame(0, of("x")), {}, {}, WS_CLOSE_PROTOCOL},
        {"a new message inside a fragmented one", cat({client_frame(2, of("a"), false), client_frame(2, of("b"))}),
         {}, {}, WS_CLOSE_PROTOCOL},
        {"a close of one byte", client_frame(8, {0x03}), {}, {}, WS_CLOSE_PROTOCOL},
        {"a good message, then an unmasked one", cat({client_frame(2, of("ok")), client_frame(2, of("no"), true, false)}),
         {WS_BINARY}, {2}, WS_CLOSE_PROTOCOL},
    };
    for (const auto &c : cases) {
        // Whole, and a byte at a time: the same messages.
        for (int bytewise = 0; bytewise < 2; bytewise++) {
            // A new reader for each pass, because one that has refused a stream stays broken.
            ws_reader r;
            std::vector<ws_message> got;
            bool ok = true;
            // Feeding stops at the first refusal; messages completed before it stay in got, as the
            // case with a good message first expects.
            if (bytewise)
                for (size_t i = 0; i < c.stream.size() && ok; i++)
                    ok = r.feed(&c.stream[i], 1, &got);
            else
                ok = r.feed(c.stream.data(), c.stream.size(), &got);
            const std::string what = std::string(c.what) + (bytewise ? " (a byte at a time)" : "");
            EXPECT_EQ(ok, c.close_code == 0) << what << ": " << r.why();
            EXPECT_EQ(r.close_code(), c.close_code) << what << ": " << r.why();
            // Asserted, not just expected, as the loop below uses the same index for both lists.
            ASSERT_EQ(got.size(), c.kinds.size()) << what;
            for (size_t i = 0; i < got.size(); i++) {
                EXPECT_EQ(got[i].kind, c.kinds[i]) << what << " #" << i;
                EXPECT_EQ(got[i].bytes.size(), c.sizes[i]) << what << " #" << i;
            }
            if (c.close_code != 0) {
                EXPECT_FALSE(r.why().empty()) << what;
                // A refused stream is not kept in memory either.
                EXPECT_EQ(r.held(), 0u) << what;
                // The frame is valid and 10 bytes long: 2 of header, 4 of key and 4 of payload. It
                // is refused only for what came before it.
                EXPECT_FALSE(r.feed(client_frame(2, of("late")).data(), 10, &got)) << what << ": stays broken";
            }
        }
    }
    // The payload comes out unmasked, fragments in order.
    ws_reader r;
    std::vector<ws_message> got;
    // The w is the fourth byte of the message but the first of its frame, so it is masked with
    // key[0]. A reader that carried its place in the key over from net would get work wrong.
    const bytes s = cat({client_frame(2, of("net"), false), client_frame(0, of("work"))});
    ASSERT_TRUE(r.feed(s.data(), s.size(), &got));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::string(got[0].bytes.begin(), got[0].bytes.end()), "network");
}

// Checks that finished frames are released as they are read, so that what is held depends on the
// frame in progress and not on how much is fed at once.
TEST(WsProto, ReaderHoldsNoMoreThanAFrameWhateverIsFed)
{
    // Many whole frames fed at once, then a frame cut in its middle.
    bytes stream;
    for (int i = 0; i < 64; i++) {
        // Sizes run from 1000 to 1063, so a lost or swapped message shows in its length. With 8
        // bytes of header and key each, the 64 frames come to 66528 bytes.
        bytes f = client_frame(2, bytes(1000 + i, (unsigned char)i));
        stream.insert(stream.end(), f.begin(), f.end());
    }
    bytes last = client_frame(2, bytes(WS_MESSAGE_MAX, 7));
    // All but the last byte, so the reader has to keep this frame and report nothing for it yet.
    stream.insert(stream.end(), last.begin(), last.end() - 1);
    ws_reader r;
    std::vector<ws_message> got;
    ASSERT_TRUE(r.feed(stream.data(), stream.size(), &got));
    ASSERT_EQ(got.size(), 64u);
    for (int i = 0; i < 64; i++)
        EXPECT_EQ(got[i].bytes.size(), (size_t)(1000 + i));
    // 14 is the longest header a client frame can have: 2 bytes, 8 of extended length and 4 of
    // key.
    EXPECT_LE(r.held(), (size_t)(14 + WS_MESSAGE_MAX));
    // The missing byte completes the message, and nothing may be left behind.
    ASSERT_TRUE(r.feed(&last.back(), 1, &got));
    EXPECT_EQ(got.size(), 65u);
    EXPECT_EQ(r.held(), 0u);
}

TEST(WsProto, ServerFramesAndThePortMessage)
{
    // Lengths on both sides of each change of form. The header is 2 bytes, with 2 or 8 more for
    // the longer lengths and no key.
    struct {
        size_t n;
        size_t header;
    } cases[] = {{0, 2}, {125, 2}, {126, 4}, {65535, 4}, {65536, 10}};
    for (const auto &c : cases) {
        const bytes payload(c.n, 0x42);
        const bytes f = ws_frame(WS_BINARY, payload.data(), payload.size());
        ASSERT_EQ(f.size(), c.header + c.n) << c.n;
        EXPECT_EQ(f[0], 0x82) << c.n;
        EXPECT_EQ(f[1] & 0x80, 0) << c.n << ": never masked";
    }
    // A control frame's payload is limited, so the reason of 300 bytes is cut; the limit includes
    // the two bytes of the code.
    const bytes close = ws_close_frame(WS_CLOSE_TOO_BIG, std::string(300, 'r'));
    ASSERT_EQ(close.size(), 2u + WS_CONTROL_MAX);
    EXPECT_EQ(close[0], 0x88);
    // The code is sent high byte first; the shift binds more tightly than the bitwise or.
    EXPECT_EQ(close[2] << 8 | close[3], WS_CLOSE_TOO_BIG);

    // The whole message must match: one byte fewer or one changed in the prefix makes it ordinary
    // data.
    EXPECT_TRUE(ws_is_port_message({255, 255, 255, 255, 'p', 'o', 'r', 't', 0x1e, 0x65}));
    EXPECT_FALSE(ws_is_port_message({255, 255, 255, 255, 'p', 'o', 'r', 't', 0x1e}));
    EXPECT_FALSE(ws_is_port_message({255, 255, 255, 254, 'p', 'o', 'r', 't', 0x1e, 0x65}));
}
