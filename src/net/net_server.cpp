// The lobby server's rooms; see net_server.h.
#include "net/net_server.h"

#include <algorithm>
#include <cstring>

// Keeps the lobby's rooms and turns incoming events into queued messages and log lines, which the
// caller collects with take_outbox and take_log. receive decodes a packet and picks a handler by
// its type and by whether the sender is in a room. conns_ and rooms_ mirror each other: a
// connection with slot s in a room is the id at ids[s] of that room, and slot -1 means no room, so
// a change to one side needs the matching change to the other. tries_ stands apart and limits
// wrong codes by address.
net_server::net_server(server_limits limits, uint64_t seed) : limits_(limits), state_(seed * 0x9e3779b97f4a7c15ull + 7)
{
    limits_.rooms = std::max(limits_.rooms, 1);
    // on_join uses this as the end of its slot search, so the upper bound keeps joiners out of the
    // spectators' slots; at least 2 leaves a place beside the host.
    limits_.machines = std::clamp(limits_.machines, 2, NET_MACHINES_MAX);
}

void net_server::send(int id, const room_msg &m, bool reliable, bool disconnect_after)
{
    std::vector<unsigned char> bytes = room_encode(m);
    // A message room_encode turned down is dropped, but a disconnect asked for along with it still
    // goes out.
    if (!bytes.empty() || disconnect_after)
        outbox_.push_back({id, std::move(bytes), reliable, disconnect_after});
}

std::vector<server_out> net_server::take_outbox()
{
    std::vector<server_out> out;
    out.swap(outbox_);
    return out;
}

std::vector<std::string> net_server::take_log()
{
    std::vector<std::string> out;
    out.swap(log_);
    return out;
}

std::string net_server::code_of(int id) const
{
    auto it = conns_.find(id);
    // Slot 0 is the host's, so a joiner or spectator gets an empty string even while in a room.
    return it != conns_.end() && it->second.slot == 0 ? it->second.room : std::string();
}

void net_server::refuse(int id, const std::string &why)
{
    room_msg m;
    m.type = ROOM_REFUSE;
    // The machine gets at most ROOM_TEXT_MAX characters, as room_encode bounds the text; the log
    // line keeps the whole reason.
    m.text = why.substr(0, ROOM_TEXT_MAX);
    send(id, m, true, true);
    counts_.refused++;
    auto it = conns_.find(id);
    log_.push_back("refused " + (it != conns_.end() ? it->second.address : std::string("?")) + ": " + why);
}

void net_server::cut(int id)
{
    // leave looks the connection up in conns_, so it has to run before the erase.
    leave(id);
    conns_.erase(id);
    outbox_.push_back({id, {}, false, true});
    counts_.cut++;
}

std::string net_server::new_code()
{
    const size_t letters = strlen(ROOM_CODE_LETTERS);
    for (;;) {
        std::string code;
        for (int i = 0; i < ROOM_CODE_LEN; i++) {
            state_ ^= state_ << 13;
            state_ ^= state_ >> 7;
            state_ ^= state_ << 17;
            // The list has 32 letters, so the remainder favours none of them. Four letters give
            // 32^4 = 1048576 codes, and one already in use is drawn again.
            code += ROOM_CODE_LETTERS[(state_ >> 20) % letters];
        }
        if (rooms_.find(code) == rooms_.end())
            return code;
    }
}

void net_server::connected(int id, const std::string &address, uint32_t now)
{
    // Counted before the new connection is added: with 16 from this address the 17th is cut, and
    // with 4 still waiting the next is cut too.
    int from = 0, waiting = 0;
    for (const auto &c : conns_)
        if (c.second.address == address) {
            from++;
            waiting += c.second.slot < 0 ? 1 : 0;
        }
    conns_[id] = conn();
    conns_[id].address = address;
    conns_[id].since = now;
    if (from >= SERVER_PER_ADDRESS || waiting >= SERVER_WAITING_PER_ADDRESS) {
        log_.push_back("cut " + address + ": too many connections from one address");
        cut(id);
    }
}

