// The ENet side of a network game; see net_session.h.
#include "net/net_session.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <enet/enet.h>
#include <mutex>
#include <thread>
#include <vector>

#include "net/net_levels.h"
#include "net/net_room.h"

namespace {

// Connections the host's socket holds at once: many more than the machines
// of a game, so connections that open and never say who they are cannot
// keep a real joiner out.
const size_t slots_max = 256;
// A connection that has not said HELLO this long after it began is cut.
const uint32_t handshake_ms = 2000;
// Connections from one address that may be opening or waiting for their
// HELLO at once.
const int per_address_max = 4;

std::mutex lock;
net_node node;
ENetHost *host = nullptr;
ENetPeer *peers[NET_PEERS_MAX] = {};  // by machine number; spectators from NET_MACHINES_MAX on
std::thread *worker = nullptr;
std::atomic<bool> stopping{false};
bool hosting = false;
net_traffic traffic;
bool enet_ready = false;
// The host: connections up at the network's level that have not said HELLO
// yet, and since when each slot of the socket has been opening.
struct pending_peer {
    ENetPeer *peer;
    uint32_t since;
};
std::vector<pending_peer> pending;
// Through a lobby server: its connection, the room's code, the slots of
// the room that are up (the host's view) and when the dialling began.
bool via_server = false;
ENetPeer *server_peer = nullptr;
std::string room_code, room_wanted, server_name;
bool slot_up[NET_PEERS_MAX];
bool watching = false;  // this machine only watches
uint32_t dial_began = 0;
uint32_t opening_since[slots_max];
bool opening[slots_max];
const auto clock_zero = std::chrono::steady_clock::now();

// The network library reaches IPv4 only: an IPv6 address is refused with
// the reason, not looked up and then said to be no address at all.
bool ipv4_only(const std::string &address, std::string *why)
{
    if (address.find(':') == std::string::npos && address.find('[') == std::string::npos)
        return true;
    *why = "IPV6 IS NOT PLAYED YET (" + address.substr(0, 40) + "): TYPE AN IPV4 ADDRESS OR A NAME";
    return false;
}

bool init_enet(std::string *why)
{
    if (!enet_ready) {
        if (enet_initialize() != 0) {
            *why = "the network library did not start";
            return false;
        }
        enet_ready = true;
        // Registered once, after the statics above are built, so at exit the worker is joined
        // before they are destroyed.
        atexit(net_session_close);
    }
    return true;
}

int slot_of(ENetPeer *p)
{
    for (int i = 0; i < NET_PEERS_MAX; i++)
        if (peers[i] == p)
            return i;
    return -1;
}

void send_to_server(const room_msg &m, bool reliable)
{
    std::vector<unsigned char> bytes = room_encode(m);
    if (bytes.empty() || server_peer == nullptr)
        return;
    ENetPacket *packet =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet != nullptr && enet_peer_send(server_peer, reliable ? 0 : 1, packet) != 0)
        enet_packet_destroy(packet);
}

// What the machine has queued, through the server: each packet in a relay
// message, a connection's end as a kick (the host) or the goodbye.
void flush_via_server()
{
    for (net_out &o : node.take_outbox()) {
        const int slot = hosting ? o.peer : 0;
        if (slot < 0 || slot >= NET_PEERS_MAX || (hosting && !slot_up[slot]))
            continue;
        if (!o.bytes.empty()) {
            room_msg m;
            m.type = ROOM_RELAY;
            m.slot = (uint8_t)slot;
            m.packet = o.bytes;
            send_to_server(m, o.reliable);
        }
        if (o.disconnect_after) {
            if (hosting) {
                room_msg k;
                k.type = ROOM_KICK;
                k.slot = (uint8_t)slot;
                send_to_server(k, true);
                slot_up[slot] = false;
            } else if (server_peer != nullptr) {
                enet_peer_disconnect_later(server_peer, 0);
            }
        }
    }
    enet_host_flush(host);
}

