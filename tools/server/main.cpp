// korvadel-server: the lobby server of network games. Machines connect out
// to it, so no player needs an open port: a host opens a room and reads its
// code out, the others join by the code, and the server carries the game's
// packets between them. One UDP port, and a TCP port of the same number
// where browsers come in by WebSocket (ws_bridge.h; --no-websocket turns it
// off); a log line per event on stdout.
//
//   korvadel-server [--port N] [--max-rooms N] [--max-players N] [--seconds N] [--no-websocket]
//
// --max-players counts a room's machines, the host's among them (2 to 4).
// --seconds ends the server after that long (tests); it runs until SIGTERM
// or SIGINT otherwise.
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <enet/enet.h>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "net/net_opening.h"
#include "net/net_server.h"
#include "net/net_session.h"
#include "ws_bridge.h"

namespace {

volatile sig_atomic_t stop = 0;
void on_signal(int) { stop = 1; }

[[noreturn]] void usage(const char *why)
{
    fprintf(stderr, "korvadel-server: %s\n", why);
    fprintf(stderr, "usage: korvadel-server [--port N] [--max-rooms N] [--max-players N] [--seconds N] [--no-websocket]\n");
    exit(2);
}

int number(const char *v, int lo, int hi, const char *what)
{
    char *end = nullptr;
    long n = strtol(v, &end, 10);
    if (end == v || *end != '\0' || n < lo || n > hi)
        usage((std::string(what) + " wants a number from " + std::to_string(lo) + " to " + std::to_string(hi)).c_str());
    return (int)n;
}

void log_line(const std::string &line)
{
    char stamp[32];
    time_t t = time(nullptr);
    strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", gmtime(&t));
    printf("%s %s\n", stamp, line.c_str());
    fflush(stdout);
}

std::string address_text(const ENetAddress &a, const ws_bridge &bridge)
{
    // A browser comes through the bridge's socket on loopback: the rooms
    // count it by its own address.
    if (a.host == htonl(INADDR_LOOPBACK)) {
        const std::string browser = bridge.address_of(a.port);
        if (!browser.empty())
            return browser;
    }
    char ip[64] = "?";
    enet_address_get_host_ip(&a, ip, sizeof ip);
    return ip;
}

// Connections still opening at the network's level (a first datagram and
// no answer to the reply) hold a slot: cut after the handshake time.
void guard_opening(ENetHost *host, net_opening_watch &watch, uint32_t now)
{
    for (size_t i = 0; i < host->peerCount; i++) {
        ENetPeer *p = &host->peers[i];
        const bool opening = p->state >= ENET_PEER_STATE_CONNECTING && p->state < ENET_PEER_STATE_CONNECTED;
        if (watch.overdue(i, opening, now))
            enet_peer_reset(p);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    int port = NET_DEFAULT_PORT, seconds = 0;
    bool websocket = true;
    server_limits limits;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            printf("usage: korvadel-server [--port N] [--max-rooms N] [--max-players N] [--seconds N] [--no-websocket]\n");
            return 0;
        }
        if (a == "--no-websocket") {
            websocket = false;
            continue;
        }
        if (i + 1 >= argc)
            usage(("no value for " + a).c_str());
        const char *v = argv[++i];
        if (a == "--port")
            port = number(v, 1, 65535, "--port");
        else if (a == "--max-rooms")
            limits.rooms = number(v, 1, 10000, "--max-rooms");
        else if (a == "--max-players")
            limits.machines = number(v, 2, NET_MACHINES_MAX, "--max-players");
        else if (a == "--seconds")
            seconds = number(v, 1, 86400, "--seconds");
        else
            usage(("unknown option " + a).c_str());
    }
    if (enet_initialize() != 0) {
        fprintf(stderr, "korvadel-server: the network library did not start\n");
        return 1;
    }
    ENetAddress here;
    here.host = ENET_HOST_ANY;
    here.port = (enet_uint16)port;
    // Room for every machine of every room, and plenty more for
    // connections that come and go (a flood of them keeps nobody out).
    const size_t slots = std::min<size_t>(4095, std::max<size_t>(1024, (size_t)limits.rooms * limits.machines * 2));
    ENetHost *host = enet_host_create(&here, slots, 2, 0, 0);
    if (host == nullptr) {
        fprintf(stderr, "korvadel-server: port %d can not be opened (in use?)\n", port);
        return 1;
    }
    ws_bridge bridge;
    std::string why;
    // Without the TCP port the server still serves the native games.
    if (websocket && !bridge.listen(port, port, &why)) {
        fprintf(stderr, "korvadel-server: no WebSocket for browsers: %s\n", why.c_str());
        websocket = false;
    }
    signal(SIGTERM, on_signal);
    signal(SIGINT, on_signal);
    std::random_device rd;
    net_server server(limits, ((uint64_t)rd() << 32) ^ rd());
    log_line("korvadel-server on UDP port " + std::to_string(port) + (websocket ? " (and WebSocket on TCP)" : "") + ", " + std::to_string(limits.rooms) +
             " rooms of " + std::to_string(limits.machines) + " machines");
    const auto began = std::chrono::steady_clock::now();
    auto now_ms = [&]() {
        return (uint32_t)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
            .count();
    };
    uint32_t rtts_told = 0;
    net_opening_watch opening(SERVER_HANDSHAKE_MS);
    while (!stop && (seconds == 0 || now_ms() < (uint32_t)seconds * 1000u)) {
        ENetEvent ev;
        // Browsers' datagrams wait in the bridge: shorter naps while any is in.
        int got = enet_host_service(host, &ev, bridge.connections() > 0 ? 1 : 5);
        while (got > 0) {
            const int id = (int)(ev.peer - host->peers);
            switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // Our packets are never held back for round trips that look long.
                enet_peer_throttle_configure(ev.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
                enet_peer_timeout(ev.peer, 0, 4000, 5000);
                server.connected(id, address_text(ev.peer->address, bridge), now_ms());
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                server.receive(id, ev.packet->data, ev.packet->dataLength,
                               (ev.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0, now_ms());
                enet_packet_destroy(ev.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                server.lost(id, now_ms());
                break;
            default:
                break;
            }
            got = enet_host_check_events(host, &ev);
        }
        server.pump(now_ms());
        guard_opening(host, opening, now_ms());
        if (now_ms() - rtts_told >= 500) {
            rtts_told = now_ms();
            server.report_rtts([&](int id) {
                return id >= 0 && (size_t)id < host->peerCount ? (int)host->peers[id].roundTripTime : 0;
            });
        }
        for (const server_out &o : server.take_outbox()) {
            if (o.id < 0 || (size_t)o.id >= host->peerCount)
                continue;
            ENetPeer *p = &host->peers[o.id];
            if (p->state != ENET_PEER_STATE_CONNECTED)
                continue;
            if (!o.bytes.empty()) {
                ENetPacket *packet = enet_packet_create(o.bytes.data(), o.bytes.size(),
                                                        o.reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
                if (packet != nullptr && enet_peer_send(p, o.reliable ? 0 : 1, packet) != 0)
                    enet_packet_destroy(packet);
            }
            if (o.disconnect_after) {
                if (o.bytes.empty() && !o.reliable)
                    enet_peer_disconnect_now(p, 0);
                else
                    enet_peer_disconnect_later(p, 0);
                if (o.bytes.empty() && !o.reliable)
                    server.lost(o.id, now_ms());
            }
        }
        for (const std::string &line : server.take_log())
            log_line(line);
        enet_host_flush(host);
        bridge.pump(now_ms());
        for (const std::string &line : bridge.take_log())
            log_line(line);
    }
    const server_counts &c = server.counts();
    log_line("stopping: " + std::to_string(server.rooms()) + " rooms open, " + std::to_string(c.relayed) +
             " packets relayed, " + std::to_string(c.malformed) + " malformed, " + std::to_string(c.unexpected) +
             " unexpected, " + std::to_string(c.refused) + " refused, " + std::to_string(c.cut) + " cut");
    enet_host_destroy(host);
    enet_deinitialize();
    return 0;
}
