// What a machine and the lobby server (korvadel-server) say to each other:
// open a room and get its code, join a room by code, and the game's own
// packets carried between the room's machines. Every packet starts with
// 'K' 'S', the room protocol's version and the message type; readers trust
// nothing (lengths, codes, slots and the carried packet are all bounded).
#ifndef KORVADEL_NET_ROOM_H
#define KORVADEL_NET_ROOM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/net_packet.h"

#define ROOM_PROTOCOL 1
#define ROOM_CODE_LEN 4
#define ROOM_HEADER 5  // 'K' 'S' version type slot
#define ROOM_PACKET_MAX (NET_PACKET_MAX + ROOM_HEADER + 8)
#define ROOM_TEXT_MAX 80

// The letters a code is made of: no 0/O, no 1/I, so a code read out loud
// or off a screen is typed right.
#define ROOM_CODE_LETTERS "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"

enum room_msg_type {
    ROOM_OPEN = 1,       // machine -> server: open a room, this machine hosts it
    ROOM_CODE = 2,       // server -> host: the room's code
    ROOM_JOIN = 3,       // machine -> server: join the room of this code
    ROOM_JOINED = 4,     // server -> joiner: in, as the room's slot
    ROOM_PEER_UP = 5,    // server -> host: a joiner came in at slot
    ROOM_PEER_DOWN = 6,  // server -> host: the joiner at slot is gone
    ROOM_RELAY = 7,      // either way: a game packet; slot = to (from the host) or from (to the host)
    ROOM_KICK = 8,       // host -> server: send the joiner at slot away once what was sent is out
    ROOM_REFUSE = 9,     // server -> machine: why not (no such room, full, too many tries); then it disconnects
    ROOM_CLOSED = 10,    // server -> joiner: the room's host left
    ROOM_RTT = 11,       // server -> host: its round trip to the joiner at slot
    ROOM_WATCH = 12,     // machine -> server: watch the room of this code (a spectator's slot, 4 and up)
    ROOM_MSG_LAST = ROOM_WATCH
};

struct room_msg {
    uint8_t type = 0;
    uint8_t slot = 0;          // PEER_UP, PEER_DOWN, RELAY, KICK, JOINED: 1 .. NET_PEERS_MAX - 1 (0: the host;
                               // spectators from NET_MACHINES_MAX on)
    std::string code;          // CODE, JOIN, WATCH
    std::string text;          // REFUSE
    uint16_t rtt_ms = 0;       // RTT
    std::vector<unsigned char> packet;  // RELAY: the game's packet, 1 .. NET_PACKET_MAX bytes
};

// The bytes of a message; empty when a field is out of its bounds.
std::vector<unsigned char> room_encode(const room_msg &m);
// Reads a packet; 0 and a short reason when it is malformed in any way.
int room_decode(const unsigned char *bytes, size_t n, room_msg *out, std::string *why);
// Does the packet look like a room message at all (its first two bytes)?
int room_is_room_packet(const unsigned char *bytes, size_t n);
// A code of ROOM_CODE_LEN letters of ROOM_CODE_LETTERS.
int room_code_ok(const std::string &code);
// The code as typed: lower case raised, spaces dropped.
std::string room_code_clean(const std::string &typed);

#endif