// Sends what the machine has queued (the lock is held).
void flush_outbox()
{
    if (via_server) {
        flush_via_server();
        return;
    }
    for (net_out &o : node.take_outbox()) {
        if (o.peer < 0 || o.peer >= NET_PEERS_MAX || peers[o.peer] == nullptr)
            continue;
        ENetPeer *p = peers[o.peer];
        if (!o.bytes.empty()) {
            ENetPacket *packet = enet_packet_create(o.bytes.data(), o.bytes.size(),
                                                    o.reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
            if (packet != nullptr && enet_peer_send(p, o.reliable ? 0 : 1, packet) != 0)
                enet_packet_destroy(packet);
        }
        if (o.disconnect_after) {
            if (o.bytes.empty())
                enet_peer_disconnect(p, 0);
            else
                enet_peer_disconnect_later(p, 0);
            // The machine is done with the connection: its place is free at
            // once. A dead one's goodbye can take the network seconds, and a
            // machine that dropped and came back meanwhile is to get its own
            // place again, not be seated elsewhere and refused.
            if (hosting)
                peers[o.peer] = nullptr;
        }
    }
    enet_host_flush(host);
}

// A connection nobody has room for: told so and sent away.
void refuse_extra(ENetPeer *p, bool watcher)
{
    net_msg m;
    m.type = NET_REFUSE;
    m.reason = NET_REASON_FULL;
    m.text = watcher ? "THE GAME HAS " + std::to_string(NET_WATCHERS_MAX) + " SPECTATORS ALREADY" : "NO SEATS LEFT";
    std::vector<unsigned char> bytes = net_encode(m);
    ENetPacket *packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(p, 0, packet) != 0)
        enet_packet_destroy(packet);
    enet_peer_disconnect_later(p, 0);
}

