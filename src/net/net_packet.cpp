// The bytes of the network messages; see net_packet.h. Numbers are little
// endian; a text is one length byte and its characters.
#include "net/net_packet.h"

#include <cstring>

#include "engine/byte_io.h"
#include "engine/tape.h"

namespace {

// Turns a net_msg into the bytes of one packet and back. net_encode and net_decode walk the same
// fields in the same order for each message type, so a field added or moved in one must be changed
// in the other. Neither stops at the first bad field: the writer sets bad and the reader sets why,
// and the result is judged at the end. Nothing half written or half read reaches the caller, as a
// failed encode gives an empty vector and a failed decode leaves the output untouched.
struct writer : byte_writer {
    bool bad = false;
    void text(const std::string &s, size_t max)
    {
        // A bad text writes no bytes at all, which would shift the fields after it, but net_encode
        // then throws the whole packet away.
        if (!net_text_ok(s, max)) {
            bad = true;
            return;
        }
        byte_writer::text(s);
    }
};

struct reader : byte_reader {
    reader(const unsigned char *bytes, size_t size) : byte_reader{bytes, size} {}
    std::string text(size_t max)
    {
        std::string s = byte_reader::text(max, "text too long");
        // The length is checked by the base reader; this adds the same character rule the writer
        // keeps.
        if (!failed() && !net_text_ok(s, max))
            fail("unprintable text");
        return s;
    }
    // A number that must lie in [lo, hi]; one outside fails the packet
    // and reads as lo, so nothing after it ever indexes with it.
    unsigned ranged(unsigned v, unsigned lo, unsigned hi, const char *w)
    {
        if (v < lo || v > hi) {
            fail(w);
            return lo;
        }
        return v;
    }
};

// An empty name is written as its zero length byte alone and marks an unused place, so no other
// fields follow it. Round trip times are added only where with_rtt is set, as in the lobby.
void write_machine(writer &w, const net_machine_info &m, bool with_rtt)
{
    w.text(m.name, NET_NAME_MAX);
    if (m.name.empty())
        return;
    if (m.players < 1 || m.players > PLAYERS_MAX)
        w.bad = true;
    w.u8(m.players);
    // The count is already marked bad when out of range; the second bound keeps the loop inside
    // names even so.
    for (int i = 0; i < m.players && i < PLAYERS_MAX; i++)
        w.text(m.names[i], NET_NAME_MAX);
    if (with_rtt)
        w.u16(m.rtt_ms);
}

// Mirrors write_machine, and both must be given the same with_rtt. An empty name ends the entry at
// once, which is an error unless may_be_empty allows an unused place.
net_machine_info read_machine(reader &r, bool with_rtt, bool may_be_empty)
{
    net_machine_info m;
    m.name = r.text(NET_NAME_MAX);
    if (m.name.empty()) {
        if (!may_be_empty)
            r.fail("no machine name");
        return m;
    }
    m.players = (uint8_t)r.ranged(r.u8(), 1, PLAYERS_MAX, "local players out of range");
    // Stops at the first failure, since the bytes after it no longer mean anything.
    for (int i = 0; i < m.players && r.why == nullptr; i++) {
        m.names[i] = r.text(NET_NAME_MAX);
        if (m.names[i].empty())
            r.fail("empty player name");
    }
    if (with_rtt)
        m.rtt_ms = (uint16_t)r.u16();
    return m;
}

bool records_valid(const tick_input &t)
{
    return input_valid(t) != 0;
}

// A machine's world checksum after its records: a byte naming the
// checksum's version (0: none), then the tick and the sum.
void write_sum(writer &w, const net_msg &m)
{
    w.u8(m.has_sum ? NET_SUM_VERSION : 0);
    // Without a sum this part is one byte; with one it is thirteen: version, four of tick and
    // eight of sum.
    if (m.has_sum) {
        w.u32(m.sum_tick);
        w.u64(m.sum);
    }
}

void read_sum(reader &r, net_msg &m)
{
    const unsigned sum_version = r.u8();
    if (sum_version != 0 && sum_version != NET_SUM_VERSION)
        r.fail("unknown checksum version");
    // An unknown version also sets this, but the packet has failed by then and is not handed out.
    m.has_sum = sum_version != 0;
    if (m.has_sum) {
        m.sum_tick = r.u32();
        m.sum = r.u64();
    }
}

}  // namespace

