// The WebSocket protocol as korvadel-server speaks it to browsers, without
// sockets: the opening handshake (an HTTP Upgrade request and its answer),
// a reader of the client's frames and a writer of the server's. A browser
// cannot send UDP, so the page's game sends each of its datagrams as one
// binary message; the server hands them on as datagrams (ws_bridge.h).
// Everything read here comes from outside: every length is bounded, and a
// broken stream ends with a close code and a one-line reason.
#ifndef KORVADEL_WS_PROTO_H
#define KORVADEL_WS_PROTO_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#define WS_HANDSHAKE_MAX 4096  // bytes of the client's opening request
#define WS_MESSAGE_MAX 4096    // bytes of one message (a datagram is at most 2048 of the game's plus ENet's)
#define WS_CONTROL_MAX 125     // bytes of a ping, pong or close

// Close codes.
#define WS_CLOSE_NORMAL 1000
#define WS_CLOSE_PROTOCOL 1002
#define WS_CLOSE_UNSUPPORTED 1003
#define WS_CLOSE_POLICY 1008
#define WS_CLOSE_TOO_BIG 1009

// SHA-1 of bytes (20 bytes) and base64 of bytes.
void ws_sha1(const unsigned char *data, size_t n, unsigned char out[20]);
std::string ws_base64(const unsigned char *data, size_t n);
// Sec-WebSocket-Accept for a client's Sec-WebSocket-Key.
std::string ws_accept_of(const std::string &key);

enum ws_handshake_result { WS_HANDSHAKE_MORE, WS_HANDSHAKE_OK, WS_HANDSHAKE_BAD };

struct ws_handshake {
    ws_handshake_result result = WS_HANDSHAKE_MORE;
    std::string reply;  // OK: the 101 answer; BAD: a 400 (or 426) answer
    size_t used = 0;    // OK: bytes of the request (frames may follow in the same read)
    std::string why;    // BAD: one line
};

// Reads the opening request from what has arrived so far (n bytes).
ws_handshake ws_read_handshake(const unsigned char *data, size_t n);

enum ws_kind { WS_BINARY, WS_PING, WS_PONG, WS_CLOSE };

struct ws_message {
    ws_kind kind;
    std::vector<unsigned char> bytes;  // CLOSE: the code (2 bytes) and reason, if any
};

// The client's frames, fed as they arrive: complete messages come out
// (fragments put together). A broken stream stops the reader for good.
class ws_reader {
public:
    // Takes n bytes; the messages they complete go to out. False once broken.
    bool feed(const unsigned char *data, size_t n, std::vector<ws_message> *out);
    bool broken() const { return code_ != 0; }
    int close_code() const { return code_; }
    const std::string &why() const { return why_; }
    // Bytes held for frames not yet complete (bounded).
    size_t held() const { return buffer_.size() + message_.size(); }

private:
    bool fail(int code, const std::string &why);
    // One frame from the front of the buffer: 1 taken, 0 incomplete, -1 broken.
    int take(std::vector<ws_message> *out);

    std::vector<unsigned char> buffer_;   // bytes of frames not yet complete
    std::vector<unsigned char> message_;  // a fragmented binary message so far
    bool in_message_ = false;
    int code_ = 0;
    std::string why_;
};

// A server frame (never masked, always whole) of one message.
std::vector<unsigned char> ws_frame(ws_kind kind, const unsigned char *data, size_t n);
// A close frame with its code and a short reason.
std::vector<unsigned char> ws_close_frame(int code, const std::string &reason);

// The message emscripten's datagram socket may send first: "port" and its
// own port number, which is not a datagram of the game.
bool ws_is_port_message(const std::vector<unsigned char> &m);

#endif