// Lost packets are the game's to handle: the network library never holds
// back or drops our own unreliable packets because round trips look long
// (datagrams sent again from an address can make them look so).
void no_throttle(ENetPeer *p)
{
    enet_peer_throttle_configure(p, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
}

bool is_hello(const ENetPacket *packet, uint8_t type)
{
    return packet->dataLength >= 5 && packet->data[0] == 'K' && packet->data[1] == 'V' && packet->data[3] == type;
}

int from_address(enet_uint32 address)
{
    int n = 0;
    for (const pending_peer &q : pending)
        n += q.peer->address.host == address ? 1 : 0;
    for (size_t i = 0; i < host->peerCount && i < slots_max; i++)
        n += opening[i] && host->peers[i].address.host == address ? 1 : 0;
    return n;
}

void forget_pending(ENetPeer *p)
{
    for (size_t i = 0; i < pending.size(); i++)
        if (pending[i].peer == p) {
            pending.erase(pending.begin() + (long)i);
            return;
        }
}

// The host's watch over connections that do not come to a HELLO: those
// still opening and those open but silent are cut after the handshake
// time, and one address never holds more than a few of them.
void guard_slots(uint32_t now)
{
    for (size_t i = 0; i < host->peerCount && i < slots_max; i++) {
        ENetPeer *p = &host->peers[i];
        const bool now_opening = p->state >= ENET_PEER_STATE_CONNECTING && p->state < ENET_PEER_STATE_CONNECTED;
        if (!now_opening) {
            opening[i] = false;
            continue;
        }
        if (!opening[i]) {
            opening[i] = true;
            opening_since[i] = now;
            if (from_address(p->address.host) > per_address_max) {
                opening[i] = false;
                enet_peer_reset(p);
                continue;
            }
        }
        if (now - opening_since[i] > handshake_ms) {
            opening[i] = false;
            enet_peer_reset(p);
        }
    }
    for (size_t i = 0; i < pending.size();) {
        if (now - pending[i].since > handshake_ms) {
            enet_peer_disconnect_now(pending[i].peer, 0);
            pending.erase(pending.begin() + (long)i);
        } else {
            i++;
        }
    }
}

// A HELLO (or a spectator's WATCH) on a connection that had none: the
// connection gets a machine's (a spectator's) place, or is told there is none.
int seat_machine(ENetPeer *p, bool watcher, uint32_t now)
{
    forget_pending(p);
    int slot = -1;
    const int first = watcher ? NET_MACHINES_MAX : 1, end = watcher ? NET_PEERS_MAX : NET_MACHINES_MAX;
    for (int i = first; i < end && slot < 0; i++)
        if (peers[i] == nullptr)
            slot = i;
    if (slot < 0) {
        refuse_extra(p, watcher);
        return -1;
    }
    peers[slot] = p;
    enet_peer_timeout(p, 0, NET_SILENCE_MS - 1000, NET_SILENCE_MS);
    node.peer_connected(slot, now);
    return slot;
}

// A message of the lobby server.
void from_server(const unsigned char *bytes, size_t n, uint32_t now)
{
    room_msg m;
    std::string why;
    if (!room_decode(bytes, n, &m, &why))
        return;
    switch (m.type) {
    case ROOM_CODE:
        if (hosting)
            room_code = m.code;
        return;
    case ROOM_JOINED:
        if (!hosting)
            node.peer_connected(0, now);
        return;
    case ROOM_PEER_UP:
        if (hosting && !slot_up[m.slot]) {
            slot_up[m.slot] = true;
            node.peer_connected(m.slot, now);
        }
        return;
    case ROOM_PEER_DOWN:
        if (hosting && slot_up[m.slot]) {
            slot_up[m.slot] = false;
            node.peer_lost(m.slot, now);
        }
        return;
    case ROOM_RELAY:
        if (hosting && m.slot > 0 && slot_up[m.slot])
            node.receive(m.slot, m.packet.data(), m.packet.size(), now);
        else if (!hosting && m.slot == 0)
            node.receive(0, m.packet.data(), m.packet.size(), now);
        return;
    case ROOM_RTT:
        // The host's round trip to the joiner: through the server, both legs.
        if (hosting && slot_up[m.slot] && server_peer != nullptr)
            node.set_rtt(m.slot, (int)m.rtt_ms + (int)server_peer->roundTripTime);
        return;
    case ROOM_REFUSE:
        node.closed_by("REFUSED: " + m.text);
        return;
    case ROOM_CLOSED:
        node.closed_by("HOST LEFT");
        return;
    default:
        return;
    }
}

void handle_via_server(const ENetEvent &ev, uint32_t now)
{
    if (ev.peer != server_peer) {
        if (ev.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(ev.packet);
        return;
    }
    switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT: {
        no_throttle(ev.peer);
        enet_peer_timeout(ev.peer, 0, NET_SILENCE_MS - 1000, NET_SILENCE_MS);
        room_msg m;
        m.type = hosting ? ROOM_OPEN : (watching ? ROOM_WATCH : ROOM_JOIN);
        m.code = room_wanted;
        send_to_server(m, true);
        return;
    }
    case ENET_EVENT_TYPE_RECEIVE:
        traffic.packets_in++;
        from_server(ev.packet->data, ev.packet->dataLength, now);
        enet_packet_destroy(ev.packet);
        return;
    case ENET_EVENT_TYPE_DISCONNECT:
        server_peer = nullptr;
        if (hosting) {
            for (int s = 1; s < NET_PEERS_MAX; s++)
                if (slot_up[s]) {
                    slot_up[s] = false;
                    node.peer_lost(s, now);
                }
        }
        node.closed_by(room_code.empty() && hosting ? "NO ANSWER FROM " + server_name : "THE SERVER WENT AWAY");
        return;
    default:
        return;
    }
}

void handle(const ENetEvent &ev, uint32_t now)
{
    if (via_server) {
        handle_via_server(ev, now);
        return;
    }
    switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT: {
        no_throttle(ev.peer);
        if (hosting) {
            if (from_address(ev.peer->address.host) >= per_address_max) {
                enet_peer_disconnect_now(ev.peer, 0);
                return;
            }
            pending.push_back({ev.peer, now});
            return;
        }
        if (ev.peer != peers[0]) {
            enet_peer_disconnect_now(ev.peer, 0);
            return;
        }
        enet_peer_timeout(ev.peer, 0, NET_SILENCE_MS - 1000, NET_SILENCE_MS);
        node.peer_connected(0, now);
        return;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
        int slot = slot_of(ev.peer);
        traffic.packets_in++;
        if (slot < 0 && hosting && (is_hello(ev.packet, NET_HELLO) || is_hello(ev.packet, NET_WATCH)))
            slot = seat_machine(ev.peer, is_hello(ev.packet, NET_WATCH), now);
        if (slot >= 0)
            node.receive(slot, ev.packet->data, ev.packet->dataLength, now);
        enet_packet_destroy(ev.packet);
        return;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
        forget_pending(ev.peer);
        int slot = slot_of(ev.peer);
        if (slot >= 0) {
            peers[slot] = nullptr;
            node.peer_lost(slot, now);
        } else if (!hosting && ev.peer == peers[0]) {
            // The connection never opened.
            node.peer_lost(0, now);
        }
        return;
    }
    default:
        return;
    }
}