// Accepts printable ASCII only, codes 32 to 126, up to max characters. A line break (10) fails; an
// empty text passes, so callers that need one filled check that themselves.
int net_text_ok(const std::string &s, size_t max)
{
    if (s.size() > max)
        return 0;
    for (unsigned char c : s)
        if (c < 32 || c > 126)
            return 0;
    return 1;
}

// Returns the packet, or an empty vector when a field breaks its limits, the type is unknown or
// the result is longer than NET_PACKET_MAX. Callers have to tell the empty result apart from a
// packet.
std::vector<unsigned char> net_encode(const net_msg &m)
{
    writer w;
    w.u8('K');
    w.u8('V');
    w.u8(NET_PROTOCOL);
    w.u8(m.type);
    w.u8(m.from);
    switch (m.type) {
    case NET_HELLO:
        w.text(m.version, NET_VERSION_MAX);
        if (m.hello.name.empty())
            w.bad = true;
        write_machine(w, m.hello, false);
        break;
    case NET_WELCOME:
        w.u8(m.machine);
        break;
    case NET_WATCH:
        w.text(m.version, NET_VERSION_MAX);
        w.text(m.hello.name, NET_NAME_MAX);
        if (m.hello.name.empty())
            w.bad = true;
        break;
    case NET_SEEN:
        w.u32(m.game);
        w.u32(m.ack);
        write_sum(w, m);
        break;
    case NET_REFUSE:
    case NET_END:
        w.u32(m.game);
        w.u8(m.reason);
        w.u8(m.who);
        w.u32(m.tick);
        w.text(m.text, NET_TEXT_MAX);
        break;
    case NET_LOBBY:
        // Every place is written, used or not, so no count is sent and an entry's position is its
        // machine number.
        for (const net_machine_info &mi : m.machines)
            write_machine(w, mi, true);
        w.text(m.mappack, NET_MAPPACK_MAX);
        w.u8(m.mode);
        w.u32(m.level);
        w.u32(m.levels);
        w.u8(m.starting);
        break;
    case NET_START: {
        const net_start &s = m.start;
        w.u32(s.game);
        w.text(s.mappack, NET_MAPPACK_MAX);
        w.u32(s.level);
        w.u32(s.levels);
        w.u64(s.level_hash);
        w.u64(s.pack_hash);
        w.u8(s.mode);
        w.u8(s.switches);
        w.u32(s.seed);
        w.u8(s.delay);
        w.u8(s.players);
        if (s.players < 1 || s.players > PLAYERS_MAX)
            w.bad = true;
        for (int i = 0; i < s.players && i < PLAYERS_MAX; i++) {
            w.u8(s.owner[i]);
            w.text(s.names[i], NET_NAME_MAX);
        }
        // These follow the seats, so the reader can match owners to names only once both are in.
        for (const std::string &name : s.machine_names)
            w.text(name, NET_NAME_MAX);
        w.u32(s.resume);
        w.u8(s.rollback);
        break;
    }
    case NET_ACCEPT:
        w.u32(m.game);
        break;
    case NET_BEAT:
        break;
    case NET_NOTICE:
        w.u32(m.game);
        w.text(m.text, NET_TEXT_MAX);
        break;
    case NET_INPUT:
    case NET_FRAME: {
        const bool frame = m.type == NET_FRAME;
        w.u32(m.game);
        w.u32(m.ack);
        w.u32(m.first);
        w.u8(m.count);
        w.u8(m.seats);
        // The loops below are bounded as well, so a bad count or seat number marks the packet
        // without reading past the arrays.
        if (m.count > NET_WINDOW_MAX || m.seats < 1 || m.seats > PLAYERS_MAX)
            w.bad = true;
        if (!frame)
            for (int i = 0; i < m.seats && i < PLAYERS_MAX; i++)
                w.u8(m.seat_of[i]);
        for (int k = 0; k < m.count && k < NET_WINDOW_MAX; k++) {
            const tick_input &t = m.ticks[k];
            // A frame carries seats 0 up to seats - 1 in order, while an input packet names its
            // own. With seat_of 1 and 3, the input's two records come from players[1] and
            // players[3]; a two-seat frame takes players[0] and players[1].
            for (int i = 0; i < m.seats && i < PLAYERS_MAX; i++)
                w.record(t.players[frame ? i : (m.seat_of[i] & 3)]);
            if (frame)
                w.u8(t.frozen);
            w.u8(m.commands[k]);
            if (frame)
                w.u8(m.command_by[k]);
        }
        if (frame) {
            w.u8(m.waiting_on);
        } else {
            write_sum(w, m);
        }
        break;
    }
    default:
        w.bad = true;
    }
    if (w.bad || w.out.size() > NET_PACKET_MAX)
        return {};
    return w.out;
}

