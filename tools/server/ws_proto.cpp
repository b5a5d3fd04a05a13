// The WebSocket handshake and frames; see ws_proto.h.
#include "ws_proto.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns the raw bytes of a browser's connection into a handshake answer and then into whole
// messages, and builds the frames sent back, doing no I/O itself. ws_read_handshake is given
// everything received so far, from the first byte, until its result is no longer
// WS_HANDSHAKE_MORE; its used count marks where frames begin. Bytes from there on go to
// ws_reader::feed, which buffers them while take cuts one frame at a time off the front. The first
// rule a client breaks goes through fail, whose nonzero code keeps the reader stopped. SHA-1 and
// base64 serve the accept value of the handshake.
uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Reads exactly 64 bytes at p. The state h carries over from block to block, so blocks must be
// given in order.
void sha1_block(uint32_t h[5], const unsigned char *p)
{
    uint32_t w[80];
    for (int i = 0; i < 16; i++)
        w[i] = (uint32_t)p[4 * i] << 24 | (uint32_t)p[4 * i + 1] << 16 | (uint32_t)p[4 * i + 2] << 8 | p[4 * i + 3];
    for (int i = 16; i < 80; i++)
        w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; i++) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return s;
}

std::string trim(const std::string &s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        a++;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        b--;
    return s.substr(a, b - a);
}

// Whether a comma-separated header value holds token (any case).
bool has_token(const std::string &value, const std::string &token)
{
    // The token must be given in lower case, as only the value is lowered. "keep-alive, Upgrade"
    // is tried as "keep-alive", then "upgrade"; after the last item, at passes the size and ends
    // the loop.
    size_t at = 0;
    while (at <= value.size()) {
        size_t comma = value.find(',', at);
        if (comma == std::string::npos)
            comma = value.size();
        if (lower(trim(value.substr(at, comma - at))) == token)
            return true;
        at = comma + 1;
    }
    return false;
}

bool base64_of_16(const std::string &key)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (key.size() != 24 || key[22] != '=' || key[23] != '=')
        return false;
    // strchr also finds the alphabet's terminating zero, so a zero byte in the key has to be ruled
    // out first.
    for (int i = 0; i < 22; i++)
        if (key[i] == '\0' || strchr(alphabet, key[i]) == nullptr)
            return false;
    // The last character carries 2 bits of the 16th byte and 4 unused ones.
    return (strchr(alphabet, key[21]) - alphabet) % 16 == 0;
}

// The reason goes to the caller in why and is not sent; the client sees just the status. Anything
// in extra must be whole header lines with their CR LF, since it is pasted in as it is.
ws_handshake bad(const std::string &why, const std::string &status = "400 Bad Request",
                 const std::string &extra = "")
{
    ws_handshake h;
    h.result = WS_HANDSHAKE_BAD;
    h.why = why;
    h.reply = "HTTP/1.1 " + status + "\r\n" + extra + "Content-Length: 0\r\nConnection: close\r\n\r\n";
    return h;
}

}  // namespace

void ws_sha1(const unsigned char *data, size_t n, unsigned char out[20])
{
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    size_t i = 0;
    for (; i + 64 <= n; i += 64)
        sha1_block(h, data + i);
    unsigned char last[128] = {};
    const size_t rest = n - i;
    memcpy(last, data + i, rest);
    last[rest] = 0x80;
    // The padding needs 9 bytes: the 0x80 and a length of 8. With 55 bytes left over it still fits
    // in one block (64); with 56 it takes a second.
    const size_t blocks = rest + 9 <= 64 ? 1 : 2;
    const uint64_t bits = (uint64_t)n * 8;
    // The length in bits goes in the last 8 bytes, big-endian, so it is written backwards from the
    // end.
    for (int b = 0; b < 8; b++)
        last[blocks * 64 - 1 - b] = (unsigned char)(bits >> (8 * b));
    for (size_t b = 0; b < blocks; b++)
        sha1_block(h, last + 64 * b);
    for (int k = 0; k < 5; k++)
        for (int b = 0; b < 4; b++)
            out[4 * k + b] = (unsigned char)(h[k] >> (24 - 8 * b));
}