// One turn of the connection: packets in, the machine on, packets out.
void service(int wait_ms)
{
    ENetEvent ev;
    // Only this thread touches ENet; the lock guards the machine's state.
    int got = enet_host_service(host, &ev, (enet_uint32)wait_ms);
    std::lock_guard<std::mutex> g(lock);
    uint32_t now = net_now_ms();
    while (got > 0) {
        handle(ev, now);
        got = enet_host_check_events(host, &ev);
    }
    if (hosting && !via_server)
        guard_slots(now);
    if (via_server && hosting && room_code.empty() && now - dial_began > NET_DIAL_MS)
        node.closed_by("NO ANSWER FROM " + server_name);
    for (int i = 0; i < NET_MACHINES_MAX; i++)
        if (peers[i] != nullptr && hosting)
            node.set_rtt(i, (int)peers[i]->roundTripTime);
    node.pump(now);
    flush_outbox();
    traffic.bytes_out = host->totalSentData;
    traffic.bytes_in = host->totalReceivedData;
    traffic.packets_out = host->totalSentPackets;
}

void goodbye()
{
    // Whatever was said last goes out before the connections close.
    std::lock_guard<std::mutex> g(lock);
    flush_outbox();
    for (ENetPeer *&p : peers)
        if (p != nullptr) {
            enet_peer_disconnect_now(p, 0);
            p = nullptr;
        }
    for (const pending_peer &q : pending)
        enet_peer_disconnect_now(q.peer, 0);
    pending.clear();
    if (server_peer != nullptr) {
        enet_peer_disconnect_now(server_peer, 0);
        server_peer = nullptr;
    }
    enet_host_flush(host);
}

#ifndef __EMSCRIPTEN__
void run()
{
    while (!stopping.load())
        service(2);
    goodbye();
}
#endif

void begin()
{
    stopping = false;
    traffic = net_traffic();
#ifdef __EMSCRIPTEN__
    // A page has no threads: the game's own calls turn the connection
    // (net_session_with), and the game waits by handing the browser its turn.
    worker = nullptr;
#else
    worker = new std::thread(run);
#endif
}

}  // namespace

const char *net_game_version() { return "1.86"; }

uint32_t net_now_ms()
{
    // Wraps to 0 after about 49.7 days; unsigned differences between two times stay right across
    // the wrap.
    return (uint32_t)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                           clock_zero)
        .count();
}

int net_session_open() { return host != nullptr; }

int net_session_host(int port, const net_machine_info &me, std::string *why)
{
    net_session_close();
    if (!init_enet(why))
        return 0;
    if (port < 1 || port > 65535) {
        *why = "PORT " + std::to_string(port) + " IS OUT OF RANGE";
        return 0;
    }
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = (enet_uint16)port;
    host = enet_host_create(&address, slots_max, 2, 0, 0);
    if (host == nullptr) {
        *why = "PORT " + std::to_string(port) + " CAN NOT BE OPENED (IN USE?)";
        return 0;
    }
    hosting = true;
    via_server = false;
    watching = false;
    pending.clear();
    for (bool &o : opening)
        o = false;
    {
        std::lock_guard<std::mutex> g(lock);
        node.check_start = net_check_own_start;
        node.host_open(me, net_game_version());
    }
    begin();
    return 1;
}

