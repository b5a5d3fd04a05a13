// The lobby server's rooms, without sockets or clocks: machines connect
// outward to it, a host opens a room and gets a short code, joiners come in
// by that code, and the server carries the game's packets between the
// room's machines. It never reads the game's packets (the host's machine
// runs the game as in a direct game) and trusts nothing it receives.
// Connections come in through connected, packets through receive; what
// goes out waits in the outbox; the time is whatever the caller says.
#ifndef KORVADEL_NET_SERVER_H
#define KORVADEL_NET_SERVER_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/net_room.h"

#define SERVER_DEFAULT_ROOMS 100
#define SERVER_HANDSHAKE_MS 3000   // a connection that neither opens nor joins this long is cut
#define SERVER_TRIES_MAX 5         // wrong codes from one address ...
#define SERVER_TRIES_MS 60000      // ... within this long, then it waits
#define SERVER_PER_ADDRESS 16      // connections from one address at once
#define SERVER_WAITING_PER_ADDRESS 4  // of them, not in a room yet
#define SERVER_ADDRESSES_KEPT 4096 // addresses whose tries are remembered

struct server_limits {
    int rooms = SERVER_DEFAULT_ROOMS;
    int machines = NET_MACHINES_MAX;  // a room's machines, its host among them (2 to 4)
};

struct server_out {
    int id;  // the connection
    std::vector<unsigned char> bytes;
    bool reliable;
    bool disconnect_after;  // the connection ends once this is out
};

struct server_counts {
    unsigned malformed = 0;  // not a room message, or a bad one
    unsigned unexpected = 0; // a message the connection has no business sending now
    unsigned relayed = 0;
    unsigned refused = 0;
    unsigned cut = 0;        // silent or too many from one address
};

class net_server {
public:
    explicit net_server(server_limits limits = server_limits(), uint64_t seed = 1);

    void connected(int id, const std::string &address, uint32_t now);
    void lost(int id, uint32_t now);
    void receive(int id, const unsigned char *bytes, size_t n, bool reliable, uint32_t now);
    // Cuts connections that never said what they want.
    void pump(uint32_t now);
    // Tells each room's host the server's round trip to each of its
    // joiners (rtt_of gives it by connection), for its input delay.
    void report_rtts(const std::function<int(int id)> &rtt_of);
    std::vector<server_out> take_outbox();
    // One line per event (a room opened, joined, closed, a refusal), for the log.
    std::vector<std::string> take_log();

    int rooms() const { return (int)rooms_.size(); }
    int connections() const { return (int)conns_.size(); }
    const server_counts &counts() const { return counts_; }
    // The code of the room a connection hosts ("" when none).
    std::string code_of(int id) const;

private:
    struct conn {
        std::string address;
        uint32_t since = 0;
        std::string room;  // the code, once in a room
        int slot = -1;     // 0 hosts
    };
    struct room {
        int ids[NET_PEERS_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // by slot; spectators 4 and up
        uint32_t opened = 0;
    };
    struct tries {
        uint32_t since = 0;
        int wrong = 0;
    };

    void send(int id, const room_msg &m, bool reliable, bool disconnect_after = false);
    void refuse(int id, const std::string &why);
    void leave(int id);
    void cut(int id);
    std::string new_code();
    bool may_try(const std::string &address, uint32_t now);
    void wrong_try(const std::string &address, uint32_t now);
    void on_open(int id, conn &c, uint32_t now);
    void on_join(int id, conn &c, const std::string &code, bool watch, uint32_t now);
    void on_relay(int id, conn &c, const room_msg &m, bool reliable);
    void on_kick(int id, conn &c, int slot);

    server_limits limits_;
    uint64_t state_;
    std::map<int, conn> conns_;
    std::map<std::string, room> rooms_;
    std::map<std::string, tries> tries_;
    std::vector<server_out> outbox_;
    std::vector<std::string> log_;
    server_counts counts_;
};

#endif
