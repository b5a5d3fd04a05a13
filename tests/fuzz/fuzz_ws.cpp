// Fuzz target of the server's WebSocket door: the opening request and the
// frame reader behind it. The first byte chooses the size of the pieces the
// stream arrives in; the rest is the stream. The request is either waited
// on, taken with a 101 answer, or refused with an answer; the frames after
// it come out as messages within their bounds, the same whether the stream
// comes whole or in pieces, and nothing more than a frame's worth is held.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "ws_proto.h"

namespace {

struct outcome {
    std::vector<ws_message> messages;
    int code = 0;
};

FUZZ_NO_COVERAGE void check_message(const ws_message &m)
{
    if (m.kind == WS_BINARY)
        FUZZ_CHECK(m.bytes.size() <= WS_MESSAGE_MAX);
    else
        FUZZ_CHECK(m.bytes.size() <= WS_CONTROL_MAX);
}

outcome read_frames(const uint8_t *data, size_t size, size_t piece)
{
    outcome o;
    ws_reader r;
    for (size_t at = 0; at < size; at += piece) {
        const size_t n = size - at < piece ? size - at : piece;
        const bool ok = r.feed(data + at, n, &o.messages);
        FUZZ_CHECK(r.held() <= 14 + 2 * (size_t)WS_MESSAGE_MAX);
        FUZZ_CHECK(ok == !r.broken());
        if (!ok)
            break;
    }
    o.code = r.close_code();
    if (r.broken()) {
        FUZZ_CHECK(o.code == WS_CLOSE_PROTOCOL || o.code == WS_CLOSE_UNSUPPORTED || o.code == WS_CLOSE_TOO_BIG);
        FUZZ_CHECK(!r.why().empty());
        FUZZ_CHECK(r.held() == 0);
    }
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t piece = 1 + data[0] % 64;
    data++;
    size--;
    const ws_handshake h = ws_read_handshake(data, size);
    size_t from = 0;
    if (h.result == WS_HANDSHAKE_MORE) {
        FUZZ_CHECK(h.reply.empty());
        FUZZ_CHECK(size < WS_HANDSHAKE_MAX);
    } else if (h.result == WS_HANDSHAKE_BAD) {
        FUZZ_CHECK(h.reply.compare(0, 9, "HTTP/1.1 ") == 0 && h.reply.compare(9, 3, "101") != 0);
        FUZZ_CHECK(!h.why.empty() && h.why.find('\n') == std::string::npos);
    } else {
        FUZZ_CHECK(h.reply.compare(0, 12, "HTTP/1.1 101") == 0);
        FUZZ_CHECK(h.reply.find("Sec-WebSocket-Accept: ") != std::string::npos);
        FUZZ_CHECK(h.used >= 4 && h.used <= size && h.used <= WS_HANDSHAKE_MAX);
        from = h.used;
    }
    // Frames: after a request that was taken, or the whole input as if it
    // had been (a reader must stand any bytes).
    const uint8_t *frames = data + from;
    const size_t n = size - from;
    const outcome whole = read_frames(frames, n, n == 0 ? 1 : n);
    const outcome pieces = read_frames(frames, n, piece);
    FUZZ_CHECK(whole.code == pieces.code);
    FUZZ_CHECK(whole.messages.size() == pieces.messages.size());
    for (size_t i = 0; i < whole.messages.size() && i < pieces.messages.size(); i++) {
        check_message(whole.messages[i]);
        FUZZ_CHECK(whole.messages[i].kind == pieces.messages[i].kind);
        FUZZ_CHECK(whole.messages[i].bytes == pieces.messages[i].bytes);
    }
    return 0;
}
