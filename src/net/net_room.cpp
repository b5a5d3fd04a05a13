// The bytes of the room messages; see net_room.h.
#include "net/net_room.h"

#include <cstring>

namespace {

// Turns room messages into bytes and back, holding the fields to their bounds in both directions.
// room_encode writes a five-byte header and then the body its type calls for, or returns no bytes
// when a field is out of bounds. room_decode checks the header, reads the body by type and insists
// that it ends exactly where the packet does.
bool slot_ok(unsigned slot, bool host_too)
{
    return slot < NET_PEERS_MAX && (host_too || slot > 0);
}

bool text_ok(const std::string &s)
{
    return net_text_ok(s, ROOM_TEXT_MAX) != 0;
}

}  // namespace

int room_code_ok(const std::string &code)
{
    if (code.size() != ROOM_CODE_LEN)
        return 0;
    // strchr also finds the zero that ends the letter list, so a zero byte in the code has to be
    // turned down separately.
    for (char c : code)
        if (c == '\0' || strchr(ROOM_CODE_LETTERS, c) == nullptr)
            return 0;
    return 1;
}

std::string room_code_clean(const std::string &typed)
{
    // "ab-c 2" comes out as "ABC2". Length and letters are not checked here, so the result still
    // has to pass room_code_ok.
    std::string out;
    for (char c : typed) {
        if (c == ' ' || c == '-')
            continue;
        out += c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
    }
    return out;
}

int room_is_room_packet(const unsigned char *bytes, size_t n)
{
    return bytes != nullptr && n >= ROOM_HEADER && bytes[0] == 'K' && bytes[1] == 'S';
}

std::vector<unsigned char> room_encode(const room_msg &m)
{
    std::vector<unsigned char> out = {'K', 'S', ROOM_PROTOCOL, m.type, m.slot};
    auto text = [&](const std::string &s) {
        out.push_back((unsigned char)s.size());
        out.insert(out.end(), s.begin(), s.end());
    };
    switch (m.type) {
    case ROOM_OPEN:
    case ROOM_CLOSED:
        if (m.slot != 0)
            return {};
        break;
    case ROOM_CODE:
    case ROOM_JOIN:
    case ROOM_WATCH:
        if (m.slot != 0 || !room_code_ok(m.code))
            return {};
        text(m.code);
        break;
    case ROOM_JOINED:
    case ROOM_PEER_UP:
    case ROOM_PEER_DOWN:
    case ROOM_KICK:
        if (!slot_ok(m.slot, false))
            return {};
        break;
    case ROOM_RTT:
        if (!slot_ok(m.slot, false))
            return {};
        // Low byte first: 300 ms is 0x012c and goes out as 2c 01.
        out.push_back((unsigned char)(m.rtt_ms & 0xff));
        out.push_back((unsigned char)(m.rtt_ms >> 8));
        break;
    case ROOM_RELAY:
        // Slot 0 is allowed here, as it stands for the host. The packet gets no length of its own:
        // it runs to the end of the message.
        if (!slot_ok(m.slot, true) || m.packet.empty() || m.packet.size() > NET_PACKET_MAX)
            return {};
        out.insert(out.end(), m.packet.begin(), m.packet.end());
        break;
    case ROOM_REFUSE:
        if (m.slot != 0 || !text_ok(m.text))
            return {};
        text(m.text);
        break;
    default:
        return {};
    }
    return out;
}

int room_decode(const unsigned char *bytes, size_t n, room_msg *out, std::string *why)
{
    if (!room_is_room_packet(bytes, n)) {
        *why = "not a room packet";
        return 0;
    }
    if (n > ROOM_PACKET_MAX) {
        *why = "too long";
        return 0;
    }
    if (bytes[2] != ROOM_PROTOCOL) {
        *why = "another room protocol";
        return 0;
    }
    // Filled here and moved to the caller only after the last check, so a failed decode leaves
    // *out as it was.
    room_msg m;
    m.type = bytes[3];
    m.slot = bytes[4];
    size_t at = ROOM_HEADER;
    auto text = [&](std::string *s, size_t max) {
        // The length byte is read only once it is known to exist, which also keeps n - at - 1 from
        // wrapping. With n = 10 and at = 5, a length of 4 fits and 5 does not.
        if (at >= n || bytes[at] > max || n - at - 1 < bytes[at])
            return false;
        s->assign((const char *)bytes + at + 1, bytes[at]);
        at += 1 + bytes[at];
        return true;
    };
    bool ok = true;
    switch (m.type) {
    case ROOM_OPEN:
    case ROOM_CLOSED:
        ok = m.slot == 0;
        break;
    case ROOM_CODE:
    case ROOM_JOIN:
    case ROOM_WATCH:
        ok = m.slot == 0 && text(&m.code, ROOM_CODE_LEN) && room_code_ok(m.code);
        break;
    case ROOM_JOINED:
    case ROOM_PEER_UP:
    case ROOM_PEER_DOWN:
    case ROOM_KICK:
        ok = slot_ok(m.slot, false);
        break;
    case ROOM_RTT:
        ok = slot_ok(m.slot, false) && n - at >= 2;
        if (ok) {
            m.rtt_ms = (uint16_t)(bytes[at] | bytes[at + 1] << 8);
            at += 2;
        }
        break;
    case ROOM_RELAY:
        ok = slot_ok(m.slot, true) && n > at && n - at <= NET_PACKET_MAX;
        if (ok) {
            m.packet.assign(bytes + at, bytes + n);
            at = n;
        }
        break;
    case ROOM_REFUSE:
        ok = m.slot == 0 && text(&m.text, ROOM_TEXT_MAX) && text_ok(m.text);
        break;
    default:
        *why = "unknown message type";
        return 0;
    }
    if (!ok) {
        *why = "bad field";
        return 0;
    }
    // An OPEN of six bytes fails here: at is still 5.
    if (at != n) {
        *why = "bytes left over";
        return 0;
    }
    *out = std::move(m);
    return 1;
}