// Returns 1 and fills out, or returns 0 with the reason in why and leaves out alone. The message
// is built in a local copy until all checks have passed.
int net_decode(const unsigned char *bytes, size_t n, net_msg *out, std::string *why)
{
    // Five bytes are the fixed head: two letters, protocol, type and sender.
    if (bytes == nullptr || n < 5) {
        *why = "too short";
        return 0;
    }
    if (n > NET_PACKET_MAX) {
        *why = "too long";
        return 0;
    }
    reader r(bytes, n);
    net_msg m;
    if (r.u8() != 'K' || r.u8() != 'V') {
        *why = "not a game packet";
        return 0;
    }
    // Checked before any further field, because another version may lay them out differently.
    if (r.u8() != NET_PROTOCOL) {
        *why = "another protocol version";
        return 0;
    }
    m.type = (uint8_t)r.u8();
    m.from = (uint8_t)r.ranged(r.u8(), 0, NET_PEERS_MAX - 1, "sender out of range");
    switch (m.type) {
    case NET_HELLO:
        m.version = r.text(NET_VERSION_MAX);
        m.hello = read_machine(r, false, false);
        break;
    case NET_WELCOME:
        // Number 0 is the host's place, so a welcome can only hand out 1 and up.
        m.machine = (uint8_t)r.ranged(r.u8(), 1, NET_PEERS_MAX - 1, "machine out of range");
        break;
    case NET_WATCH:
        m.version = r.text(NET_VERSION_MAX);
        m.hello.name = r.text(NET_NAME_MAX);
        m.hello.players = 0;
        if (r.why == nullptr && m.hello.name.empty())
            r.fail("no spectator name");
        break;
    case NET_SEEN: {
        m.game = r.u32();
        m.ack = r.u32();
        read_sum(r, m);
        break;
    }
    case NET_REFUSE:
    case NET_END:
        m.game = r.u32();
        m.reason = (uint8_t)r.ranged(r.u8(), 1, NET_REASON_LAST, "unknown reason");
        m.who = (uint8_t)r.u8();
        // NET_NOBODY is a valid answer outside the machine range, so it is let through first. The
        // value ranged returns is not needed, only its failure.
        if (m.who != NET_NOBODY)
            r.ranged(m.who, 0, NET_MACHINES_MAX - 1, "machine out of range");
        m.tick = r.u32();
        m.text = r.text(NET_TEXT_MAX);
        break;
    case NET_LOBBY: {
        int players = 0;
        for (net_machine_info &mi : m.machines) {
            mi = read_machine(r, true, true);
            // Summed over all machines, because each may be within PLAYERS_MAX alone while
            // together they have more players than seats.
            players += mi.name.empty() ? 0 : mi.players;
        }
        if (m.machines[0].name.empty())
            r.fail("no host in the lobby");
        if (players > PLAYERS_MAX)
            r.fail("too many players");
        m.mappack = r.text(NET_MAPPACK_MAX);
        m.mode = (uint8_t)r.ranged(r.u8(), 0, 4, "mode out of range");
        m.level = r.u32();
        m.levels = r.u32();
        m.starting = (uint8_t)r.ranged(r.u8(), 0, 1, "bad start flag");
        break;
    }
    case NET_START: {
        net_start &s = m.start;
        s.game = r.u32();
        s.mappack = r.text(NET_MAPPACK_MAX);
        if (s.mappack.empty())
            r.fail("no mappack");
        s.level = r.u32();
        s.levels = r.u32();
        // Levels count from 1: with levels at 4, level 4 passes while 0 and 5 fail. With levels at
        // 0 nothing passes.
        if (s.level < 1 || s.level > s.levels)
            r.fail("level out of range");
        s.level_hash = r.u64();
        s.pack_hash = r.u64();
        s.mode = (uint8_t)r.ranged(r.u8(), 0, 4, "mode out of range");
        s.switches = (uint8_t)r.ranged(r.u8(), 0, TAPE_CHEATS | TAPE_GODMODE | TAPE_COMPUTER_SEATS, "unknown switches");
        s.seed = r.u32();
        s.delay = (uint8_t)r.ranged(r.u8(), 1, NET_DELAY_MAX, "delay out of range");
        s.players = (uint8_t)r.ranged(r.u8(), 1, PLAYERS_MAX, "players out of range");
        for (int i = 0; i < s.players && r.why == nullptr; i++) {
            // The range matters beyond this line, as owner indexes machine_names below.
            s.owner[i] = (uint8_t)r.ranged(r.u8(), 0, NET_MACHINES_MAX - 1, "seat owner out of range");
            s.names[i] = r.text(NET_NAME_MAX);
            if (s.names[i].empty())
                r.fail("empty player name");
        }
        for (std::string &name : s.machine_names)
            name = r.text(NET_NAME_MAX);
        for (int i = 0; i < s.players && r.why == nullptr; i++)
            if (s.machine_names[s.owner[i]].empty())
                r.fail("a seat of no machine");
        s.resume = r.u32();
        // Keeps the upper half of the tick range free, so adding the delay to resume in on_start
        // cannot overflow.
        if (s.resume > UINT32_MAX / 2)
            r.fail("resume tick out of range");
        s.rollback = (uint8_t)r.ranged(r.u8(), 0, 1, "network mode out of range");
        break;
    }
    case NET_ACCEPT:
        m.game = r.u32();
        break;
    case NET_BEAT:
        break;
    case NET_NOTICE:
        m.game = r.u32();
        m.text = r.text(NET_TEXT_MAX);
        break;
    case NET_INPUT:
    case NET_FRAME: {
        const bool frame = m.type == NET_FRAME;
        m.game = r.u32();
        m.ack = r.u32();
        m.first = r.u32();
        m.count = (uint8_t)r.ranged(r.u8(), 0, NET_WINDOW_MAX, "too many ticks");
        m.seats = (uint8_t)r.ranged(r.u8(), 1, PLAYERS_MAX, "seats out of range");
        // Leaves room for a full window, so first plus any index below count does not wrap round
        // to tick 0.
        if (m.first > UINT32_MAX - NET_WINDOW_MAX)
            r.fail("tick out of range");
        unsigned used = 0;
        if (!frame)
            for (int i = 0; i < m.seats && r.why == nullptr; i++) {
                m.seat_of[i] = (uint8_t)r.ranged(r.u8(), 0, PLAYERS_MAX - 1, "seat out of range");
                // One bit per seat: seats 2 and 0 make used 4, then 5, and a second 2 finds its
                // bit already set. A repeat would let one record overwrite another.
                if (used & (1u << m.seat_of[i]))
                    r.fail("a seat twice");
                used |= 1u << m.seat_of[i];
            }
        for (int k = 0; k < m.count && r.why == nullptr; k++) {
            tick_input &t = m.ticks[k];
            // Starts blank, so seats the packet does not carry hold default records when the whole
            // tick is checked below.
            t = tick_input();
            for (int i = 0; i < m.seats; i++)
                t.players[frame ? i : m.seat_of[i]] = r.record();
            if (frame)
                t.frozen = (uint8_t)r.u8();
            m.commands[k] = (uint8_t)r.ranged(r.u8(), 0, NET_CMD_LAST, "unknown command");
            if (frame) {
                m.command_by[k] = (uint8_t)r.u8();
                // Who gave a command matters only when there is one; with NET_CMD_NONE the byte
                // may hold anything.
                if (m.commands[k] != NET_CMD_NONE)
                    r.ranged(m.command_by[k], 0, NET_MACHINES_MAX - 1, "machine out of range");
            }
            if (r.why == nullptr && !records_valid(t))
                r.fail("record out of range");
        }
        if (frame) {
            m.waiting_on = (uint8_t)r.u8();
            if (m.waiting_on != NET_NOBODY)
                r.ranged(m.waiting_on, 0, NET_MACHINES_MAX - 1, "machine out of range");
        } else {
            read_sum(r, m);
        }
        break;
    }
    default:
        r.fail("unknown message type");
    }
    // A packet must end exactly with its last field; extra bytes mean the two sides disagree on
    // its layout.
    if (r.why == nullptr && r.at != n)
        r.fail("bytes left over");
    if (r.why != nullptr) {
        *why = r.why;
        return 0;
    }
    *out = m;
    return 1;
}
