// korvadel-server's door for browsers: WebSocket on the TCP port of the
// same number as its UDP one. Each browser gets a UDP socket of its own on
// loopback, and every binary message it sends goes to the server's own
// ENet port as one datagram (the answers come back the same way), so the
// rooms see a browser as any other machine. The server learns the
// browser's real address through address_of, so its limits per address
// hold for browsers too; the door has its own: connections at once in all
// and per address, a time for the handshake, a silence after which a
// connection is closed, and messages per second.
#ifndef KORVADEL_WS_BRIDGE_H
#define KORVADEL_WS_BRIDGE_H

#include <cstdint>
#include <map>
#include <poll.h>
#include <memory>
#include <string>
#include <vector>

#include "ws_proto.h"

struct ws_limits {
    int connections = 512;     // at once, in all
    int per_address = 16;      // at once, from one address
    uint32_t handshake_ms = 3000;
    uint32_t silent_ms = 10000;  // ENet speaks at least every second
    int messages_per_s = 400;    // beyond it, messages are dropped (and counted)
    size_t out_max = 65536;      // bytes waiting for a slow reader; beyond it datagrams are dropped
};

struct ws_counts {
    unsigned opened = 0, refused = 0, closed = 0, broken = 0, dropped = 0, relayed = 0;
};

class ws_bridge {
public:
    explicit ws_bridge(ws_limits limits = ws_limits());
    ~ws_bridge();
    // Listens on TCP port (all addresses) and hands datagrams to the UDP
    // port udp_port on 127.0.0.1. False and a one-line reason otherwise.
    bool listen(int port, int udp_port, std::string *why);
    // The TCP port listened on (the one asked, or the one given for 0).
    int port() const;
    // Everything that is ready, without waiting.
    void pump(uint32_t now);
    // The browser behind the bridge's UDP socket of this local port
    // ("" when it is none of the bridge's).
    std::string address_of(uint16_t local_port) const;
    std::vector<std::string> take_log();
    int connections() const { return (int)conns_.size(); }
    const ws_counts &counts() const { return counts_; }

private:
    struct conn;
    void accept_new(uint32_t now);
    void serve(conn &c, bool tcp_ready, bool udp_ready, uint32_t now);
    void handshake(conn &c, uint32_t now);
    void take(conn &c, std::vector<ws_message> &msgs, uint32_t now);
    void close(conn &c, int code, const std::string &why);
    void send_bytes(conn &c, const std::vector<unsigned char> &bytes, bool may_drop);
    void flush(conn &c);

    ws_limits limits_;
    int listener_ = -1;
    int udp_port_ = 0;
    std::map<int, std::unique_ptr<conn>> conns_;  // by TCP descriptor
    std::map<std::string, int> per_address_;
    std::vector<std::string> log_;
    std::vector<pollfd> fds_;
    ws_counts counts_;
};

#endif