std::string ws_base64(const unsigned char *data, size_t n)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    for (size_t i = 0; i < n; i += 3) {
        // Bytes past the end count as zero and their characters become '='. The 20 bytes of a
        // digest end in a group of two, giving 28 characters with one '='.
        const uint32_t v = (uint32_t)data[i] << 16 | (i + 1 < n ? (uint32_t)data[i + 1] << 8 : 0) |
                           (i + 2 < n ? data[i + 2] : 0);
        s += alphabet[(v >> 18) & 63];
        s += alphabet[(v >> 12) & 63];
        s += i + 1 < n ? alphabet[(v >> 6) & 63] : '=';
        s += i + 2 < n ? alphabet[v & 63] : '=';
    }
    return s;
}

std::string ws_accept_of(const std::string &key)
{
    // The key is hashed as the text the client sent, not decoded; the fixed suffix is set by the
    // WebSocket standard.
    const std::string s = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[20];
    ws_sha1((const unsigned char *)s.data(), s.size(), digest);
    return ws_base64(digest, sizeof digest);
}

ws_handshake ws_read_handshake(const unsigned char *data, size_t n)
{
    // The blank line must end within the first WS_HANDSHAKE_MAX bytes. Frames that arrived in the
    // same read may make n larger without harm.
    const size_t seen = std::min(n, (size_t)WS_HANDSHAKE_MAX);
    const std::string text((const char *)data, seen);
    const size_t end = text.find("\r\n\r\n");
    if (end == std::string::npos) {
        if (n >= WS_HANDSHAKE_MAX)
            return bad("the request is longer than " + std::to_string(WS_HANDSHAKE_MAX) + " bytes",
                       "431 Request Header Fields Too Large");
        return ws_handshake();
    }
    for (size_t i = 0; i < end; i++) {
        const unsigned char c = (unsigned char)text[i];
        if ((c < 32 && c != '\r' && c != '\n' && c != '\t') || c > 126)
            return bad("the request holds a byte that is not text");
        // Lines end in CR LF only: a lone one would reach the log's line.
        if ((c == '\r' && text[i + 1] != '\n') || (c == '\n' && (i == 0 || text[i - 1] != '\r')))
            return bad("a line break that is not CR LF");
    }
    std::string upgrade, connection, key, version, protocols;
    bool first = true;
    size_t at = 0;
    while (at < end) {
        // Always finds one: the blank line's first CR LF sits at end, so the last header's eol is
        // end and the loop stops after it.
        size_t eol = text.find("\r\n", at);
        const std::string line = text.substr(at, eol - at);
        at = eol + 2;
        if (first) {
            first = false;
            // Equal positions mean a single space, so a request line without a path is refused.
            // The path itself is not looked at.
            const size_t sp = line.find(' '), sp2 = line.rfind(' ');
            if (line.compare(0, 4, "GET ") != 0 || sp == sp2 || line.substr(sp2 + 1) != "HTTP/1.1")
                return bad("not a GET request of HTTP/1.1");
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            return bad("a header line without a name");
        const std::string name = lower(trim(line.substr(0, colon))), value = trim(line.substr(colon + 1));
        if (name == "upgrade")
            upgrade = value;
        else if (name == "connection")
            connection = value;
        else if (name == "sec-websocket-key")
            key = value;
        else if (name == "sec-websocket-version")
            version = value;
        else if (name == "sec-websocket-protocol")
            protocols = protocols.empty() ? value : protocols + "," + value;
    }
    // Reached when the bytes begin with the blank line itself, so that end is 0 and no line was
    // read.
    if (first)
        return bad("an empty request");
    if (!has_token(upgrade, "websocket") || !has_token(connection, "upgrade"))
        return bad("not a WebSocket upgrade", "426 Upgrade Required", "Upgrade: websocket\r\n");
    if (version != "13")
        return bad("WebSocket version " + (version.empty() ? std::string("none") : version.substr(0, 16)) +
                       " is not 13",
                   "426 Upgrade Required", "Sec-WebSocket-Version: 13\r\n");
    if (!base64_of_16(key))
        return bad("the Sec-WebSocket-Key is not 16 bytes in base64");
    ws_handshake h;
    h.result = WS_HANDSHAKE_OK;
    h.used = end + 4;
    // The subprotocol is named only if the client offered it, because a browser drops a connection
    // that answers with one it did not ask for.
    h.reply = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
              ws_accept_of(key) + "\r\n" + (has_token(protocols, "binary") ? "Sec-WebSocket-Protocol: binary\r\n" : "") +
              "\r\n";
    return h;
}

// Always returns false, so that feed can return it directly. It empties the buffer, so take must
// not touch its pointers afterwards.
bool ws_reader::fail(int code, const std::string &why)
{
    code_ = code;
    why_ = why;
    buffer_.clear();
    buffer_.shrink_to_fit();
    message_.clear();
    message_.shrink_to_fit();
    return false;
}

// The header is checked as soon as it is there, before the payload arrives. Nothing is changed
// until the whole frame is present, so after a 0 the same frame is simply read again with more
// bytes.
int ws_reader::take(std::vector<ws_message> *out)
{
    const unsigned char *p = buffer_.data();
    const size_t have = buffer_.size();
    if (have < 2)
        return 0;
    const bool fin = (p[0] & 0x80) != 0;
    const int opcode = p[0] & 0x0F;
    if ((p[0] & 0x70) != 0)
        return fail(WS_CLOSE_PROTOCOL, "a frame with reserved bits set"), -1;
    if ((p[1] & 0x80) == 0)
        return fail(WS_CLOSE_PROTOCOL, "an unmasked frame from the client"), -1;
    const bool control = opcode >= 8;
    if (opcode == 1)
        return fail(WS_CLOSE_UNSUPPORTED, "a text message (only binary ones are taken)"), -1;
    if (opcode != 0 && opcode != 2 && opcode != 8 && opcode != 9 && opcode != 10)
        return fail(WS_CLOSE_PROTOCOL, "a frame of unknown opcode " + std::to_string(opcode)), -1;
    size_t header = 2;
    uint64_t len = p[1] & 0x7F;
    if (len == 126) {
        if (have < 4)
            return 0;
        len = (uint64_t)p[2] << 8 | p[3];
        header = 4;
    } else if (len == 127) {
        if (have < 10)
            return 0;
        len = 0;
        for (int i = 0; i < 8; i++)
            len = len << 8 | p[2 + i];
        header = 10;
        if (len >> 63)
            return fail(WS_CLOSE_PROTOCOL, "a frame length with its top bit set"), -1;
    }
    if (control && (!fin || len > WS_CONTROL_MAX))
        return fail(WS_CLOSE_PROTOCOL, "a control frame fragmented or longer than 125 bytes"), -1;
    if (opcode == 0 && !in_message_)
        return fail(WS_CLOSE_PROTOCOL, "a continuation frame with no message begun"), -1;
    if (opcode == 2 && in_message_)
        return fail(WS_CLOSE_PROTOCOL, "a new message inside a fragmented one"), -1;
    // message_ never exceeds the limit, so the subtraction cannot wrap. With 3000 bytes gathered,
    // a fragment of 1096 passes and one of 1097 fails. This also bounds the sum and the allocation
    // below.
    if (!control && len > (uint64_t)(WS_MESSAGE_MAX - message_.size()))
        return fail(WS_CLOSE_TOO_BIG, "a message longer than " + std::to_string(WS_MESSAGE_MAX) + " bytes"), -1;
    // A close body is either empty or starts with a two-byte code.
    if (opcode == 8 && len == 1)
        return fail(WS_CLOSE_PROTOCOL, "a close frame of one byte"), -1;
    // The 4 mask bytes follow the length, making the header 6, 8 or 14 bytes.
    header += 4;
    if (have < header + len)
        return 0;
    const unsigned char *mask = p + header - 4, *payload = p + header;
    std::vector<unsigned char> bytes((size_t)len);
    for (size_t i = 0; i < (size_t)len; i++)
        bytes[i] = payload[i] ^ mask[i & 3];
    // Control frames may come between the fragments of a message, so they leave message_ and
    // in_message_ alone.
    if (control) {
        out->push_back({opcode == 8 ? WS_CLOSE : opcode == 9 ? WS_PING : WS_PONG, std::move(bytes)});
    } else {
        message_.insert(message_.end(), bytes.begin(), bytes.end());
        in_message_ = !fin;
        if (fin) {
            out->push_back({WS_BINARY, std::move(message_)});
            // A moved-from vector has no promised contents; the next message must start from an
            // empty one.
            message_.clear();
        }
    }
    // Must come last: it invalidates p, mask and payload.
    buffer_.erase(buffer_.begin(), buffer_.begin() + (long)(header + len));
    return 1;
}

bool ws_reader::feed(const unsigned char *data, size_t n, std::vector<ws_message> *out)
{
    // Never more held than one whole frame of the largest size: what comes
    // beyond it waits in the caller's bytes until frames are taken.
    const size_t cap = 14 + WS_MESSAGE_MAX;
    while (!broken()) {
        // cap is 4110, so 5000 bytes fed to an empty buffer go in as 4110 and, once frames are
        // taken, the rest as room allows.
        const size_t room = cap - std::min(cap, buffer_.size());
        const size_t part = std::min(room, n);
        buffer_.insert(buffer_.end(), data, data + part);
        data += part;
        n -= part;
        int got;
        while ((got = take(out)) == 1) {
        }
        if (got < 0)
            return false;
        // True also when part of a frame remains held for the next call.
        if (n == 0)
            return true;
        if (part == 0)  // a full buffer always holds a whole frame: never here
            return fail(WS_CLOSE_PROTOCOL, "a frame that does not end");
    }
    return false;
}

// The lengths use the shortest form: 300 bytes are written as 126, 1, 44. The mask bit stays clear
// because the length byte is at most 127.
std::vector<unsigned char> ws_frame(ws_kind kind, const unsigned char *data, size_t n)
{
    std::vector<unsigned char> f;
    const int opcode = kind == WS_BINARY ? 2 : kind == WS_PING ? 9 : kind == WS_PONG ? 10 : 8;
    f.push_back((unsigned char)(0x80 | opcode));
    if (n < 126) {
        f.push_back((unsigned char)n);
    } else if (n <= 0xFFFF) {
        f.push_back(126);
        f.push_back((unsigned char)(n >> 8));
        f.push_back((unsigned char)n);
    } else {
        f.push_back(127);
        for (int i = 7; i >= 0; i--)
            f.push_back((unsigned char)((uint64_t)n >> (8 * i)));
    }
    f.insert(f.end(), data, data + n);
    return f;
}

std::vector<unsigned char> ws_close_frame(int code, const std::string &reason)
{
    // The code goes first, big-endian: 1002 becomes 3, 234. That leaves 123 bytes for the reason,
    // which is cut there.
    std::vector<unsigned char> body = {(unsigned char)(code >> 8), (unsigned char)code};
    body.insert(body.end(), reason.begin(), reason.begin() + (long)std::min<size_t>(reason.size(), WS_CONTROL_MAX - 2));
    return ws_frame(WS_CLOSE, body.data(), body.size());
}

bool ws_is_port_message(const std::vector<unsigned char> &m)
{
    static const unsigned char head[8] = {255, 255, 255, 255, 'p', 'o', 'r', 't'};
    // The size is tested first, so memcmp cannot read past a short message. The last two bytes,
    // the port, may be anything.
    return m.size() == 10 && memcmp(m.data(), head, 8) == 0;
}
