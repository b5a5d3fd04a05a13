// The network game's connection: ENet over UDP, run by a thread of its
// own that answers packets at once (so frames go out the moment their
// records are in, and no machine looks silent while its game thread draws
// or waits). The game thread reaches the machine's state (net_node) only
// through net_session_with, under the session's lock.
#ifndef KORVADEL_NET_SESSION_H
#define KORVADEL_NET_SESSION_H

#include <cstdint>
#include <functional>
#include <string>

#include "net/net_node.h"

#define NET_DEFAULT_PORT 7781

// Opens a lobby on port (all addresses) / joins the host at address:port.
// 0 and a one-line reason when the socket or the address will not do.
int net_session_host(int port, const net_machine_info &me, std::string *why);
int net_session_join(const std::string &address, int port, const net_machine_info &me, std::string *why);
// Through a lobby server at server:port (korvadel-server): hosts a room
// (its code comes with net_session_room_code once the server gave it) /
// joins the room of code. 0 and a one-line reason when the address or the
// code will not do.
int net_session_host_room(const std::string &server, int port, const net_machine_info &me, std::string *why);
int net_session_join_room(const std::string &server, int port, const std::string &code, const net_machine_info &me,
                          std::string *why);
// Watches the room of code as a spectator (name is the machine's name,
// shown to the others): every view, no input of its own.
int net_session_watch_room(const std::string &server, int port, const std::string &code, const std::string &name,
                           std::string *why);
// The hosted room's code; "" before the server gave it or without a server.
std::string net_session_room_code();
// Says goodbye to the other machines and stops; safe to call when closed.
void net_session_close();
int net_session_open();

// Runs fn with the machine's state under the lock.
void net_session_with(const std::function<void(net_node &)> &fn);

// Milliseconds on the session's steady clock.
uint32_t net_now_ms();

// Bytes and packets through the socket since the session opened (ENet's
// own headers and acknowledgements included).
struct net_traffic {
    uint64_t bytes_out = 0, bytes_in = 0;
    uint64_t packets_out = 0, packets_in = 0;
};
net_traffic net_session_traffic();

// The game's version as a network game compares it.
const char *net_game_version();

#endif