// A machine leaves its room: a host takes its room with it.
void net_server::leave(int id)
{
    auto it = conns_.find(id);
    // Makes a second call harmless: once out of its room, a connection has slot -1 and nobody is
    // told again.
    if (it == conns_.end() || it->second.slot < 0)
        return;
    conn &c = it->second;
    auto r = rooms_.find(c.room);
    const int slot = c.slot;
    // Copied because c.room is cleared below, while the log lines still need the code.
    const std::string code = c.room;
    c.slot = -1;
    c.room.clear();
    if (r == rooms_.end())
        return;
    r->second.ids[slot] = -1;
    if (slot == 0) {
        for (int s = 1; s < NET_PEERS_MAX; s++) {
            const int j = r->second.ids[s];
            if (j < 0)
                continue;
            room_msg m;
            m.type = ROOM_CLOSED;
            send(j, m, true, true);
            // Joiners are taken out of the room along with it, so their own later loss finds no
            // slot and sends nothing.
            conns_[j].slot = -1;
            conns_[j].room.clear();
        }
        rooms_.erase(r);
        log_.push_back("room " + code + " closed");
    } else {
        const int host = r->second.ids[0];
        room_msg m;
        m.type = ROOM_PEER_DOWN;
        m.slot = (uint8_t)slot;
        if (host >= 0)
            send(host, m, true);
        log_.push_back("room " + code + ": " + (slot >= NET_MACHINES_MAX ? "spectator " : "slot ") +
                       std::to_string(slot) + " left");
    }
}

void net_server::lost(int id, uint32_t now)
{
    (void)now;
    leave(id);
    conns_.erase(id);
}

bool net_server::may_try(const std::string &address, uint32_t now)
{
    auto it = tries_.find(address);
    if (it == tries_.end())
        return true;
    // The time runs from the first wrong code and is not renewed by later ones. With since at
    // 1000, a full count still blocks at 61000 and is forgotten at 61001. The unsigned difference
    // stays right when the clock wraps.
    if (now - it->second.since > SERVER_TRIES_MS) {
        tries_.erase(it);
        return true;
    }
    return it->second.wrong < SERVER_TRIES_MAX;
}

void net_server::wrong_try(const std::string &address, uint32_t now)
{
    // Only an address not yet in the table makes it grow, so a known one never pushes another out.
    if (tries_.size() >= SERVER_ADDRESSES_KEPT && tries_.find(address) == tries_.end()) {
        // Forget the oldest first: the table stays small under a flood.
        auto oldest = tries_.begin();
        // Compares ages, not times, so the order holds across a clock wrap: at now = 10, a since
        // of 0xfffffff6 is 20 ms old and a since of 5 only 5 ms.
        for (auto it = tries_.begin(); it != tries_.end(); ++it)
            if (now - it->second.since > now - oldest->second.since)
                oldest = it;
        tries_.erase(oldest);
    }
    tries &t = tries_[address];
    if (t.wrong == 0)
        t.since = now;
    t.wrong++;
}

void net_server::on_open(int id, conn &c, uint32_t now)
{
    if ((int)rooms_.size() >= limits_.rooms) {
        refuse(id, "THE SERVER HAS NO ROOM LEFT, TRY AGAIN LATER");
        return;
    }
    const std::string code = new_code();
    // Creates the room with its slots at -1, that is, free.
    room &r = rooms_[code];
    r.ids[0] = id;
    r.opened = now;
    c.room = code;
    c.slot = 0;
    room_msg m;
    m.type = ROOM_CODE;
    m.code = code;
    send(id, m, true);
    log_.push_back("room " + code + " opened by " + c.address);
}

void net_server::on_join(int id, conn &c, const std::string &code, bool watch, uint32_t now)
{
    // Asked before the lookup, so a blocked address is not told whether a code exists. The fifth
    // wrong code still gets the "NO ROOM" answer; the sixth try stops here.
    if (!may_try(c.address, now)) {
        refuse(id, "TOO MANY WRONG CODES, WAIT A MINUTE");
        return;
    }
    auto r = rooms_.find(code);
    if (r == rooms_.end()) {
        wrong_try(c.address, now);
        refuse(id, "NO ROOM " + code + " ON THE SERVER");
        return;
    }
    int slot = -1;
    // Joiners and spectators search separate ranges, lowest free slot first, so a full table of
    // players does not keep spectators out. With machines at 2, slot 1 is the only one for a
    // joiner.
    const int first = watch ? NET_MACHINES_MAX : 1, end = watch ? NET_PEERS_MAX : limits_.machines;
    for (int s = first; s < end && slot < 0; s++)
        if (r->second.ids[s] < 0)
            slot = s;
    if (slot < 0) {
        refuse(id, watch ? "ROOM " + code + " HAS " + std::to_string(NET_WATCHERS_MAX) + " SPECTATORS ALREADY"
                         : "ROOM " + code + " IS FULL");
        return;
    }
    r->second.ids[slot] = id;
    c.room = code;
    c.slot = slot;
    room_msg m;
    m.type = ROOM_JOINED;
    m.slot = (uint8_t)slot;
    send(id, m, true);
    // The same message, slot included, now goes to the host. It is queued after JOINED, so the
    // joiner's answer comes before anything the host relays to it.
    m.type = ROOM_PEER_UP;
    send(r->second.ids[0], m, true);
    log_.push_back("room " + code + ": " + c.address + (watch ? " watches as spectator " : " joined as slot ") +
                   std::to_string(slot));
}