int net_session_join(const std::string &address, int port, const net_machine_info &me, std::string *why)
{
    net_session_close();
    if (!init_enet(why))
        return 0;
    if (port < 1 || port > 65535) {
        *why = "PORT " + std::to_string(port) + " IS OUT OF RANGE";
        return 0;
    }
    ENetAddress to;
    if (!ipv4_only(address, why))
        return 0;
    if (address.empty() || enet_address_set_host(&to, address.c_str()) != 0) {
        *why = "NO SUCH ADDRESS: " + address;
        return 0;
    }
    to.port = (enet_uint16)port;
    host = enet_host_create(nullptr, 1, 2, 0, 0);
    if (host == nullptr) {
        *why = "NO SOCKET FOR THE CONNECTION";
        return 0;
    }
    hosting = false;
    via_server = false;
    watching = false;
    peers[0] = enet_host_connect(host, &to, 2, 0);
    if (peers[0] == nullptr) {
        enet_host_destroy(host);
        host = nullptr;
        *why = "CAN NOT CONNECT TO " + address;
        return 0;
    }
    {
        std::lock_guard<std::mutex> g(lock);
        node.check_start = net_check_start;
        node.join_open(me, net_game_version(), address + ":" + std::to_string(port));
    }
    begin();
    return 1;
}

int net_session_via_server(bool host_it, bool watch, const std::string &server, int port, const std::string &code,
                           const net_machine_info &me, std::string *why)
{
    net_session_close();
    if (!init_enet(why))
        return 0;
    if (port < 1 || port > 65535) {
        *why = "PORT " + std::to_string(port) + " IS OUT OF RANGE";
        return 0;
    }
    const std::string clean = room_code_clean(code);
    if (!host_it && !room_code_ok(clean)) {
        *why = "A ROOM CODE IS " + std::to_string(ROOM_CODE_LEN) + " LETTERS AND DIGITS";
        return 0;
    }
    ENetAddress to;
    if (!ipv4_only(server, why))
        return 0;
    if (server.empty() || enet_address_set_host(&to, server.c_str()) != 0) {
        *why = "NO SUCH ADDRESS: " + server;
        return 0;
    }
    to.port = (enet_uint16)port;
    host = enet_host_create(nullptr, 1, 2, 0, 0);
    if (host == nullptr) {
        *why = "NO SOCKET FOR THE CONNECTION";
        return 0;
    }
    server_peer = enet_host_connect(host, &to, 2, 0);
    if (server_peer == nullptr) {
        enet_host_destroy(host);
        host = nullptr;
        *why = "CAN NOT CONNECT TO " + server;
        return 0;
    }
    via_server = true;
    hosting = host_it;
    watching = watch;
    room_code.clear();
    room_wanted = clean;
    server_name = server + ":" + std::to_string(port);
    for (bool &u : slot_up)
        u = false;
    dial_began = net_now_ms();
    {
        std::lock_guard<std::mutex> g(lock);
        node.check_start = host_it ? net_check_own_start : net_check_start;
        if (host_it)
            node.host_open(me, net_game_version());
        else if (watch)
            node.watch_open(me.name, net_game_version(), server_name);
        else
            node.join_open(me, net_game_version(), server_name);
    }
    begin();
    return 1;
}

int net_session_host_room(const std::string &server, int port, const net_machine_info &me, std::string *why)
{
    return net_session_via_server(true, false, server, port, "", me, why);
}

int net_session_join_room(const std::string &server, int port, const std::string &code, const net_machine_info &me,
                          std::string *why)
{
    return net_session_via_server(false, false, server, port, code, me, why);
}

int net_session_watch_room(const std::string &server, int port, const std::string &code, const std::string &name,
                           std::string *why)
{
    net_machine_info me;
    me.name = name;
    return net_session_via_server(false, true, server, port, code, me, why);
}

std::string net_session_room_code()
{
    std::lock_guard<std::mutex> g(lock);
    return room_code;
}

void net_session_close()
{
    if (host == nullptr)
        return;
    {
        std::lock_guard<std::mutex> g(lock);
        if (node.phase() != NET_PHASE_CLOSED)
            node.close();
    }
    stopping = true;
    if (worker != nullptr) {
        worker->join();
        delete worker;
        worker = nullptr;
    } else {
        goodbye();
    }
    enet_host_destroy(host);
    host = nullptr;
    for (ENetPeer *&p : peers)
        p = nullptr;
}

void net_session_with(const std::function<void(net_node &)> &fn)
{
    if (worker == nullptr && host != nullptr && !stopping.load())
        service(0);
    std::lock_guard<std::mutex> g(lock);
    fn(node);
}

net_traffic net_session_traffic()
{
    std::lock_guard<std::mutex> g(lock);
    return traffic;
}
