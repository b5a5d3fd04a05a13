// Fuzz target of the lobby server: the room message reader and the server
// that gets the messages. The input is a run of packets, each a length byte
// and its bytes, from four connections (one hosts a room, two have joined
// it, one is a stranger), the length byte's low bits choosing which: every
// packet either decodes to a message that encodes to the same bytes, or is
// refused; the server never sends a malformed message, never sends anyone
// else's packet to a stranger, and keeps the room while its host stays.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "net/net_server.h"

namespace {

std::vector<unsigned char> bytes_of(uint8_t type, const std::string &code = "")
{
    room_msg m;
    m.type = type;
    m.code = code;
    return room_encode(m);
}

FUZZ_NO_COVERAGE void check_round_trip(const uint8_t *data, size_t size)
{
    room_msg m;
    std::string why;
    if (!room_decode(data, size, &m, &why))
        return;
    std::vector<unsigned char> again = room_encode(m);
    FUZZ_CHECK(again.size() == size);
    FUZZ_CHECK(memcmp(again.data(), data, size) == 0);
}

FUZZ_NO_COVERAGE void check_outbox(net_server &s, bool stranger_may_hear)
{
    for (const server_out &o : s.take_outbox()) {
        FUZZ_CHECK(o.id >= 1 && o.id <= 4);
        if (o.bytes.empty())
            continue;
        room_msg m;
        std::string why;
        FUZZ_CHECK(room_decode(o.bytes.data(), o.bytes.size(), &m, &why));
        if (o.id == 4 && !stranger_may_hear)
            FUZZ_CHECK(m.type == ROOM_REFUSE || m.type == ROOM_CODE || m.type == ROOM_JOINED);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    net_server s(server_limits{2, 3}, 5);
    uint32_t now = 1;
    s.connected(1, "127.0.0.1", now);
    const std::vector<unsigned char> open = bytes_of(ROOM_OPEN);
    s.receive(1, open.data(), open.size(), true, now);
    const std::string code = s.code_of(1);
    FUZZ_CHECK(room_code_ok(code));
    for (int j = 2; j <= 3; j++) {
        s.connected(j, "127.0.0." + std::to_string(j), now);
        const std::vector<unsigned char> join = bytes_of(ROOM_JOIN, code);
        s.receive(j, join.data(), join.size(), true, now);
    }
    s.connected(4, "127.0.0.4", now);
    s.take_outbox();
    bool stranger_in = false;
    size_t at = 0;
    while (at < size) {
        size_t n = data[at++];
        if (n > size - at)
            n = size - at;
        check_round_trip(data + at, n);
        const int from = 1 + (int)(n % 4);
        if (from == 4 && n >= 4 && data[at + 3] == ROOM_OPEN)
            stranger_in = true;  // the stranger may host a room of its own
        s.receive(from, data + at, n, (n & 4) != 0, now);
        at += n;
        now += 11;
        s.pump(now);
        check_outbox(s, stranger_in);
        FUZZ_CHECK(s.rooms() >= 1 && s.rooms() <= 2);
        FUZZ_CHECK(s.code_of(1) == code);
    }
    s.take_log();
    return 0;
}