void net_server::on_relay(int id, conn &c, const room_msg &m, bool reliable)
{
    auto r = rooms_.find(c.room);
    if (r == rooms_.end()) {
        counts_.unexpected++;
        return;
    }
    room_msg out;
    out.type = ROOM_RELAY;
    out.packet = m.packet;
    int to;
    if (c.slot == 0) {
        // The host names the receiver by slot; slot 0 would be itself and counts as unexpected
        // below. Everyone else reaches the host only, whatever slot they wrote.
        to = m.slot > 0 ? r->second.ids[m.slot] : -1;
        out.slot = 0;
    } else {
        to = r->second.ids[0];
        out.slot = (uint8_t)c.slot;  // the host learns who sent it from the server, not from the packet
    }
    if (to < 0 || to == id) {
        counts_.unexpected++;
        return;
    }
    counts_.relayed++;
    send(to, out, reliable);
}

void net_server::on_kick(int id, conn &c, int slot)
{
    auto r = rooms_.find(c.room);
    // room_decode has already held a kick's slot to 1 .. NET_PEERS_MAX - 1, so it is a valid index
    // here. A sender in no room has an empty code and finds none.
    if (c.slot != 0 || r == rooms_.end() || r->second.ids[slot] < 0) {
        counts_.unexpected++;
        return;
    }
    (void)id;
    const int j = r->second.ids[slot];
    r->second.ids[slot] = -1;
    conns_[j].slot = -1;
    conns_[j].room.clear();
    // No bytes, just the disconnect, queued behind whatever was already relayed to this joiner.
    outbox_.push_back({j, {}, true, true});
    log_.push_back("room " + c.room + ": slot " + std::to_string(slot) + " sent away by the host");
}

void net_server::receive(int id, const unsigned char *bytes, size_t n, bool reliable, uint32_t now)
{
    auto it = conns_.find(id);
    if (it == conns_.end()) {
        counts_.unexpected++;
        return;
    }
    conn &c = it->second;
    room_msg m;
    std::string why;
    // A malformed packet is counted and dropped; the connection stays up.
    if (!room_decode(bytes, n, &m, &why)) {
        counts_.malformed++;
        return;
    }
    switch (m.type) {
    case ROOM_OPEN:
        if (c.slot >= 0) {
            counts_.unexpected++;
            return;
        }
        on_open(id, c, now);
        return;
    case ROOM_JOIN:
    case ROOM_WATCH:
        if (c.slot >= 0) {
            counts_.unexpected++;
            return;
        }
        on_join(id, c, m.code, m.type == ROOM_WATCH, now);
        return;
    case ROOM_RELAY:
        if (c.slot < 0) {
            counts_.unexpected++;
            return;
        }
        on_relay(id, c, m, reliable);
        return;
    case ROOM_KICK:
        on_kick(id, c, m.slot);
        return;
    // Well-formed messages that only the server sends, such as JOINED or RTT, end up here.
    default:
        counts_.unexpected++;
    }
}

void net_server::pump(uint32_t now)
{
    // Collected first, because cut erases from conns_ and would upset the loop over it.
    std::vector<int> silent;
    for (const auto &c : conns_)
        if (c.second.slot < 0 && now - c.second.since > SERVER_HANDSHAKE_MS)
            silent.push_back(c.first);
    for (int id : silent) {
        log_.push_back("cut " + conns_[id].address + ": said nothing");
        cut(id);
    }
}

void net_server::report_rtts(const std::function<int(int id)> &rtt_of)
{
    for (const auto &r : rooms_)
        for (int s = 1; s < NET_MACHINES_MAX; s++) {
            if (r.second.ids[s] < 0 || r.second.ids[0] < 0)
                continue;
            room_msg m;
            m.type = ROOM_RTT;
            m.slot = (uint8_t)s;
            // Held to what the message's 16 bits can carry: 70000 goes out as 65535 instead of
            // wrapping to 4464.
            m.rtt_ms = (uint16_t)std::clamp(rtt_of(r.second.ids[s]), 0, 65535);
            send(r.second.ids[0], m, false);
        }
}
