// The ENet side of a network game; see net_session.h.
#include "net/net_session.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <enet/enet.h>
#include <mutex>
#include <thread>

#include "net/net_levels.h"

namespace {

// Runs one ENet host on a worker thread and carries messages between its peers and a single
// net_node. Opening a session ends the previous one, creates the host, opens the node and only
// then starts the worker. The worker waits for events without the lock, then under it passes
// connects, packets and losses to the node by slot number, pumps it and sends what it queued.
// Callers reach the node and the traffic figures under the same lock. Closing closes the node,
// joins the worker and destroys the host, in that order.
std::mutex lock;
net_node node;
ENetHost *host = nullptr;
// Indexed by the node's slot number. A joiner uses only slot 0, for the host; when hosting, slot 0
// stays null and joiners take 1 and up.
ENetPeer *peers[NET_MACHINES_MAX] = {};
std::thread *worker = nullptr;
std::atomic<bool> stopping{false};
bool hosting = false;
net_traffic traffic;
bool enet_ready = false;
const auto clock_zero = std::chrono::steady_clock::now();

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
    for (int i = 0; i < NET_MACHINES_MAX; i++)
        if (peers[i] == p)
            return i;
    return -1;
}

// Sends what the machine has queued (the lock is held).
void flush_outbox()
{
    for (net_out &o : node.take_outbox()) {
        // Messages for a slot whose peer has gone are dropped.
        if (o.peer < 0 || o.peer >= NET_MACHINES_MAX || peers[o.peer] == nullptr)
            continue;
        ENetPeer *p = peers[o.peer];
        if (!o.bytes.empty()) {
            ENetPacket *packet = enet_packet_create(o.bytes.data(), o.bytes.size(),
                                                    o.reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
            // ENet owns the packet only once the send succeeds; after a failure it must be freed
            // here.
            if (packet != nullptr && enet_peer_send(p, o.reliable ? 0 : 1, packet) != 0)
                enet_packet_destroy(packet);
        }
        // A plain disconnect throws away queued packets, so when a last message was queued the
        // disconnect waits until it has gone out.
        if (o.disconnect_after) {
            if (o.bytes.empty())
                enet_peer_disconnect(p, 0);
            else
                enet_peer_disconnect_later(p, 0);
        }
    }
    enet_host_flush(host);
}

// A connection nobody has room for: told so and sent away.
void refuse_extra(ENetPeer *p)
{
    net_msg m;
    m.type = NET_REFUSE;
    m.reason = NET_REASON_FULL;
    m.text = "NO SEATS LEFT";
    std::vector<unsigned char> bytes = net_encode(m);
    ENetPacket *packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(p, 0, packet) != 0)
        enet_packet_destroy(packet);
    // This peer never gets a slot, so its packets and its disconnect event do not reach the node.
    enet_peer_disconnect_later(p, 0);
}

void handle(const ENetEvent &ev, uint32_t now)
{
    switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT: {
        int slot = -1;
        if (hosting) {
            // The lowest free slot wins, so one emptied by a disconnect is used again.
            for (int i = 1; i < NET_MACHINES_MAX && slot < 0; i++)
                if (peers[i] == nullptr)
                    slot = i;
        } else if (ev.peer == peers[0]) {
            slot = 0;
        }
        if (slot < 0) {
            refuse_extra(ev.peer);
            return;
        }
        peers[slot] = ev.peer;
        // A peer that leaves reliable data unacknowledged is given up between these two times; 0
        // keeps ENet's default retry limit.
        enet_peer_timeout(ev.peer, 0, NET_SILENCE_MS - 1000, NET_SILENCE_MS);
        node.peer_connected(slot, now);
        return;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
        int slot = slot_of(ev.peer);
        traffic.packets_in++;
        if (slot >= 0)
            node.receive(slot, ev.packet->data, ev.packet->dataLength, now);
        // Freed for peers without a slot too; the bytes handed to the node are valid only until
        // here.
        enet_packet_destroy(ev.packet);
        return;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
        int slot = slot_of(ev.peer);
        if (slot >= 0) {
            peers[slot] = nullptr;
            node.peer_lost(slot, now);
        }
        return;
    }
    default:
        return;
    }
}

void run()
{
    while (!stopping.load()) {
        ENetEvent ev;
        // Only this thread touches ENet; the lock guards the machine's state.
        int got = enet_host_service(host, &ev, 2);
        // Taken after the wait of up to 2 ms, so other threads can get at the node meanwhile.
        std::lock_guard<std::mutex> g(lock);
        uint32_t now = net_now_ms();
        // Empties the queue of events before the node is pumped; an error (negative) ends the loop
        // like no event.
        while (got > 0) {
            handle(ev, now);
            got = enet_host_check_events(host, &ev);
        }
        for (int i = 0; i < NET_MACHINES_MAX; i++)
            if (peers[i] != nullptr && hosting)
                node.set_rtt(i, (int)peers[i]->roundTripTime);
        node.pump(now);
        flush_outbox();
        traffic.bytes_out = host->totalSentData;
        traffic.bytes_in = host->totalReceivedData;
        traffic.packets_out = host->totalSentPackets;
    }
    // Whatever was said last goes out before the connections close.
    std::lock_guard<std::mutex> g(lock);
    flush_outbox();
    for (ENetPeer *&p : peers)
        if (p != nullptr) {
            // This raises no disconnect event, so the slot is cleared by hand.
            enet_peer_disconnect_now(p, 0);
            p = nullptr;
        }
    enet_host_flush(host);
}

void begin()
{
    // Still true from the last close; left so, the new worker would stop at once.
    stopping = false;
    traffic = net_traffic();
    worker = new std::thread(run);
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
    // One connection more than there are joiners, to tell a fourth it is full.
    host = enet_host_create(&address, NET_MACHINES_MAX, 2, 0, 0);
    if (host == nullptr) {
        *why = "PORT " + std::to_string(port) + " CAN NOT BE OPENED (IN USE?)";
        return 0;
    }
    hosting = true;
    {
        std::lock_guard<std::mutex> g(lock);
        // The node is reused between sessions, so a check set by an earlier join must be removed.
        node.check_start = nullptr;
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
    // A host name may need a DNS lookup, which blocks the caller.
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
    // Only starts connecting: the node hears of it when the worker gets the connect event and
    // finds this peer in slot 0.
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
        node.join_open(me, net_game_version());
    }
    begin();
    return 1;
}

void net_session_close()
{
    if (host == nullptr)
        return;
    {
        // Closed before the stop flag is set, so that anything the node queues goes out in the
        // worker's last flush. The lock is released before the join, because the worker needs it
        // to finish.
        std::lock_guard<std::mutex> g(lock);
        if (node.phase() != NET_PHASE_CLOSED)
            node.close();
    }
    stopping = true;
    if (worker != nullptr) {
        worker->join();
        delete worker;
        worker = nullptr;
    }
    // Only after the join, since the worker uses the host until it returns.
    enet_host_destroy(host);
    host = nullptr;
    for (ENetPeer *&p : peers)
        p = nullptr;
}

void net_session_with(const std::function<void(net_node &)> &fn)
{
    // The mutex is not recursive: fn must not call net_session_with or net_session_traffic, and a
    // slow fn holds up the worker.
    std::lock_guard<std::mutex> g(lock);
    fn(node);
}

net_traffic net_session_traffic()
{
    std::lock_guard<std::mutex> g(lock);
    return traffic;
}
